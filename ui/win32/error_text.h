// The error box's text on Windows: the error's own text as its first line,
// the system's words for the error's code as its second, then the data file
// and the folder it was looked for in.
#ifndef VELKARO_UI_WIN32_ERROR_TEXT_H_
#define VELKARO_UI_WIN32_ERROR_TEXT_H_

#include <exception>
#include <string>

namespace velkaro {

// What the system says for an error code (FormatMessageW), without its line
// break; empty when the system has no text for it.
std::wstring SystemMessage(unsigned long code);

// The whole text of the box for an error that ended a check in `folder`.
std::wstring ErrorBoxText(const std::exception& error,
                          const std::wstring& folder);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_ERROR_TEXT_H_
