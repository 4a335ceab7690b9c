#include "checks/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro {
namespace {

TEST(Utf8Test, ReadsEachWellFormedSequenceAndNothingElse) {
  struct Case {
    std::string bytes;
    char32_t code_point;  // U+FFFD: invalid
    size_t length;
  };
  const Case cases[] = {
      {"A", U'A', 1},
      {std::string(1, '\0'), 0, 1},
      {"\x7F", 0x7F, 1},
      {"\xC2\x80", 0x80, 2},            // the least of two bytes
      {"\xD0\xBE\xD1", 0x043E, 2},      // "о", a cut sequence after it
      {"\xDF\xBF", 0x7FF, 2},
      {"\xE0\xA0\x80", 0x800, 3},       // the least of three
      {"\xE2\x80\xA6", 0x2026, 3},      // "…"
      {"\xED\x9F\xBF", 0xD7FF, 3},      // just below the surrogates
      {"\xEE\x80\x80", 0xE000, 3},      // just above them
      {"\xEF\xBF\xBF", 0xFFFF, 3},
      {"\xF0\x90\x80\x80", 0x10000, 4}, // the least of four
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      // Invalid: each takes its first byte alone.
      {"\x80", 0xFFFD, 1},              // a continuation byte first
      {"\xBF\x80", 0xFFFD, 1},
      {"\xC0\x80", 0xFFFD, 1},          // overlong forms
      {"\xC1\xBF", 0xFFFD, 1},
      {"\xE0\x9F\xBF", 0xFFFD, 1},
      {"\xF0\x8F\xBF\xBF", 0xFFFD, 1},
      {"\xED\xA0\x80", 0xFFFD, 1},      // surrogates
      {"\xED\xBF\xBF", 0xFFFD, 1},
      {"\xF4\x90\x80\x80", 0xFFFD, 1},  // past U+10FFFF
      {"\xF5\x80\x80\x80", 0xFFFD, 1},
      {"\xFF", 0xFFFD, 1},
      {"\xD0", 0xFFFD, 1},              // cut short at the end
      {"\xE2\x80", 0xFFFD, 1},
      {"\xF0\x9F\x98", 0xFFFD, 1},
      {"\xD0" "A", 0xFFFD, 1},          // a byte that does not continue
      {"\xE2\x80" "A", 0xFFFD, 1},
      {"\xE2\xC2\x80", 0xFFFD, 1},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (unsigned char b : c.bytes) shown += std::to_string(b) + " ";
    SCOPED_TRACE(shown);
    const Utf8Character read = NextUtf8(c.bytes);
    EXPECT_EQ(read.code_point, c.code_point);
    EXPECT_EQ(read.length, c.length);
    EXPECT_EQ(read.valid, c.code_point != 0xFFFD);
  }
  // A real U+FFFD is valid.
  EXPECT_TRUE(NextUtf8("\xEF\xBF\xBD").valid);
}

}  // namespace
}  // namespace velkaro
