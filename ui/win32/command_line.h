// The words of the window's command line on Windows, for the one parser of
// the window's options (ui/command_line.h). Words are split by the system's
// rule (CommandLineToArgvW); a word that holds a '"' had its closing quote
// follow a '\' ("C:\Data\"), which that rule reads as a quote: the folder
// is what stood before it, and what followed it are further words.
#ifndef VELKARO_UI_WIN32_COMMAND_LINE_H_
#define VELKARO_UI_WIN32_COMMAND_LINE_H_

#include <string>
#include <vector>

namespace velkaro {

// `command_line` as GetCommandLineW gives it, without its first word (the
// program), as UTF-8.
std::vector<std::string> CommandLineWords(const wchar_t* command_line);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_COMMAND_LINE_H_
