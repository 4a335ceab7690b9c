// What the file layer does on POSIX systems only: its own search for names
// in other letter case, permissions, and the errno mapping.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "checks/env.h"
#include "checks/env_posix.h"
#include "checks/errors.h"
#include "checks/npc_check.h"
#include "tests/testing/finding_lists.h"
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

// Makes a socket file at `path` (it stays after the descriptor is closed).
void MakeSocketFile(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0)
      << std::strerror(errno);
  close(fd);
}

TEST(PosixDiskEnvTest, OnlyRegularFilesAreDataFiles) {
  // A pipe would block the open, a device would never end: each is refused
  // at once. The open and a read to the end run in a child that an alarm
  // ends, so a hang fails the test instead of stopping it.
  TempFolder dir;
  dir.MakeFolder("client/Itemname-e.txt");
  const std::string client = dir.path() + "/client/";
  ASSERT_EQ(mkfifo((client + "npcgrp.txt").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((client + "WEAPONGRP.TXT").c_str(), 0644), 0);
  ASSERT_EQ(symlink("/dev/zero", (client + "armorgrp.txt").c_str()), 0);
  ASSERT_EQ(symlink("/dev/null", (client + "etcitemgrp.txt").c_str()), 0);
  MakeSocketFile(client + "socket.txt");
  for (const char* name :
       {"client\\npcgrp.txt", "client\\weapongrp.txt", "client\\armorgrp.txt",
        "client\\etcitemgrp.txt", "client\\socket.txt",
        "client\\Itemname-e.txt"}) {
    int code = testing::RunInChild([&] {
      auto env = NewDiskEnv(dir.path());
      try {
        auto file = env->OpenForRead(name);
        char buf[4096];
        while (file->Read(buf, sizeof buf) > 0) {
        }
      } catch (const IoError& e) {
        return e.file() == name ? e.code() : 254;
      }
      return 0;
    });
    EXPECT_EQ(code, 5) << name;
  }
}

TEST(PosixDiskEnvTest, APipeOrDeviceStopsACheckAtOnce) {
  // In a child that an alarm ends, as above: before, the pipe blocked the
  // check for good and the endless device filled the memory.
  TempFolder dir;
  dir.Write("Script/npcdata.txt", "npc_begin\tx\t1\t[a]\n");
  dir.MakeFolder("client");
  ASSERT_EQ(mkfifo((dir.path() + "/client/npcgrp.txt").c_str(), 0644), 0);
  dir.MakeFolder("zero/Script");
  dir.Write("zero/client/npcgrp.txt", "");
  ASSERT_EQ(symlink("/dev/zero", (dir.path() + "/zero/Script/npcdata.txt").c_str()), 0);
  struct Case {
    std::string root;
    std::string file;
  };
  for (const Case& c : {Case{dir.path(), "client\\npcgrp.txt"},
                        Case{dir.path() + "/zero", "Script\\npcdata.txt"}}) {
    int code = testing::RunInChild([&] {
      auto env = NewDiskEnv(c.root);
      LineList list4, list5, list6;
      CheckTables tables;
      try {
        RunNpcCheck(*env, tables, list4, list5, list6);
      } catch (const IoError& e) {
        bool named = e.file() == c.file;
        bool empty = list4.lines.empty() && list5.lines.empty() && list6.lines.empty();
        return named && empty ? e.code() : 254;
      }
      return 0;
    });
    EXPECT_EQ(code, 5) << c.file;
  }
}

TEST(PosixDiskEnvTest, ReadsNoMoreThanTheFileHeldWhenOpened) {
  TempFolder dir;
  dir.Write("client/npcgrp.txt", "first\n");
  auto env = NewDiskEnv(dir.path());
  auto file = env->OpenForRead("client\\npcgrp.txt");
  std::ofstream(dir.path() + "/client/npcgrp.txt", std::ios::app) << "second\n";
  std::string got;
  char buf[3];
  while (size_t n = file->Read(buf, sizeof buf)) got.append(buf, n);
  file->Close();
  EXPECT_EQ(got, "first\n");
}

TEST(PosixDiskEnvTest, AFolderThatCannotBeListedGivesTheCause) {
  // The name differs from the file's in letter case, so the folder must be
  // listed to find it.
  TempFolder dir;
  dir.Write("client/NpcGrp.txt", "x");
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);

  // Too many open files: every descriptor below a lowered limit is taken
  // for the open. Sanitizer runtimes need descriptors of their own when they
  // first check an object's type, so a failing open comes first, and the
  // limit is raised again before anything else is done.
  int code = testing::RunInChild([&] {
    auto env = NewDiskEnv(dir.path());
    try {
      env->OpenForRead("client\\missing.txt");
    } catch (const IoError&) {
    }
    rlimit old;
    if (getrlimit(RLIMIT_NOFILE, &old) != 0 || old.rlim_cur < 64) return 250;
    rlimit low = old;
    low.rlim_cur = 64;
    int fd = open("/dev/null", O_RDONLY);
    if (fd < 0 || setrlimit(RLIMIT_NOFILE, &low) != 0) return 250;
    while (dup(fd) >= 0) {
    }
    if (errno != EMFILE) return 251;
    int result = 0;
    try {
      env->OpenForRead("client\\npcgrp.txt");
    } catch (const IoError& e) {
      setrlimit(RLIMIT_NOFILE, &old);
      result = e.code();
    }
    setrlimit(RLIMIT_NOFILE, &old);
    return result;
  });
  EXPECT_EQ(code, 4);

  // No permission to list the folder (it may still be passed through).
  ASSERT_EQ(chmod((dir.path() + "/client").c_str(), 0311), 0);
  EXPECT_EQ(OpenErrorCodeUnprivileged(dir.path(), "client\\npcgrp.txt"), 5);
  dir.Write("client/npcdata.txt", "exact name");
  EXPECT_EQ(OpenErrorCodeUnprivileged(dir.path(), "client\\npcdata.txt"), 0);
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
  EXPECT_EQ(MapErrno(ENXIO, false), 5);
  EXPECT_EQ(MapErrno(EIO, false), 30);
  EXPECT_EQ(MapErrno(EXDEV, false), 31);
}

}  // namespace
}  // namespace velkaro
