// Text at the edge of the Windows system: the program's text is UTF-8, the
// system's UTF-16. Built on Windows only.
#ifndef VELKARO_CHECKS_WINDOWS_TEXT_H_
#define VELKARO_CHECKS_WINDOWS_TEXT_H_

#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

// `utf8` in UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);

// `wide` in UTF-8.
std::string Narrow(std::wstring_view wide);

// The words of `command_line` (as GetCommandLineW gives it, the program
// first) by the system's rule (CommandLineToArgvW), but for one case that
// rule reads against the user: a word whose closing quote follows a '\'
// ("C:\Data\", as tab completion writes a folder) keeps its '\', and what
// the quote swallowed after it are further words again. No file name holds
// a '"', so a word with one has always met that case.
std::vector<std::wstring> CommandLineWords(const wchar_t* command_line);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_WINDOWS_TEXT_H_
