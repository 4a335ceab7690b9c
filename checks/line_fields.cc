#include "checks/line_fields.h"

#include "checks/byte_search.h"

namespace velkaro {

namespace {
constexpr std::string_view kTab = "\t";

Position Length(std::string_view s) { return static_cast<Position>(s.size()); }
}  // namespace

Position FindFrom(std::string_view x, std::string_view line, Position k) {
  if (x.empty() || line.empty()) return 0;
  if (k < 1) k = 1;
  if (k > Length(line)) return 0;
  size_t from = static_cast<size_t>(k - 1);
  // A byte search to each candidate first byte: lines run to 1,500 bytes and the
  // marks sought are rare in them. The rest of a mark is a few bytes, most
  // candidates differ at the second, and a call to compare them would cost
  // more than the comparison.
  while (x.size() <= line.size() - from) {
    const char* const last = line.data() + line.size() - x.size() + 1;
    const char* c = FindByte(line.data() + from, last, x[0]);
    if (c == last) return 0;
    size_t same = 1;
    while (same < x.size() && c[same] == x[same]) ++same;
    const size_t at = static_cast<size_t>(c - line.data());
    if (same == x.size()) return static_cast<Position>(at) + 1;
    from = at + 1;
  }
  return 0;
}

Position Find(std::string_view x, std::string_view line) {
  return FindFrom(x, line, 1);
}

std::string_view Sub(std::string_view line, Position start, Position count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > Length(line)) return {};
  return line.substr(static_cast<size_t>(start) - 1,
                     static_cast<size_t>(count));
}

std::string_view ExtractKeyValue(std::string_view line, std::string_view key) {
  Position p = Find(key, line);
  if (p == 0) return {};
  Position len = Length(key);
  Position t = FindFrom(kTab, line, p);
  return Sub(line, p + len, t - p - len);
}

std::string_view ThirdField(std::string_view line) {
  Position t1 = Find(kTab, line);
  if (t1 == 0) return {};
  Position t2 = FindFrom(kTab, line, t1 + 1);
  if (t2 == 0) return {};
  Position t3 = FindFrom(kTab, line, t2 + 1);
  if (t3 == 0) return {};
  return Sub(line, t2 + 1, t3 - t2 - 1);
}

std::string_view NthField(std::string_view line, int n) {
  if (n < 1) return {};
  Position before = 0;  // the (n-1)th tab; 0 for the line's start
  Position after = Find(kTab, line);
  for (int k = 1; k < n; ++k) {
    if (after == 0) return {};
    before = after;
    after = FindFrom(kTab, line, before + 1);
  }
  if (after == 0) return {};
  return Sub(line, before + 1, after - before - 1);
}

std::string_view BracketName(std::string_view line) {
  Position a = Find("[", line);
  if (a == 0) return {};
  Position b = Find("]", line);
  return Sub(line, a + 1, b - a - 1);
}

std::string_view StripEnds(std::string_view value) {
  return Sub(value, 2, Length(value) - 2);
}

}  // namespace velkaro
