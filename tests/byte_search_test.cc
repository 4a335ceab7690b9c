#include "checks/byte_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace velkaro {
namespace {

// The search must find the same byte as a plain loop, whichever of the
// three bytes comes first and wherever it stands.
TEST(ByteSearchTest, FindsTheFirstLineBreak) {
  std::mt19937 rng(7);
  const char breaks[] = {'\n', '\r', '\x1a'};
  for (int round = 0; round < 3000; ++round) {
    std::string bytes(rng() % 300, 'x');
    for (char& c : bytes) c = static_cast<char>(32 + rng() % 90);
    int hits = static_cast<int>(rng() % 3);
    for (int h = 0; h < hits && !bytes.empty(); ++h) {
      bytes[rng() % bytes.size()] = breaks[rng() % 3];
    }
    // Near-misses: bytes one away from the ones sought.
    if (!bytes.empty()) bytes[rng() % bytes.size()] = static_cast<char>(rng() % 2 ? 9 : 27);
    size_t expected = bytes.find_first_of(std::string("\n\r\x1a", 3));
    if (expected == std::string::npos) expected = bytes.size();
    const char* begin = bytes.data();
    ASSERT_EQ(FindLineBreak(begin, begin + bytes.size()) - begin,
              static_cast<std::ptrdiff_t>(expected))
        << "round " << round;
  }
}

}  // namespace
}  // namespace velkaro
