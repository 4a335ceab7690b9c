// The window's command line on Windows:
//   velkaro.exe [--max-records N] [FOLDER]
//   velkaro.exe --help | --version
// Words are split as CommandLineWords (checks/windows_text.h) splits them:
// the system's rule, with a trailing '\"' read as the folder's last '\'.
#ifndef VELKARO_UI_WIN32_COMMAND_LINE_H_
#define VELKARO_UI_WIN32_COMMAND_LINE_H_

#include <optional>
#include <string>

namespace velkaro {

struct StartOptions {
  bool help = false;
  bool version = false;
  std::wstring folder;             // empty: none given
  std::optional<int> max_records;  // --max-records N
  std::wstring error;              // what is wrong with the arguments
};

// `command_line` as GetCommandLineW gives it; its first word is the program.
StartOptions ParseCommandLine(const wchar_t* command_line);

// What --help and --version show.
std::wstring HelpText();
std::wstring VersionText();

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_COMMAND_LINE_H_
