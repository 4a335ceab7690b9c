#include "checks/line_break_search.h"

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

}  // namespace
}  // namespace velkaro
