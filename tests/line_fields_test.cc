/*
 * Tests the field rules that pull values out of record lines: a key's value up to the next tab,
 * the third tab field, the first bracketed name, a line with both end bytes dropped, and the
 * counted-from-one Find, FindFrom and Sub, where 0 means not found. On systems other than Windows,
 * one more test builds a line longer than two gigabytes to show that positions past any 32-bit
 * value still work.
 */
#include "checks/line_fields.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/mman.h>
#endif

#include <cstring>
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
  // A value counts only when a tab closes it, and the key is found as a plain substring, so "id="
  // also matches inside "object_id=".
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
  // The third field needs a third tab after it; "x\ty\t12" has only two tabs and gives empty.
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
  // The first '[' and the first ']' in the line are paired, so a ']' before any '[' gives empty
  // even when a full pair follows, and a second '[' inside the name is kept.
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
  // Whatever the two end bytes are, they are dropped; two bytes or fewer give empty.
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

// Find gives the position of the first match counting from 1, and 0 for no match or an empty
// pattern. FindFrom treats a start below 1 as 1 and returns 0 for a start past the end.
TEST(PrimitivesTest, FindAndSubCountFromOne) {
  EXPECT_EQ(Find("b", "abcb"), 2);
  EXPECT_EQ(Find("x", "abc"), 0);
  EXPECT_EQ(Find("a", ""), 0);
  EXPECT_EQ(Find("", "abc"), 0);
  EXPECT_EQ(FindFrom("b", "abcb", 3), 4);
  EXPECT_EQ(FindFrom("b", "abcb", -5), 2);
  EXPECT_EQ(FindFrom("b", "abcb", 5), 0);

  // Sub clamps a start below 1 to 1 without shortening the count, cuts the count at the end of the
  // text, and gives empty for a start past the end or a count of 0 or less.
  EXPECT_EQ(Sub("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Sub("abcdef", 5, 10), "ef");
  EXPECT_EQ(Sub("abcdef", 0, 2), "ab");
  EXPECT_EQ(Sub("abcdef", -3, 2), "ab");
  EXPECT_EQ(Sub("abcdef", 7, 1), "");
  EXPECT_EQ(Sub("abcdef", 2, 0), "");
  EXPECT_EQ(Sub("abcdef", 2, -1), "");
}

#ifndef _WIN32
// The positions are the same on both systems; the long line is made with
// POSIX memory mapping.

// A line of `size` NUL bytes ending in `tail`, in memory that is mapped but,
// apart from the tail's page, never written: those pages are all the
// system's one zero page, so even a line of gigabytes costs little memory.
class ZeroLine {
 public:
  // MAP_NORESERVE reserves no swap for the mapping, and only the tail's page is written, so the
  // NUL lead costs almost no memory.
  ZeroLine(size_t size, const std::string& tail) : size_(size + tail.size()) {
    void* p = mmap(nullptr, size_, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Huge pages, where the system has them, spare a fault per 4 KB.
    madvise(p, size_, MADV_HUGEPAGE);
    data_ = static_cast<char*>(p);
    std::memcpy(data_ + size, tail.data(), tail.size());
  }
  ~ZeroLine() { munmap(data_, size_); }
  std::string_view view() const { return {data_, size_}; }

 private:
  size_t size_;
  char* data_;
};

TEST(LongLineTest, FieldRulesSeeBeyondTwoGigabytes) {
  // 2^31 + 16 bytes of lead puts every tail position past the largest signed 32-bit value.
  constexpr size_t kLead = (size_t{1} << 31) + 16;  // past any 32-bit position
  ZeroLine zeros(kLead, "a\tb\tobject_id=77\t[name]\tend");
  std::string_view line = zeros.view();
  // Positions count from 1, so the tail's first byte, the "a", sits at kLead + 1.
  constexpr Position kTail = static_cast<Position>(kLead) + 1;  // the "a"

  EXPECT_EQ(ExtractKeyValue(line, "object_id="), "77");
  EXPECT_EQ(ThirdField(line), "object_id=77");
  EXPECT_EQ(BracketName(line), "name");
  // The tail reads a, tab, b, tab, so from kTail + 2 (the "b") the next tab is at kTail + 3.
  EXPECT_EQ(FindFrom("\t", line, kTail + 2), kTail + 3);
  // "end" closes the line, so it starts two bytes before the last position.
  EXPECT_EQ(FindFrom("end", line, kTail), static_cast<Position>(line.size()) - 2);
  // A search starting at the last position, which holds "d", cannot find "a".
  EXPECT_EQ(FindFrom("a", line, static_cast<Position>(line.size())), 0);
  EXPECT_EQ(Sub(line, kTail, 3), "a\tb");
  EXPECT_EQ(Sub(line, static_cast<Position>(line.size()) + 1, 1), "");
  // StripEnds drops the first NUL and the final "d", leaving "n" last.
  EXPECT_EQ(StripEnds(line).size(), line.size() - 2);
  EXPECT_EQ(StripEnds(line).back(), 'n');
}
#endif  // _WIN32

}  // namespace
}  // namespace velkaro
