// What the file layer does on POSIX systems only: its own search for names
// in other letter case, permissions, files that change while they are
// read, and the errno mapping.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "checks/env.h"
#include "checks/env_posix.h"
#include "checks/errors.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::OpenErrorCode;
using testing::ReadAll;
using testing::TempFolder;

// On Windows two names that differ only in case cannot both exist. Among
// them the exact name wins, else the first in byte order.
TEST(PosixDiskEnvTest, PicksOneOfTheCaseVariantsOfAName) {
  struct Case {
    const char* what;
    const char* first;  // written, each with its name as its bytes
    const char* second;
    const char* read;   // the one client\npcgrp.txt reads
  } cases[] = {
      {"the exact name", "CLIENT/npcgrp.txt", "CLIENT/NpcGrp.txt", "CLIENT/npcgrp.txt"},
      {"the first in byte order", "client/npcgrp.TXT", "client/NPCGRP.txt",
       "client/NPCGRP.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    dir.Write(c.first, c.first);
    dir.Write(c.second, c.second);
    auto env = NewDiskEnv(dir.path());
    EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), c.read);
  }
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

// A file written between its open and the end of its read: grown, cut,
// or rewritten in place with bytes of the same length and a new time.
TEST(PosixDiskEnvTest, AFileThatChangesWhileReadIsReportedAtItsEnd) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> change;
  };
  const Case cases[] = {
      {"grown", [](const std::string& path) {
         std::ofstream(path, std::ios::app) << "second\n";
       }},
      {"cut", [](const std::string& path) { ASSERT_EQ(::truncate(path.c_str(), 3), 0); }},
      {"rewritten", [](const std::string& path) {
         std::ofstream(path, std::ios::in | std::ios::out) << "FIRST\n";
         const struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    dir.Write("client/npcgrp.txt", "first\n");
    auto env = NewDiskEnv(dir.path());
    auto file = env->OpenForRead("client\\npcgrp.txt");
    c.change(dir.path() + "/client/npcgrp.txt");
    std::string got;
    char buf[3];
    try {
      while (size_t n = file->Read(buf, sizeof buf)) got.append(buf, n);
      ADD_FAILURE() << "the change went unnoticed";
    } catch (const FileChangedError& e) {
      EXPECT_EQ(e.file(), "client\\npcgrp.txt");
      EXPECT_STREQ(e.what(), "client\\npcgrp.txt changed while it was read; check again");
    }
    file->Close();
    // Never more than the file held at the open.
    EXPECT_LE(got.size(), 6u);
  }
}

// Files of the disk, except that `file` grows by a line once its first
// read is done: a writer that appends while the check reads.
class GrowingEnv final : public EnvWrapper {
 public:
  GrowingEnv(const std::string& root, std::string file)
      : EnvWrapper(NewDiskEnv(root)), root_(root), file_(std::move(file)) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    class File final : public SequentialFile {
     public:
      File(std::unique_ptr<SequentialFile> base, std::function<void()> grow)
          : base_(std::move(base)), grow_(std::move(grow)) {}
      size_t Read(char* buf, size_t n) override {
        const size_t got = base_->Read(buf, n);
        if (grow_) std::exchange(grow_, nullptr)();
        return got;
      }
      uint64_t Size() const override { return base_->Size(); }
      void Close() override { base_->Close(); }

     private:
      std::unique_ptr<SequentialFile> base_;
      std::function<void()> grow_;
    };
    std::function<void()> grow;
    if (name == file_) {
      std::string path = root_ + "/" + name.substr(0, name.find('\\')) + "/" +
                         name.substr(name.find('\\') + 1);
      grow = [path] {
        std::ofstream(path, std::ios::app) << "npc_begin\tx\t7001\t[torn";
      };
    }
    return std::make_unique<File>(target().OpenForRead(name), std::move(grow));
  }

 private:
  std::string root_;
  std::string file_;
};

