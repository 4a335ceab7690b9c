// velkaro-check's system side on Windows: UTF-16 at the system, UTF-8
// inside, and a console written with characters, never through its code page.

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "checks/cp1251.h"
#include "checks/windows_text.h"
#include "cli/console.h"

namespace velkaro {

namespace {

// The console behind `stream`, or nothing when it goes to a file or a pipe.
HANDLE ConsoleOf(std::FILE* stream) {
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode;
  if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) {
    return nullptr;
  }
  return handle;
}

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
    done += written;
  }
  return true;
}

}  // namespace

Utf8Arguments::Utf8Arguments(int argc, char** argv) {
  const std::vector<std::wstring> wide = CommandLineWords(GetCommandLineW());
  if (!wide.empty()) {
    for (const std::wstring& word : wide) args_.push_back(Narrow(word));
  } else {
    args_.assign(argv, argv + argc);
  }
  for (std::string& arg : args_) pointers_.push_back(arg.data());
  pointers_.push_back(nullptr);
}

void UseBinaryStreams() {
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

bool ReadWholeFile(const std::string& path, std::string* bytes,
                   std::string* error) {
  std::FILE* f = _wfopen(Widen(path).c_str(), L"rb");
  if (f == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  bytes->clear();
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes->append(buf, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) *error = "read error";
  return !failed;
}

bool WriteText(std::FILE* stream, std::string_view text, TextBytes bytes) {
  if (HANDLE console = ConsoleOf(stream)) {
    if (std::fflush(stream) != 0) return false;
    return WriteConsoleText(console, bytes == TextBytes::kCp1251
                                         ? Widen(Cp1251ToUtf8(text))
                                         : Widen(text));
  }
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

}  // namespace velkaro
