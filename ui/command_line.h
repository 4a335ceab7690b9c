// The window's command line, the same on every platform:
//   velkaro [--max-records N] [FOLDER]
//   velkaro --help | --version
// N is decimal digits only (010 is ten; a sign or 0x10 is refused).
#ifndef VELKARO_UI_COMMAND_LINE_H_
#define VELKARO_UI_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <vector>

namespace velkaro {

struct WindowStartOptions {
  // --help, --version or a wrong argument: show `output` and end with
  // `exit_code` without opening the window (0 for help and version).
  bool exit = false;
  int exit_code = 0;
  std::string output;  // UTF-8, ends with a line break
  std::optional<std::string> folder;  // as given
  std::optional<int> max_records;
};

// `arguments` without the program's name, UTF-8.
WindowStartOptions ParseWindowCommandLine(
    const std::vector<std::string>& arguments);

}  // namespace velkaro

#endif  // VELKARO_UI_COMMAND_LINE_H_
