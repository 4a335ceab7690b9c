// What the file layer does on POSIX systems only: its own search for names
// in other letter case, permissions, and the errno mapping.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "checks/env.h"
#include "checks/env_posix.h"
#include "checks/errors.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::OpenErrorCode;
using testing::ReadAll;
using testing::TempFolder;

// On Windows two names that differ only in case cannot both exist.
TEST(PosixDiskEnvTest, ExactNameWinsOverOtherCase) {
  TempFolder dir;
  dir.Write("CLIENT/npcgrp.txt", "exact");
  dir.Write("CLIENT/NpcGrp.txt", "other case");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "exact");
}

TEST(PosixDiskEnvTest, TakesTheFirstInByteOrderAmongCaseVariants) {
  TempFolder dir;
  dir.Write("client/npcgrp.TXT", "lower");
  dir.Write("client/NPCGRP.txt", "upper");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "upper");
}

// The code for opening `name` under `root` as a user whom permissions bind:
// root itself is not bound by them, so as root the open runs in a child
// process that has given up its rights.
int OpenErrorCodeUnprivileged(const std::string& root, const std::string& name) {
  if (geteuid() != 0) {
    auto env = NewDiskEnv(root);
    return OpenErrorCode(*env, name);
  }
  pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    auto env = NewDiskEnv(root);
    try {
      env->OpenForRead(name);
    } catch (const IoError& e) {
      _exit(e.code());
    }
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PosixDiskEnvTest, UnreadableFileOrFolderIsAccessDenied) {
  TempFolder dir;
  dir.Write("client/npcgrp.txt", "x");
  dir.Write("Script/npcdata.txt", "x");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((dir.path() + "/client").c_str(), 0755), 0);
  ASSERT_EQ(chmod((dir.path() + "/client/npcgrp.txt").c_str(), 0), 0);
  ASSERT_EQ(chmod((dir.path() + "/Script").c_str(), 0), 0);
  EXPECT_EQ(OpenErrorCodeUnprivileged(dir.path(), "client\\npcgrp.txt"), 5);
  EXPECT_EQ(OpenErrorCodeUnprivileged(dir.path(), "Script\\npcdata.txt"), 5);
}

TEST(PosixErrorTextTest, SystemFailuresMapToWindowsCodes) {
  EXPECT_EQ(MapErrno(ENOENT, false), 2);
  EXPECT_EQ(MapErrno(ENOENT, true), 3);
  EXPECT_EQ(MapErrno(ENOTDIR, false), 3);
  EXPECT_EQ(MapErrno(EMFILE, false), 4);
  EXPECT_EQ(MapErrno(ENFILE, false), 4);
  EXPECT_EQ(MapErrno(EACCES, false), 5);
  EXPECT_EQ(MapErrno(EPERM, false), 5);
  EXPECT_EQ(MapErrno(EISDIR, false), 5);
  EXPECT_EQ(MapErrno(EIO, false), 30);
  EXPECT_EQ(MapErrno(EXDEV, false), 31);
}

}  // namespace
}  // namespace velkaro
