/*
 * Checks that Cp1251ToUtf8 turns each CP1251 byte into its UTF-8 character, including ASCII,
 * Cyrillic, symbols, an unassigned byte and NUL.
 */
#include "checks/cp1251.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

TEST(Cp1251Test, ConvertsEveryByteToItsCharacter) {
  EXPECT_EQ(Cp1251ToUtf8("Item id= 57"), "Item id= 57");
  EXPECT_EQ(Cp1251ToUtf8("\xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3\xE5\xF2 \xE2"),
            "отсутсвует в");
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF\xA8\xB8"), "АяЁё");
  EXPECT_EQ(Cp1251ToUtf8("\x88\xB9"), "€№");
  // 0x98 has no character, so it becomes the replacement character U+FFFD.
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
  // The explicit length keeps the NUL inside; a bare literal would end the string there.
  EXPECT_EQ(Cp1251ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace velkaro
