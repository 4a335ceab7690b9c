// What velkaro-check needs from the system around it: its arguments, a test
// for a folder, and standard output and error.
//
// Text inside the program is bytes: UTF-8, or the check's Windows-1251 lines
// with --raw. Files and pipes get exactly those bytes (no LF to CR LF
// translation); a Windows console is given the characters they stand for,
// whatever its code page.
#ifndef VELKARO_CLI_CONSOLE_H_
#define VELKARO_CLI_CONSOLE_H_

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// The program's arguments as UTF-8, in argc/argv form. On Windows they are
// taken from the wide-character command line, so any letters survive, and
// "/?", the way Windows programs are asked for help, is "--help".
class Utf8Arguments {
 public:
  Utf8Arguments(int argc, char** argv);
  Utf8Arguments(const Utf8Arguments&) = delete;
  Utf8Arguments& operator=(const Utf8Arguments&) = delete;

  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> args_;
  std::vector<char*> pointers_;  // into args_, ending with a null pointer
};

// `path` with the system's own separator: on Windows each '/' becomes '\',
// so that a path the program prints below a folder written "C:/Game" has
// one kind ("C:\Game\Script\npcdata.txt"); elsewhere `path` itself.
std::string NativePath(std::string path);

// Standard output and error pass bytes unchanged from here on.
void UseBinaryStreams();

// Whether `path` (UTF-8) names an existing folder.
bool IsFolder(const std::string& path);

// Whether anything (a file, a folder, ...) is at `path` (UTF-8).
bool Exists(const std::string& path);

// A file that the user names (a baseline), read in blocks.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to n bytes into buf and says how many, 0 at the end; false
  // with the system's reason in *error when the read fails.
  virtual bool Read(char* buf, size_t n, size_t* got, std::string* error) = 0;
};

// Opens `path` (UTF-8) for reading, as data files are read: a regular file
// up to the size it had at the open, so every read ends; or a pipe, read to
// its end: a FIFO, or a pipe the program was handed (`<(...)`,
// /dev/stdin). A FIFO that no program has open for writing reads as empty
// at once instead of waiting for a writer. Anything else (a folder, a
// device such as /dev/zero, a socket) is refused without reading it. Null,
// with the reason in *error ("No such file or directory", "it is a device,
// not a file or a pipe"), when the file cannot be opened or is refused.
std::unique_ptr<InputFile> OpenInputFile(const std::string& path,
                                         std::string* error);

enum class TextBytes { kUtf8, kCp1251 };

// Writes `text` to `stream` (stdout or stderr) and flushes it; false when
// that fails, with the system's words for the cause in *why when `why` is
// given ("No space left on device"). `bytes` tells how a console is to read
// the text.
bool WriteText(std::FILE* stream, std::string_view text, TextBytes bytes,
               std::string* why = nullptr);

}  // namespace velkaro

#endif  // VELKARO_CLI_CONSOLE_H_
