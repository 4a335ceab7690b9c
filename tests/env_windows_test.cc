// What the file layer does on Windows only: share modes. While the checks
// read a file, others may read it but not write it; a file another program
// holds open for writing does not open (code 32).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "checks/env.h"
#include "checks/errors.h"
#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::OpenErrorCode;
using testing::PathFromUtf8;
using testing::ReadAll;
using testing::RunProgram;
using testing::TempFolder;

const std::string kHolder = VELKARO_FILE_HOLDER_BIN;

// file_holder keeping a file open until this object goes.
class HeldFile {
 public:
  HeldFile(const std::string& path, const std::string& mode) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE child_in = nullptr, child_out = nullptr;
    if (!CreatePipe(&child_in, &to_child_, &inherit, 0) ||
        !CreatePipe(&from_child_, &child_out, &inherit, 0)) {
      ADD_FAILURE() << "no pipe";
      return;
    }
    SetHandleInformation(to_child_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(from_child_, HANDLE_FLAG_INHERIT, 0);
    std::wstring command = L"\"" + PathFromUtf8(kHolder).wstring() + L"\" \"" +
                           PathFromUtf8(path).wstring() + L"\" " +
                           PathFromUtf8(mode).wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_in;
    startup.hStdOutput = child_out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr,
                                  TRUE, 0, nullptr, nullptr, &startup, &info);
    CloseHandle(child_in);
    CloseHandle(child_out);
    if (!started) {
      ADD_FAILURE() << "cannot start file_holder: " << GetLastError();
      return;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    // "ready" and a line end (CR LF from a text-mode stream) once the file
    // is open.
    std::string ready;
    char c;
    DWORD got = 0;
    while (ready.size() < 16 && ReadFile(from_child_, &c, 1, &got, nullptr) &&
           got == 1 && c != '\n') {
      ready += c;
    }
    if (ready.rfind("ready", 0) != 0) {
      ADD_FAILURE() << "file_holder did not open " << path << ": "
                    << Release();
    }
  }
  ~HeldFile() { Release(); }

  // Lets the holder close the file and end; its exit status.
  int Release() {
    if (to_child_ != nullptr) CloseHandle(to_child_);
    to_child_ = nullptr;
    DWORD code = static_cast<DWORD>(-1);
    if (process_ != nullptr) {
      WaitForSingleObject(process_, INFINITE);
      GetExitCodeProcess(process_, &code);
      CloseHandle(process_);
      process_ = nullptr;
    }
    if (from_child_ != nullptr) CloseHandle(from_child_);
    from_child_ = nullptr;
    return static_cast<int>(code);
  }

 private:
  HANDLE to_child_ = nullptr;
  HANDLE from_child_ = nullptr;
  HANDLE process_ = nullptr;
};

TEST(WindowsDiskEnvTest, FileHeldOpenForWritingIsASharingViolation) {
  // Whether the writer lets others write or not, the checks' open refuses
  // to share with a writer.
  for (const char* mode : {"hold-write-share-all", "hold-write-share-none"}) {
    SCOPED_TRACE(mode);
    TempFolder dir;
    dir.Write("client/npcgrp.txt", "npc");
    auto env = NewDiskEnv(dir.path());
    {
      HeldFile held(dir.path() + "\\client\\npcgrp.txt", mode);
      EXPECT_EQ(OpenErrorCode(*env, "client\\npcgrp.txt"), 32);
      EXPECT_EQ(IoErrorText(32), "I/O error 32");
      EXPECT_EQ(held.Release(), 0);
    }
    EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "npc");
  }
}

TEST(WindowsDiskEnvTest, FileAnotherProgramReadsOpens) {
  TempFolder dir;
  dir.Write("Script/npcdata.txt", "npc");
  auto env = NewDiskEnv(dir.path());
  HeldFile held(dir.path() + "\\Script\\npcdata.txt", "hold-read");
  EXPECT_EQ(ReadAll(*env, "Script\\npcdata.txt"), "npc");
}

// No writer gets in while a data file is open, so a file cannot change
// while a check reads it (elsewhere the change is found at the end).
TEST(WindowsDiskEnvTest, OthersMayReadButNotWriteWhileAFileIsOpen) {
  TempFolder dir;
  dir.Write("client/npcgrp.txt", "npc");
  std::string path = dir.path() + "\\client\\npcgrp.txt";
  auto env = NewDiskEnv(dir.path());
  auto file = env->OpenForRead("client\\npcgrp.txt");
  EXPECT_EQ(RunProgram(kHolder, {path, "try-read"}).status, 0);
  EXPECT_EQ(RunProgram(kHolder, {path, "try-write"}).status, 32);
  file->Close();
  EXPECT_EQ(RunProgram(kHolder, {path, "try-write"}).status, 0);
}

// The data folder may be given with '/' or with '\' at its end.
TEST(WindowsDiskEnvTest, DataFolderTakesEitherSeparator) {
  TempFolder dir;
  dir.Write("client/npcgrp.txt", "npc");
  for (const std::string& root :
       {dir.path(), dir.path() + "\\", dir.path() + "/"}) {
    auto env = NewDiskEnv(root);
    EXPECT_EQ(ReadAll(*env, "client\\npcgrp.txt"), "npc") << root;
  }
}

}  // namespace
}  // namespace velkaro
