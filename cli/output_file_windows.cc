// OutputFile on Windows: a file made beside the one named with a short
// name, marked for deletion at once so that the system removes it however
// the program ends, flushed to disk, then unmarked and put in the place of
// the one named: by ReplaceFileW where that is there (it keeps the old
// file's security and attributes), else by MoveFileExW.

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

bool MarkForDeletion(HANDLE file, bool deleted) {
  FILE_DISPOSITION_INFO info{};
  info.DeleteFile = deleted ? TRUE : FALSE;
  return SetFileInformationByHandle(file, FileDispositionInfo, &info, sizeof info) != 0;
}

bool WriteAll(HANDLE file, std::string_view bytes, std::string* why) {
  while (!bytes.empty()) {
    const DWORD n = bytes.size() > (1u << 30) ? (1u << 30)
                                              : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), n, &written, nullptr)) {
      *why = SystemWords(GetLastError());
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

class WindowsOutputFile final : public OutputFile {
 public:
  enum class Way {
    kStraight,  // file_ is the device or pipe named
    kReplace,   // file_ is temporary_, which takes the target's place
    kInPlace,   // file_ is temporary_, copied into the target
  };

  WindowsOutputFile(HANDLE file, Way way, bool target_exists, std::wstring target,
                    std::wstring temporary)
      : file_(file), way_(way), target_exists_(target_exists),
        target_(std::move(target)), temporary_(std::move(temporary)) {}

  ~WindowsOutputFile() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    if (!committed_ && !temporary_.empty()) DeleteFileW(temporary_.c_str());
  }

  bool Write(std::string_view bytes, std::string* why) override {
    return WriteAll(file_, bytes, why);
  }

  bool Commit(std::string* why) override {
    switch (way_) {
      case Way::kStraight:
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        committed_ = true;
        return true;
      case Way::kInPlace:
        if (!CopyInPlace(why)) return false;
        CloseHandle(file_);  // still marked: the system removes it
        file_ = INVALID_HANDLE_VALUE;
        committed_ = true;
        return true;
      case Way::kReplace: break;
    }
    if (!FlushFileBuffers(file_) || !MarkForDeletion(file_, false)) {
      *why = SystemWords(GetLastError());
      return false;
    }
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    const bool replaced =
        (target_exists_ && ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr,
                                        REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                        nullptr)) ||
        MoveFileExW(temporary_.c_str(), target_.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!replaced) {
      *why = SystemWords(GetLastError());
      return false;
    }
    committed_ = true;
    return true;
  }

  std::string TemporaryPath() const override {
    return temporary_.empty() ? std::string() : Narrow(temporary_);
  }

 private:
  // Writes the whole report over the target's bytes and cuts it to the
  // report's length: the file stays the one its hard links name.
  bool CopyInPlace(std::string* why) {
    HANDLE out = CreateFileW(target_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
      *why = SystemWords(GetLastError());
      return false;
    }
    bool ok = SetFilePointer(file_, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
    std::string block(64 * 1024, '\0');
    for (DWORD got = 1; ok && got > 0;) {
      ok = ReadFile(file_, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) &&
           WriteAll(out, std::string_view(block.data(), got), why);
    }
    ok = ok && SetEndOfFile(out) && FlushFileBuffers(out);
    if (!ok && why->empty()) *why = SystemWords(GetLastError());
    CloseHandle(out);
    return ok;
  }

  HANDLE file_;
  Way way_;
  bool target_exists_;
  std::wstring target_;
  std::wstring temporary_;
  bool committed_ = false;
};

// The device a path stands for ("\\.\CON" for "con.txt" in any folder,
// as Windows reads such names), or empty when it is a file's.
std::wstring DeviceOf(const std::wstring& path) {
  wchar_t full[MAX_PATH];
  const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return {};
  const std::wstring_view shown(full, n);
  return shown.substr(0, 4) == L"\\\\.\\" ? std::wstring(shown) : std::wstring();
}

// Opens a device for writing. CON is the console's output, or where no
// console is, standard output: where the program's text goes.
HANDLE OpenDevice(const std::wstring& device) {
  constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (CompareStringOrdinal(device.c_str() + 4, -1, L"CON", -1, TRUE) != CSTR_EQUAL) {
    return CreateFileW(device.c_str(), GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, kShare, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (console != INVALID_HANDLE_VALUE) return console;
  HANDLE out = INVALID_HANDLE_VALUE;
  if (!DuplicateHandle(GetCurrentProcess(), GetStdHandle(STD_OUTPUT_HANDLE),
                       GetCurrentProcess(), &out, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return INVALID_HANDLE_VALUE;
  }
  return out;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Create(const std::string& path,
                                               std::string* why, Temporary) {
  using Way = WindowsOutputFile::Way;
  const std::wstring target = Widen(path);
  if (const std::wstring device = DeviceOf(target); !device.empty()) {
    HANDLE file = OpenDevice(device);
    if (file == INVALID_HANDLE_VALUE) {
      *why = SystemWords(GetLastError());
      return nullptr;
    }
    return std::make_unique<WindowsOutputFile>(file, Way::kStraight, true, target,
                                               std::wstring());
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *why = SystemWords(ERROR_DIRECTORY);
    return nullptr;
  }
  // A device (NUL, CON) or a pipe cannot be replaced: it is written
  // straight. A file with other hard links is written in place.
  bool exists = false;
  DWORD links = 1;
  HANDLE existing = CreateFileW(target.c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (existing != INVALID_HANDLE_VALUE) {
    if (GetFileType(existing) != FILE_TYPE_DISK) {
      return std::make_unique<WindowsOutputFile>(existing, Way::kStraight, true, target,
                                                 std::wstring());
    }
    exists = true;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(existing, &info)) links = info.nNumberOfLinks;
    CloseHandle(existing);
  } else {
    exists = attributes != INVALID_FILE_ATTRIBUTES;
  }
  const size_t slash = target.find_last_of(L"\\/");
  const std::wstring folder =
      slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::wstring temporary = folder + L".velkaro-" +
                                   std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(attempt);
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                              nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_EXISTS) continue;
      *why = SystemWords(error);
      return nullptr;
    }
    // Where the mark cannot be set, the destructor still removes the file
    // on every way out but a kill.
    (void)MarkForDeletion(file, true);
    return std::make_unique<WindowsOutputFile>(
        file, exists && links > 1 ? Way::kInPlace : Way::kReplace, exists, target,
        temporary);
  }
  *why = SystemWords(ERROR_FILE_EXISTS);
  return nullptr;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  HANDLE file = CreateFileW(Widen(path).c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(file, &info) != 0;
  CloseHandle(file);
  if (!known) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace velkaro
