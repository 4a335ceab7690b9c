// Reading UTF-8 one character at a time: the one decoder of the program's
// own text (the windows' texts, check files, names given on a command line)
// wherever it is turned into UTF-16 or Windows-1251 or checked for being
// UTF-8 at all.
#ifndef VELKARO_CHECKS_UTF8_H_
#define VELKARO_CHECKS_UTF8_H_

#include <cstddef>
#include <string_view>

namespace velkaro {

struct Utf8Character {
  char32_t code_point;  // U+FFFD where the bytes are no UTF-8
  size_t length;        // bytes taken, at least 1
  bool valid;
};

// The character `text` begins with (`text` not empty). A byte that begins
// no well-formed sequence (a continuation byte, a sequence cut short, an
// overlong form, a surrogate, a code point past U+10FFFF) is invalid and
// taken alone, so that the next call goes on from the byte after it.
Utf8Character NextUtf8(std::string_view text);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_UTF8_H_
