// Failures that the system gives only rarely: calls interrupted by a signal,
// folders that cannot be listed, memory that runs out. This test program is
// linked with openat, read, close, fdopendir and readdir wrapped (the
// linker's --wrap), so that a test can make the next calls fail with an
// errno of its choice, and with an operator new that can refuse large
// blocks.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "checks/env.h"
#include "checks/errors.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace {

// The next `calls` calls of a function fail with `err`.
struct Injection {
  int calls = 0;
  int err = 0;
};
Injection open_fault, read_fault, close_fault, opendir_fault, readdir_fault;
// Opens of a folder to list it (of all opens, those without O_PATH that ask
// for a folder).
Injection list_fault;
int close_calls = 0;
size_t new_limit = SIZE_MAX;  // operator new refuses blocks this large

bool Inject(Injection& fault) {
  if (fault.calls == 0) return false;
  --fault.calls;
  errno = fault.err;
  return true;
}

}  // namespace

extern "C" {
int __real_openat(int dir, const char* path, int flags, ...);
ssize_t __real_read(int fd, void* buf, size_t n);
int __real_close(int fd);
DIR* __real_fdopendir(int fd);
dirent* __real_readdir(DIR* dir);

int __wrap_openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  if (Inject(open_fault)) return -1;
  if ((flags & O_DIRECTORY) != 0 && (flags & O_PATH) == 0 && Inject(list_fault)) {
    return -1;
  }
  return __real_openat(dir, path, flags, mode);
}

ssize_t __wrap_read(int fd, void* buf, size_t n) {
  if (Inject(read_fault)) return -1;
  return __real_read(fd, buf, n);
}

// As on Linux, a close that reports an error has released the descriptor.
int __wrap_close(int fd) {
  ++close_calls;
  int result = __real_close(fd);
  return Inject(close_fault) ? -1 : result;
}

DIR* __wrap_fdopendir(int fd) {
  if (Inject(opendir_fault)) return nullptr;
  return __real_fdopendir(fd);
}

dirent* __wrap_readdir(DIR* dir) {
  if (Inject(readdir_fault)) return nullptr;
  return __real_readdir(dir);
}
}  // extern "C"

// The replacements pair malloc with free themselves; GCC cannot see that
// the delete it warns about is this file's own.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t n) {
  if (n >= new_limit) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void* operator new(size_t n, std::align_val_t a) {
  const size_t align = static_cast<size_t>(a);
  if (n >= new_limit) throw std::bad_alloc();
  if (void* p = std::aligned_alloc(align, (n + align) / align * align)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace velkaro {
namespace {

using testing::TempFolder;

class SystemFaultTest : public ::testing::Test {
 protected:
  SystemFaultTest() { dir_.Write("client/npcgrp.txt", "npc_id=1\tnpc_name=[a]\n"); }
  ~SystemFaultTest() override {
    open_fault = read_fault = close_fault = opendir_fault = readdir_fault =
        list_fault = {};
    new_limit = SIZE_MAX;
  }

  std::string ReadAll(const std::string& name) {
    auto file = env_->OpenForRead(name);
    std::string out;
    char buf[8];
    while (size_t n = file->Read(buf, sizeof buf)) out.append(buf, n);
    file->Close();
    return out;
  }

  // The code of the IoError that opening and reading `name` gives; 0 for none.
  int ErrorCode(const std::string& name) {
    try {
      ReadAll(name);
    } catch (const IoError& e) {
      EXPECT_EQ(e.file(), name);
      return e.code();
    }
    return 0;
  }

  TempFolder dir_;
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
};

TEST_F(SystemFaultTest, InterruptedCallsAreRetried) {
  const std::string content = "npc_id=1\tnpc_name=[a]\n";
  open_fault = {3, EINTR};
  EXPECT_EQ(ReadAll("client\\npcgrp.txt"), content);
  read_fault = {3, EINTR};
  EXPECT_EQ(ReadAll("client\\npcgrp.txt"), content);
  list_fault = {2, EINTR};  // the letter-case search lists the folder
  EXPECT_EQ(ReadAll("client\\NPCGRP.TXT"), content);
  EXPECT_EQ(open_fault.calls + read_fault.calls + list_fault.calls, 0);
}

TEST_F(SystemFaultTest, AnInterruptedCloseHasClosed) {
  auto file = env_->OpenForRead("client\\npcgrp.txt");
  close_calls = 0;
  close_fault = {1, EINTR};
  EXPECT_NO_THROW(file->Close());
  file.reset();
  // Closed once: a second close could close a descriptor opened meanwhile.
  EXPECT_EQ(close_calls, 1);

  file = env_->OpenForRead("client\\npcgrp.txt");
  close_fault = {1, EIO};
  try {
    file->Close();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 30);
    EXPECT_EQ(e.file(), "client\\npcgrp.txt");
  }
}

TEST_F(SystemFaultTest, FailuresToListAFolderGiveTheirCodes) {
  // The name differs from the file's in case, so the folder is listed.
  struct Case {
    Injection* call;
    int err;
    int code;
  };
  const Case cases[] = {
      {&list_fault, EMFILE, 4},    {&list_fault, ENFILE, 4},
      {&list_fault, EACCES, 5},    {&opendir_fault, ENOMEM, 8},
      {&list_fault, EIO, 30},      {&list_fault, ENOENT, 3},
      {&readdir_fault, EIO, 30},   {&readdir_fault, EOVERFLOW, 31},
  };
  for (const Case& c : cases) {
    *c.call = {1, c.err};
    EXPECT_EQ(ErrorCode("client\\NpcGrp.txt"), c.code) << std::strerror(c.err);
    *c.call = {};
  }
  // A listing that ends without error finds nothing: the file is missing.
  EXPECT_EQ(ErrorCode("client\\npcdata.txt"), 2);
}

// Memory that runs out while a line is gathered, or while the records are
// stored, is an error of the file being read, and the lists stay empty.
TEST_F(SystemFaultTest, MemoryThatRunsOutIsAnErrorOfTheFile) {
  std::string records;  // 12 ids of 1 MB each
  for (int i = 0; i < 12; ++i) {
    records += "npc_begin\tx\t" + std::string(1 << 20, char('a' + i)) + "\t[n]\n";
  }
  struct Case {
    const char* what;
    std::string npcdata;
  };
  const Case cases[] = {
      {"one line of 24 MB", std::string(24 << 20, 'x') + "\n"},
      {"records whose ids need more than one block", records},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir_.Write("Script/npcdata.txt", c.npcdata);
    dir_.Write("client/npcgrp.txt", "");
    LineList list4, list5, list6;
    // The tables' memory from operator new, so that the limit holds for it.
    CheckTables tables(kDefaultMaxRecords, std::pmr::new_delete_resource());
    new_limit = 8 << 20;  // no block of 8 MB or more
    try {
      RunNpcCheck(*env_, tables, list4, list5, list6);
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), 8);
      EXPECT_STREQ(e.what(), "I/O error 8");
      EXPECT_EQ(e.file(), "Script\\npcdata.txt");
    } catch (const std::bad_alloc&) {
      ADD_FAILURE() << "std::bad_alloc names no file";
    }
    new_limit = SIZE_MAX;
    EXPECT_TRUE(list4.lines.empty() && list5.lines.empty() && list6.lines.empty());
  }
}

}  // namespace
}  // namespace velkaro
