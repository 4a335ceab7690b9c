// The window's command line, the same on every platform:
//   velkaro [--max-records N] [FOLDER]
//   velkaro --help | --version
// N is decimal digits only (010 is ten; a sign or 0x10 is refused).
#ifndef VELKARO_UI_COMMAND_LINE_H_
#define VELKARO_UI_COMMAND_LINE_H_

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/catalog.h"

namespace velkaro {

struct WindowStartOptions {
  // --help, --version or a wrong argument: show `output` and end with
  // `exit_code` without opening the window (0 for help and version).
  bool exit = false;
  int exit_code = 0;
  std::string output;  // UTF-8, ends with a line break
  // `output` lines its columns up with spaces (the help): a window shows it
  // in a fixed-width font.
  bool fixed_width = false;
  std::optional<std::string> folder;  // as given
  std::optional<int> max_records;
};

// The largest record limit the window takes; more is a mistyped number.
inline constexpr int kMostRecords = 1 << 24;

// Whether a path names something on the disk.
using PathExists = std::function<bool(const std::string& path)>;
bool PathOnDisk(const std::string& path);

// `arguments` without the program's name, UTF-8. An argument that names an
// existing file or folder is the folder, never an option ("/x", "-data"),
// but where it is the value of --max-records. The help and the mistakes
// are said in the language of `texts`; the version is the same in all.
WindowStartOptions ParseWindowCommandLine(
    const std::vector<std::string>& arguments,
    const PathExists& exists = PathOnDisk, const Catalog& texts = Catalog());

// A record limit as the command line and the settings write it: decimal
// digits only, from 1 to kMostRecords.
std::optional<int> RecordLimitOf(const std::string& text);

}  // namespace velkaro

#endif  // VELKARO_UI_COMMAND_LINE_H_
