// The words of the window's command line on Windows, for the one parser of
// the window's options (ui/command_line.h). Words are split as
// CommandLineWords (checks/windows_text.h) splits them: the system's rule,
// with a trailing '\"' read as the folder's last '\'.
#ifndef VELKARO_UI_WIN32_COMMAND_LINE_H_
#define VELKARO_UI_WIN32_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace velkaro {

// `command_line` as GetCommandLineW gives it, without its first word (the
// program), as UTF-8.
std::vector<std::string> WindowArguments(const wchar_t* command_line);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_COMMAND_LINE_H_
