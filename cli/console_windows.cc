// velkaro-check's system side on Windows: UTF-16 at the system, UTF-8
// inside, and a console written with characters, never through its code page.

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/cp1251.h"
#include "checks/error_report.h"
#include "checks/windows_text.h"
#include "cli/console.h"

namespace velkaro {

namespace {

// The console behind `stream`, or nothing when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
  // _get_osfhandle gives the system handle behind the C stream, and GetConsoleMode succeeds only
  // on a console, so a file or pipe yields null and WriteText falls back to plain fwrite.
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return handle;
}

// Writes the UTF-16 text in blocks of at most 8192 units; false when a write fails or takes
// nothing, which also keeps the loop from spinning.
bool WriteConsoleText(HANDLE console, const std::wstring& text) {
  size_t done = 0;
  while (done < text.size()) {
    size_t n = std::min<size_t>(text.size() - done, 8192);
    // Never part a surrogate pair between two writes.
    if (done + n < text.size() && IS_HIGH_SURROGATE(text[done + n - 1])) --n;
    DWORD written = 0;
    if (!WriteConsoleW(console, text.data() + done, static_cast<DWORD>(n),
                       &written, nullptr) ||
        written == 0) {
      return false;
    }
    // The console may take fewer units than n; done moves only by what it took, and the rest goes
    // in the next turn.
    done += written;
  }
  return true;
}

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  // When the wide command line splits into no words, the narrow argv is used as the program was
  // given it.
  const std::vector<std::wstring> wide = CommandLineWords(GetCommandLineW());
  if (!wide.empty()) {
    for (const std::wstring& word : wide) args_.push_back(Narrow(word));
  } else {
    args_.assign(argv, argv + argc);
  }
  // Starts at 1 so the program's own name is never rewritten; only an argument that is exactly
  // "/?" becomes "--help".
  for (size_t i = 1; i < args_.size(); ++i) {
    if (args_[i] == "/?") args_[i] = "--help";
  }
  for (std::string& arg : args_) pointers_.push_back(arg.data());
  pointers_.push_back(nullptr);
}

std::string NativePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

void UseBinaryStreams() {
  // Flushed first so bytes already buffered are written in the old mode before the mode changes.
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool IsFolder(const std::string& path) {
  DWORD attributes = GetFileAttributesW(Widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// The system's words for the last error, or its code.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  std::string text = SystemErrorMessage(static_cast<int>(code));
  return text.empty() ? "error " + std::to_string(code) : text;
}

class WindowsInputFile final : public InputFile {
 public:
  // `left`: the bytes to read of a file on disk; nothing for a pipe.
  WindowsInputFile(HANDLE handle, std::optional<uint64_t> left)
      : handle_(handle), left_(left) {}
  ~WindowsInputFile() override { CloseHandle(handle_); }

  bool Read(char* buf, size_t n, size_t* got, std::string* error) override {
    // For a disk file n is capped at the bytes left of the size at open, so a file that grows
    // meanwhile is not read past it; with none left the read reports 0, the end.
    if (left_ && *left_ < n) n = static_cast<size_t>(*left_);
    *got = 0;
    if (n == 0) return true;
    DWORD read = 0;
    // ReadFile takes a DWORD count, so one read asks for at most 1 GiB; the caller sees fewer
    // bytes and reads again.
    if (!ReadFile(handle_, buf, static_cast<DWORD>(std::min<size_t>(n, 1u << 30)),
                  &read, nullptr)) {
      const DWORD err = GetLastError();
      // The writer of a pipe has gone: its end.
      if (err == ERROR_BROKEN_PIPE || err == ERROR_HANDLE_EOF) return true;
      *error = LastErrorText();
      return false;
    }
    *got = read;
    if (left_) *left_ -= read;
    return true;
  }

 private:
  HANDLE handle_;
  std::optional<uint64_t> left_;
};

}  // namespace

std::unique_ptr<InputFile> OpenInputFile(const std::string& path,
                                         std::string* error) {
  // Others may read the file meanwhile but not write it, as with data files.
  HANDLE handle = CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                              nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = LastErrorText();
    return nullptr;
  }
  // Disk files are read up to their size at open, pipes to their end; any other type is refused.
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info)) {
      if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::make_unique<WindowsInputFile>(
            handle, uint64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow);
      }
      *error = "it is a folder, not a file or a pipe";
    } else {
      *error = LastErrorText();
    }
  } else if (type == FILE_TYPE_PIPE) {
    return std::make_unique<WindowsInputFile>(handle, std::nullopt);
  } else {
    *error = "it is a device, not a file or a pipe";
  }
  // Every refused case ends here; only the two returned objects keep the handle, and their
  // destructor closes it.
  CloseHandle(handle);
  return nullptr;
}

bool WriteText(std::FILE* stream, std::string_view text, TextBytes bytes,
               std::string* why) {
  // A console is given characters: Windows-1251 text goes to UTF-8, then to UTF-16; the flush
  // first puts earlier buffered bytes before this text.
  if (HANDLE console = ConsoleOf(stream)) {
    if (std::fflush(stream) == 0 &&
        WriteConsoleText(console, bytes == TextBytes::kCp1251
                                      ? Widen(Cp1251ToUtf8(text))
                                      : Widen(text))) {
      return true;
    }
    if (why != nullptr) {
      *why = SystemErrorMessage(static_cast<int>(GetLastError()));
      if (why->empty()) *why = "write failed";
    }
    return false;
  }
  // Cleared so that a failure which sets no errno reports "write failed", not a stale reason.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
      std::fflush(stream) == 0) {
    return true;
  }
  if (why != nullptr) *why = errno != 0 ? std::strerror(errno) : "write failed";
  std::clearerr(stream);
  return false;
}

}  // namespace velkaro
