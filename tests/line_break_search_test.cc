#include "checks/line_break_search.h"
#include "checks/byte_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace velkaro {
namespace {

// Walking a buffer from break to break, in steps of any length, the search
// must find the same byte as a plain search from each place, whichever of
// the three bytes comes first and however many of each there are.
TEST(ByteSearchTest, FindsEachNextLineBreak) {
  std::mt19937 rng(7);
  const char breaks[] = {'\n', '\r', '\x1a'};
  const std::string sought("\n\r\x1a", 3);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(rng() % 300, 'x');
    for (char& c : bytes) c = static_cast<char>(32 + rng() % 90);
    const int hits = static_cast<int>(rng() % 12);
    for (int h = 0; h < hits && !bytes.empty(); ++h) {
      bytes[rng() % bytes.size()] = breaks[rng() % 3];
    }
    // Near-misses: bytes one away from the ones sought.
    if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<char>(rng() % 2 ? 9 : 27);

    const char* begin = bytes.data();
    LineBreakSearch search;
    search.Reset(begin, begin + bytes.size());
    size_t from = 0;
    for (;;) {
      size_t expected = bytes.find_first_of(sought, from);
      if (expected == std::string::npos) expected = bytes.size();
      ASSERT_EQ(search.Next(begin + from) - begin,
                static_cast<std::ptrdiff_t>(expected))
          << "round " << round << ", from " << from;
      if (expected == bytes.size()) break;
      // On just past the break, or one further (a reader that takes a CR
      // and the LF after it as one line end).
      from = std::min(bytes.size(), expected + 1 + rng() % 2);
    }
  }
}

// The byte search on its own: every length across the 16-byte steps and
// the tail, the byte at every place or nowhere, bytes above 127 (signed
// chars), and a copy of the byte just before where the search starts.
TEST(ByteSearchTest, FindByteFindsTheFirstInItsRangeOnly) {
  for (char sought : {'\t', '\n', '\xe9', '\xff'}) {
    for (size_t length = 0; length <= 70; ++length) {
      for (size_t place = 0; place <= length; ++place) {  // `length`: none
        std::string bytes(length + 2, '\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
          bytes[i] = static_cast<char>(sought ^ (1 + i % 7));  // near misses
        }
        bytes[0] = sought;  // before the range
        bytes[length + 1] = sought;  // after it
        if (place < length) bytes[1 + place] = sought;
        if (place + 5 < length) bytes[1 + place + 5] = sought;  // a later one
        const char* begin = bytes.data() + 1;
        EXPECT_EQ(FindByte(begin, begin + length, sought) - begin,
                  static_cast<std::ptrdiff_t>(place))
            << "byte " << int(sought) << ", length " << length;
      }
    }
  }
}

}  // namespace
}  // namespace velkaro
