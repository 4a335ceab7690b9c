// The Env on Windows.
//
// Names go to the system as they are: Windows ignores letter case and takes
// '\' itself, so files open without a name search of their own (only
// DiskPath asks for the case each name has on disk). Paths are UTF-8 in the
// program and UTF-16 at the system, never the ANSI code page, so folders with
// any letters work. The codes are those GetLastError reports. Only files
// whose final path, links and junctions followed, lies beneath the data
// folder's are opened.

#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "checks/check_description.h"
#include "checks/env.h"
#include "checks/errors.h"
#include "checks/windows_text.h"

namespace velkaro {

namespace {

// The code of the failure just reported; 31 (ERROR_GEN_FAILURE) should the
// system report none.
int LastErrorCode() {
  DWORD err = GetLastError();
  return err == ERROR_SUCCESS ? 31 : static_cast<int>(err);
}

// `utf8` in UTF-16; false with the system's code when it is no UTF-8.
bool Utf8ToWide(const std::string& utf8, std::wstring* wide, int* code) {
  wide->clear();
  if (utf8.empty()) return true;
  int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                              static_cast<int>(utf8.size()), nullptr, 0);
  if (n > 0) {
    wide->resize(static_cast<size_t>(n));
    n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                            static_cast<int>(utf8.size()), wide->data(), n);
  }
  if (n <= 0) {
    *code = LastErrorCode();
    return false;
  }
  return true;
}

