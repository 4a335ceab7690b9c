// Windows-1251, the 8-bit code page of the result lines' Russian words,
// for showing byte strings to a person: on a UTF-8 terminal, in a window.
// Every front end decodes with these, so a line reads the same everywhere.
#ifndef VELKARO_CHECKS_CP1251_H_
#define VELKARO_CHECKS_CP1251_H_

#include <string>
#include <string_view>

namespace velkaro {

// Each byte as the character it stands for in Windows-1251, UTF-8 encoded;
// bytes below 0x80 are kept, the one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);

// The same characters as UTF-16 (each byte one code unit).
std::u16string Cp1251ToUtf16(std::string_view bytes);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CP1251_H_
