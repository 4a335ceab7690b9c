#include "checks/line_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace velkaro {
namespace {

struct FieldCase {
  const char* what;
  std::string line;
  std::string expected;
};

TEST(ExtractKeyValueTest, TakesTheValueUpToTheNextTab) {
  struct KeyCase {
    const char* what;
    std::string line;
    const char* key;
    std::string expected;
  };
  const KeyCase cases[] = {
      {"between tabs", "a\tobject_id=7\tb", "object_id=", "7"},
      {"first field", "object_id=7\tb", "object_id=", "7"},
      {"no tab after the value", "object_id=7", "object_id=", ""},
      {"tab right after the key", "a\tobject_id=\tb", "object_id=", ""},
      {"empty line", "", "object_id=", ""},
      {"key absent gives empty", "abcdefghijklmn\tq", "object_id=", ""},
      {"first occurrence wins", "object_id=1\tobject_id=2\t", "object_id=", "1"},
      {"spaces kept", "object_id= 7 \t", "object_id=", " 7 "},
      {"inside a longer key", "object_id=5\tid=9", "id=", "5"},
      {"plain id", "item_name_begin\tid=12\tname=[x]", "id=", "12"},
      {"NUL kept", std::string("id=1\0" "2\t", 7), "id=", std::string("1\0" "2", 3)},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(ExtractKeyValue(c.line, c.key), c.expected) << c.what;
  }
}

TEST(ThirdFieldTest, TakesTheTextBetweenTheSecondAndThirdTab) {
  const FieldCase cases[] = {
      {"three tabs", "x\ty\t12\tz", "12"},
      {"many tabs", "item_begin\tarmor\t2001\t[a]\tb\t", "2001"},
      {"empty third", "x\ty\t\tz", ""},
      {"two tabs", "x\ty\t12", ""},
      {"one tab gives empty", "abc\tdef", ""},
      {"no tab", "abc", ""},
      {"empty line", "", ""},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(ThirdField(c.line), c.expected) << c.what;
  }
}

TEST(BracketNameTest, TakesTheTextBetweenTheFirstBrackets) {
  const FieldCase cases[] = {
      {"plain", "a [b] c", "b"},
      {"first pair", "x\t[sword]\t[shield]", "sword"},
      {"empty brackets", "[]", ""},
      {"close without open gives empty", "a]b", ""},
      {"open without close", "[ab", ""},
      {"close before open", "a]b[c]", ""},
      {"open inside name", "[a[b]", "a[b"},
      {"no brackets", "abc", ""},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(BracketName(c.line), c.expected) << c.what;
  }
}

TEST(StripEndsTest, DropsTheFirstAndLastByte) {
  const FieldCase cases[] = {
      {"brackets", "[sword]", "sword"},
      {"any bytes", "xabcx", "abc"},
      {"three bytes", "[a]", "a"},
      {"two bytes", "ab", ""},
      {"one byte", "a", ""},
      {"empty", "", ""},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(StripEnds(c.line), c.expected) << c.what;
  }
}

TEST(PrimitivesTest, FindAndSubCountFromOne) {
  EXPECT_EQ(Find("b", "abcb"), 2);
  EXPECT_EQ(Find("x", "abc"), 0);
  EXPECT_EQ(Find("a", ""), 0);
  EXPECT_EQ(Find("", "abc"), 0);
  EXPECT_EQ(FindFrom("b", "abcb", 3), 4);
  EXPECT_EQ(FindFrom("b", "abcb", -5), 2);
  EXPECT_EQ(FindFrom("b", "abcb", 5), 0);

  EXPECT_EQ(Sub("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Sub("abcdef", 5, 10), "ef");
  EXPECT_EQ(Sub("abcdef", 0, 2), "ab");
  EXPECT_EQ(Sub("abcdef", -3, 2), "ab");
  EXPECT_EQ(Sub("abcdef", 7, 1), "");
  EXPECT_EQ(Sub("abcdef", 2, 0), "");
  EXPECT_EQ(Sub("abcdef", 2, -1), "");
}

}  // namespace
}  // namespace velkaro