// The final path of the open `handle`, every link and junction followed,
// without a '\' at its end; nothing when the system cannot tell. No length
// is too long.
std::optional<std::wstring> FinalPath(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetFinalPathNameByHandleW(handle, path.data(),
                                              static_cast<DWORD>(path.size()),
                                              FILE_NAME_NORMALIZED);
    if (n == 0) return std::nullopt;
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(n);  // the size it needs, with its terminating null
  }
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  while (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

// Whether the open `handle` is beneath the folder `root` (UTF-8), judged on
// the final paths of both, letter case ignored as Windows ignores it.
bool IsBeneath(HANDLE handle, const std::string& root) {
  std::wstring wide;
  int code = 0;
  if (!Utf8ToWide(root, &wide, &code)) return false;
  HANDLE folder = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                              nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const std::optional<std::wstring> inside = FinalPath(folder);
  CloseHandle(folder);
  const std::optional<std::wstring> file = FinalPath(handle);
  if (!inside || !file || file->size() <= inside->size() + 1 ||
      (*file)[inside->size()] != L'\\') {
    return false;
  }
  const int n = static_cast<int>(inside->size());
  return CompareStringOrdinal(file->data(), n, inside->data(), n, TRUE) == CSTR_EQUAL;
}

class WindowsFile final : public SequentialFile {
 public:
  WindowsFile(HANDLE handle, std::string name, uint64_t size)
      : handle_(handle), name_(std::move(name)), size_(size) {}
  ~WindowsFile() override {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }

  size_t Read(char* buf, size_t n) override {
    DWORD want = static_cast<DWORD>(std::min<size_t>(n, 1u << 30));
    DWORD got = 0;
    if (!ReadFile(handle_, buf, want, &got, nullptr)) {
      if (GetLastError() == ERROR_HANDLE_EOF) return 0;
      throw IoError(LastErrorCode(), name_);
    }
    return got;
  }

  uint64_t Size() const override { return size_; }

  void Close() override {
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (handle != INVALID_HANDLE_VALUE && !CloseHandle(handle)) {
      throw IoError(LastErrorCode(), name_);
    }
  }

 private:
  HANDLE handle_;
  std::string name_;
  uint64_t size_;  // at the open
};

class DiskEnv final : public Env {
 public:
  explicit DiskEnv(std::string root) : root_(std::move(root)), prefix_(root_) {
    char last = prefix_.back();
    if (last != '\\' && last != '/' && last != ':') prefix_ += '\\';
  }

  std::unique_ptr<SequentialFile> OpenForRead(
      const std::string& name) override {
    std::wstring path;
    int code = 0;
    if (!Utf8ToWide(prefix_ + name, &path, &code)) throw IoError(code, name);
    // Others may read the file while it is open but not write it.
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) throw IoError(LastErrorCode(), name);
    // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open; should a
    // file system open one all the same, it is refused as Windows does.
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
      code = LastErrorCode();
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      code = ERROR_ACCESS_DENIED;
    }
    if (code != 0) {
      CloseHandle(handle);
      throw IoError(code, name);
    }
    // Judged on the file opened, so that a link swapped in before the open
    // is seen; no other program can replace it while it is open.
    // The built-in checks' files may lead anywhere (see NewDiskEnv).
    if (!IsBuiltInFile(name) && !IsBeneath(handle, root_)) {
      CloseHandle(handle);
      throw OutOfFolderError(name);
    }
    return std::make_unique<WindowsFile>(
        handle, name,
        uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow);
  }

  // Of the file OpenForRead would open: one beneath the folder.
  std::optional<FileStamp> StampOf(const std::string& name) override {
    std::wstring path;
    int code = 0;
    if (!Utf8ToWide(prefix_ + name, &path, &code)) return std::nullopt;
    HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr);
    if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) &&
                       (IsBuiltInFile(name) || IsBeneath(handle, root_));
    CloseHandle(handle);
    if (!known) return std::nullopt;
    // FILETIME counts 100 ns from 1601; the stamp counts from 1970.
    const int64_t ticks = static_cast<int64_t>(
        uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32 |
        info.ftLastWriteTime.dwLowDateTime);
    return FileStamp{uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow,
                     (ticks - 116444736000000000) * 100};
  }

  int64_t Now() override { return SystemNow(); }
  void SleepFor(int64_t nanoseconds) override { SystemSleepFor(nanoseconds); }

  // The folder as the user wrote it, then the parts joined with '\' as
  // Windows writes paths, each found part in the letter case it has on
  // disk. The folder gets a separator only where it ends without one.
  std::string DiskPath(const std::string& name) override {
    // Paths below the current folder read best without ".\".
    std::string path = root_ == "." ? std::string() : prefix_;
    std::string lookup = prefix_;
    bool found = true;
    size_t start = 0;
    for (;;) {
      size_t sep = name.find('\\', start);
      std::string part = name.substr(start, sep - start);
      if (found) {
        found = false;
        lookup += part;
        std::wstring wide;
        int code = 0;
        WIN32_FIND_DATAW entry;
        if (Utf8ToWide(lookup, &wide, &code)) {
          HANDLE search = FindFirstFileW(wide.c_str(), &entry);
          if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            part = Narrow(entry.cFileName);
            found = true;
          }
        }
        lookup += '\\';
      }
      path += part;
      if (sep == std::string::npos) break;
      path += '\\';
      start = sep + 1;
    }
    return path;
  }

  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    enum class Found { kNothing, kFile, kFolder, kUnknown };
    // What is at a path below the folder; kUnknown when the system cannot
    // tell.
    auto look = [](const std::string& utf8) {
      std::wstring wide;
      int code = 0;
      if (!Utf8ToWide(utf8, &wide, &code)) return Found::kUnknown;
      const DWORD a = GetFileAttributesW(wide.c_str());
      if (a != INVALID_FILE_ATTRIBUTES) {
        return (a & FILE_ATTRIBUTE_DIRECTORY) ? Found::kFolder : Found::kFile;
      }
      const DWORD err = GetLastError();
      return err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND
                 ? Found::kNothing
                 : Found::kUnknown;
    };
    switch (look(root_)) {
      case Found::kUnknown: return std::nullopt;
      case Found::kNothing: return MissingPart{root_, "", true, false};
      case Found::kFile: return MissingPart{root_, "", true, true};
      case Found::kFolder: break;
    }
    std::string lookup = prefix_;
    size_t start = 0;
    for (;;) {
      size_t sep = name.find('\\', start);
      const std::string part = name.substr(start, sep - start);
      const bool is_folder = sep != std::string::npos;
      auto folder = [&] {
        return start == 0 ? root_ : DiskPath(name.substr(0, start - 1));
      };
      lookup += part;
      const Found found = look(lookup);
      if (found == Found::kUnknown) return std::nullopt;
      if (found == Found::kNothing) {
        return MissingPart{part, folder(), is_folder, false};
      }
      if (!is_folder) return std::nullopt;
      if (found == Found::kFile) return MissingPart{part, folder(), true, true};
      lookup += '\\';
      start = sep + 1;
    }
  }

 private:
  std::string root_;    // as given
  std::string prefix_;  // root_ with a separator at its end
};

}  // namespace

std::unique_ptr<Env> NewDiskEnv(const std::string& root) {
  return std::make_unique<DiskEnv>(root.empty() ? "." : root);
}

}  // namespace velkaro
