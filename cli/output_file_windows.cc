// OutputFile on Windows: a file made beside the one named, flushed to disk,
// then moved over it with MoveFileExW, which replaces it in one step.

#include <windows.h>

#include "checks/error_report.h"
#include "checks/windows_text.h"
#include "cli/output_file.h"

namespace velkaro {

namespace {

std::string SystemWords(DWORD error) {
  std::string words = SystemErrorMessage(static_cast<int>(error));
  return words.empty() ? "Windows error " + std::to_string(error) : words;
}

class WindowsOutputFile final : public OutputFile {
 public:
  WindowsOutputFile(HANDLE file, std::wstring target, std::wstring temporary)
      : file_(file), target_(std::move(target)), temporary_(std::move(temporary)) {}

  ~WindowsOutputFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (!committed_) DeleteFileW(temporary_.c_str());
  }

  bool Write(std::string_view bytes, std::string* why) override {
    while (!bytes.empty()) {
      const DWORD n = bytes.size() > (1u << 30) ? (1u << 30)
                                                : static_cast<DWORD>(bytes.size());
      DWORD written = 0;
      if (!WriteFile(file_, bytes.data(), n, &written, nullptr)) {
        *why = SystemWords(GetLastError());
        return false;
      }
      bytes.remove_prefix(written);
    }
    return true;
  }

  bool Commit(std::string* why) override {
    if (!FlushFileBuffers(file_)) {
      *why = SystemWords(GetLastError());
      return false;
    }
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    if (!MoveFileExW(temporary_.c_str(), target_.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      *why = SystemWords(GetLastError());
      return false;
    }
    committed_ = true;
    return true;
  }

 private:
  HANDLE file_;
  std::wstring target_;
  std::wstring temporary_;
  bool committed_ = false;
};

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path,
                                               std::string* why) {
  const std::wstring target = Widen(path);
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *why = SystemWords(ERROR_DIRECTORY);
    return nullptr;
  }
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder =
      slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
  const std::wstring name =
      slash == std::wstring::npos ? target : target.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring temporary =
        folder + L"." + name + L"." + std::to_wstring(GetCurrentProcessId()) +
        L"." + std::to_wstring(attempt) + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      *why = SystemWords(error);
      return nullptr;
    }
    return std::make_unique<WindowsOutputFile>(file, target, temporary);
  }
  *why = SystemWords(ERROR_FILE_EXISTS);
  return nullptr;
}

}  // namespace velkaro
