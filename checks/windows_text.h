// Text at the edge of the Windows system: the program's text is UTF-8, the
// system's UTF-16. Built on Windows only.
#ifndef VELKARO_CHECKS_WINDOWS_TEXT_H_
#define VELKARO_CHECKS_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

namespace velkaro {

// `utf8` in UTF-16; a byte that is no UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);

// `wide` in UTF-8.
std::string Narrow(std::wstring_view wide);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_WINDOWS_TEXT_H_
