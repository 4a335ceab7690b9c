// The field rules and the primitives beneath them against plain versions
// written straight from their definitions: positions from 1, 0 for none,
// and an empty value wherever the mark a rule looks for is missing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "checks/line_fields.h"

namespace {

using velkaro::Position;

// This returns the 1-based start of the first x at or after k, or 0. An empty x or line gives 0,
// and a k below 1 starts at 1. For x "ab" in "xab", last = 3 - 2 + 1 = 2, and i = 2 matches,
// giving 2. An x longer than the line makes last below 1, so it gives 0.
Position RefFindFrom(std::string_view x, std::string_view line, Position k) {
  if (x.empty() || line.empty()) return 0;
  if (k < 1) k = 1;
  Position last = static_cast<Position>(line.size()) -
                  static_cast<Position>(x.size()) + 1;  // the last start
  for (Position i = k; i <= last; ++i) {
    if (line.substr(static_cast<size_t>(i - 1), x.size()) == x) return i;
  }
  return 0;
}

Position RefFind(std::string_view x, std::string_view line) {
  return RefFindFrom(x, line, 1);
}

// A start below 1 counts as 1, and substr clamps the count to the line end. On "abc", (0, 2) gives
// "ab", (3, 5) gives "c", and (4, 1) gives empty.
std::string_view RefSub(std::string_view line, Position start, Position count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > static_cast<Position>(line.size())) return {};
  return line.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

// The value runs from just after the key to the next tab. With no tab, t is 0, the count goes
// negative and the value is empty. On "id=5\tx" with "id=", p = 1, t = 5 and len = 3, so Sub(4, 1)
// gives "5".
std::string_view RefExtractKeyValue(std::string_view line, std::string_view key) {
  Position p = RefFind(key, line);
  if (p == 0) return {};  // the key is missing
  Position t = RefFindFrom("\t", line, p);
  Position len = static_cast<Position>(key.size());
  return RefSub(line, p + len, t - p - len);
}

// The field sits between the second and third tabs. "a\tb\tc\td" gives t2 = 4 and t3 = 6, hence
// "c", while "a\tb\tc" has only two tabs and gives empty.
std::string_view RefThirdField(std::string_view line) {
  size_t tabs = 0;
  for (char c : line) tabs += c == '\t';
  if (tabs < 3) return {};  // there is no third tab
  Position t1 = RefFind("\t", line);
  Position t2 = RefFindFrom("\t", line, t1 + 1);
  Position t3 = RefFindFrom("\t", line, t2 + 1);
  return RefSub(line, t2 + 1, t3 - t2 - 1);
}

// A "]" that is missing or comes before the "[" makes the count negative, so the name is empty.
// "x[ab]" gives a = 2, b = 5 and "ab".
std::string_view RefBracketName(std::string_view line) {
  Position a = RefFind("[", line);
  if (a == 0) return {};  // there is no "["
  Position b = RefFind("]", line);
  return RefSub(line, a + 1, b - a - 1);
}

// This drops the first and last byte, so "[x]" gives "x" and anything under 3 bytes gives empty.
std::string_view RefStripEnds(std::string_view value) {
  return RefSub(value, 2, static_cast<Position>(value.size()) - 2);
}

// A position near the line, now and then anywhere at all.
Position SomePosition(FuzzedDataProvider& input) {
  // One draw in eight takes any Position at all, extremes included. The rest, -3..80, cover the
  // clamps below 1 and the ends of short lines.
  if (input.ConsumeIntegralInRange(0, 7) == 0) return input.ConsumeIntegral<Position>();
  return input.ConsumeIntegralInRange<Position>(-3, 80);
}

void Check(bool same) {
  if (!same) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  // The key may be empty, and every byte left over becomes the line.
  std::string key = input.ConsumeRandomLengthString(16);
  Position k = SomePosition(input);
  Position start = SomePosition(input);
  Position count = SomePosition(input);
  std::string line = input.ConsumeRemainingBytesAsString();

  using namespace velkaro;
  Check(Find(key, line) == RefFind(key, line));
  Check(FindFrom(key, line, k) == RefFindFrom(key, line, k));
  Check(FindFrom("\t", line, k) == RefFindFrom("\t", line, k));
  Check(Sub(line, start, count) == RefSub(line, start, count));
  Check(ExtractKeyValue(line, key) == RefExtractKeyValue(line, key));
  // These are the keys the item and NPC rules read.
  for (const char* fixed : {"object_id=", "object_name=", "id=", "npc_id=", "npc_name="}) {
    Check(ExtractKeyValue(line, fixed) == RefExtractKeyValue(line, fixed));
  }
  Check(ThirdField(line) == RefThirdField(line));
  Check(BracketName(line) == RefBracketName(line));
  Check(StripEnds(line) == RefStripEnds(line));
  // This strips a key's extracted value, as a bracketed name is read.
  Check(StripEnds(ExtractKeyValue(line, key)) ==
        RefStripEnds(RefExtractKeyValue(line, key)));
  return 0;
}