// A check whose file grows while it is read stops with the file's name and
// lists nothing: the torn last line is never judged.
TEST(PosixDiskEnvTest, ACheckStopsWhenAFileGrowsWhileItIsRead) {
  TempFolder dir;
  dir.Write("Script/npcdata.txt", "npc_begin\tx\t1\t[a]\tnpc_end\n");
  dir.Write("client/npcgrp.txt", "npcgrp_begin\tnpc_id=1\tnpc_name=[a]\t\n");
  for (const char* file : {"Script\\npcdata.txt", "client\\npcgrp.txt"}) {
    GrowingEnv env(dir.path(), file);
    CheckTables tables;
    LineList list4, list5, list6;
    try {
      RunNpcCheck(env, tables, list4, list5, list6);
      ADD_FAILURE() << file << " grew unnoticed";
    } catch (const FileChangedError& e) {
      EXPECT_EQ(e.file(), file);
    }
    EXPECT_TRUE(list4.lines.empty() && list5.lines.empty() && list6.lines.empty());
  }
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

// A path longer than the system's own limit is walked all the same: a file
// at its end is read, and a link there that climbs out of the folder is
// refused (with no limit to give up at and judge a shorter path instead).
TEST(PosixDiskEnvTest, APathPastTheSystemsLimitIsJudgedWhole) {
  TempFolder outside, dir;
  outside.Write("secret.txt", "secret");
  dir.Write("client/npcgrp.txt", "x");
  int at = open(dir.path().c_str(), O_PATH | O_DIRECTORY);
  ASSERT_GE(at, 0);
  std::string name;
  for (int i = 0; i < 18; ++i) {
    const std::string part(250, static_cast<char>('a' + i));
    ASSERT_EQ(mkdirat(at, part.c_str(), 0755), 0) << std::strerror(errno);
    const int next = openat(at, part.c_str(), O_PATH | O_DIRECTORY);
    close(at);
    ASSERT_GE(at = next, 0);
    name += part + "\\";
  }
  ASSERT_GT(dir.path().size() + name.size(), 4096u);
  const int fd = openat(at, "in.txt", O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "deep inside", 11), 11);
  close(fd);
  std::string up;
  for (int i = 0; i < 40; ++i) up += "../";
  ASSERT_EQ(symlinkat((up + outside.path().substr(1) + "/secret.txt").c_str(), at,
                      "out.txt"),
            0);
  ASSERT_EQ(symlinkat((up + outside.path().substr(1)).c_str(), at, "out"), 0);
  close(at);
  auto env = NewDiskEnv(dir.path());
  EXPECT_EQ(ReadAll(*env, name + "in.txt"), "deep inside");
  for (const std::string& out : {name + "out.txt", name + "out\\secret.txt"}) {
    try {
      ReadAll(*env, out);
      ADD_FAILURE() << "read the outside file";
    } catch (const OutOfFolderError& e) {
      EXPECT_EQ(e.file(), out);
    }
    EXPECT_FALSE(env->StampOf(out).has_value());
  }
}

// A link or folder swapped for one that leads out while names are opened
// again and again, from another thread, is never followed out: each open
// gives the inside file or is refused.
TEST(PosixDiskEnvTest, ALinkSwappedInMeanwhileIsNeverFollowedOut) {
  TempFolder outside, dir;
  outside.Write("secret.txt", "secret");
  outside.Write("folder/npcgrp.txt", "secret");
  dir.Write("client/npcgrp.txt", "inside");
  const std::string root = dir.path();
  // Links made once, then renamed over the name in turn: each rename is
  // atomic, so the name is always there.
  ASSERT_EQ(symlink("npcgrp.txt", (root + "/client/in.lnk").c_str()), 0);
  ASSERT_EQ(symlink((outside.path() + "/secret.txt").c_str(),
                    (root + "/client/out.lnk").c_str()), 0);
  ASSERT_EQ(symlink("client", (root + "/in-folder.lnk").c_str()), 0);
  ASSERT_EQ(symlink((outside.path() + "/folder").c_str(), (root + "/out-folder.lnk").c_str()),
            0);
  auto swap = [&](const std::string& from, const std::string& to) {
    const std::string copy = from + ".copy";
    unlink(copy.c_str());
    char target[4096];
    const ssize_t n = readlink(from.c_str(), target, sizeof target - 1);
    ASSERT_GT(n, 0);
    target[n] = '\0';
    ASSERT_EQ(symlink(target, copy.c_str()), 0);
    ASSERT_EQ(rename(copy.c_str(), to.c_str()), 0);
  };
  swap(root + "/client/in.lnk", root + "/client/flip.txt");
  swap(root + "/in-folder.lnk", root + "/flip");
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    for (int i = 0; !stop.load(); ++i) {
      const bool out = i % 2 == 1;
      swap(root + (out ? "/client/out.lnk" : "/client/in.lnk"), root + "/client/flip.txt");
      swap(root + (out ? "/out-folder.lnk" : "/in-folder.lnk"), root + "/flip");
    }
  });
  auto env = NewDiskEnv(root);
  int inside = 0, refused = 0;
  for (int i = 0; i < 300; ++i) {
    for (const char* name : {"client\\flip.txt", "flip\\npcgrp.txt"}) {
      try {
        const std::string bytes = ReadAll(*env, name);
        EXPECT_EQ(bytes, "inside") << name;
        ++inside;
      } catch (const OutOfFolderError&) {
        ++refused;
      }
    }
  }
  stop.store(true);
  swapper.join();
  EXPECT_EQ(inside + refused, 600);
}

}  // namespace
}  // namespace velkaro
