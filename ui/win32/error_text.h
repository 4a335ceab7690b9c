// The error box's text on Windows: the error's own text as its first line,
// the system's words for the error's code as its second, then the data file
// and the folder it was looked for in, and what is missing there when that
// is known (checks/error_report.h).
#ifndef VELKARO_UI_WIN32_ERROR_TEXT_H_
#define VELKARO_UI_WIN32_ERROR_TEXT_H_

#include <exception>
#include <string>

#include "checks/env.h"

namespace velkaro {

// The whole text of the box for an error that ended a check run on `env`,
// the files of `folder`.
std::wstring ErrorBoxText(Env& env, const std::exception& error,
                          const std::wstring& folder);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_ERROR_TEXT_H_
