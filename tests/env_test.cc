#include "checks/env.h"
#include "checks/env_posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "checks/errors.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::TempFolder;

std::string ReadAll(Env& env, const std::string& name) {
  auto file = env.OpenForRead(name);
  std::string out;
  char buf[64];
  while (size_t n = file->Read(buf, sizeof buf)) out.append(buf, n);
  file->Close();
  return out;
}

int OpenErrorCode(Env& env, const std::string& name) {
  try {
    env.OpenForRead(name);
  } catch (const IoError& e) {
    EXPECT_EQ(e.file(), name);
    EXPECT_EQ(e.what(), IoErrorText(e.code()));
    return e.code();
  }
  return 0;
}

TEST(DiskEnvTest, ResolvesNamesIgnoringLetterCase) {
  TempFolder dir;
  dir.Write("script/ITEMDATA.TXT", "upper");
  dir.Write("CLIENT/npcgrp.txt", "exact");
  dir.Write("CLIENT/NpcGrp.txt", "other case");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, "Script\\Itemdata.txt"), "upper");
  // The exact name wins over one that differs only in case.
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "exact");
}

TEST(DiskEnvTest, TakesTheFirstInByteOrderAmongCaseVariants) {
  TempFolder dir;
  dir.Write("client/npcgrp.TXT", "lower");
  dir.Write("client/NPCGRP.txt", "upper");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "upper");
}

TEST(DiskEnvTest, MapsFailuresToTheirCodes) {
  TempFolder dir;
  dir.Write("client/armorgrp.txt", "x");
  dir.MakeFolder("client/npcgrp.txt");
  dir.Write("Script", "a file where the folder should be");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(OpenErrorCode(*env, "client\\weapongrp.txt"), 2);
  EXPECT_EQ(OpenErrorCode(*env, "nowhere\\npcgrp.txt"), 3);
  EXPECT_EQ(OpenErrorCode(*env, "Script\\npcdata.txt"), 3);
  EXPECT_EQ(OpenErrorCode(*env, "client\\npcgrp.txt"), 5);
  EXPECT_EQ(OpenErrorCode(*env, "client\\armorgrp.txt"), 0);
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

TEST(DiskEnvTest, UnreadableFileOrFolderIsAccessDenied) {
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

TEST(DiskEnvTest, NeverCreatesAFile) {
  TempFolder dir;
  dir.MakeFolder("client");
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(OpenErrorCode(*env, "client\\npcgrp.txt"), 2);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/client"));
}

TEST(ErrorTextTest, CodesAndFullStops) {
  EXPECT_EQ(IoErrorText(2), "File not found");
  EXPECT_EQ(IoErrorText(3), "Invalid filename");
  EXPECT_EQ(IoErrorText(4), "Too many open files");
  EXPECT_EQ(IoErrorText(5), "File access denied");
  EXPECT_EQ(IoErrorText(100), "Read beyond end of file");
  EXPECT_EQ(IoErrorText(101), "Disk full");
  EXPECT_EQ(IoErrorText(106), "Invalid numeric input");
  EXPECT_EQ(IoErrorText(32), "I/O error 32");

  EXPECT_EQ(WithFullStop("File not found"), "File not found.");
  EXPECT_EQ(WithFullStop("I/O error 32"), "I/O error 32.");
  for (const char* kept : {"Done.", "(x)", "Oops!", "a,", "trailing ", ""}) {
    EXPECT_EQ(WithFullStop(kept), kept);
  }
  EXPECT_EQ(WithFullStop("slash/"), "slash/.");
}

TEST(ErrorTextTest, SystemFailuresMapToWindowsCodes) {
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
