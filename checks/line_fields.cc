#include "checks/line_fields.h"

#include <cstring>
#include <limits>

namespace velkaro {

namespace {
constexpr std::string_view kTab = "\t";

// Lines longer than an int can count are cut off: positions are ints.
std::string_view Clamp(std::string_view s) {
  constexpr size_t kMax = std::numeric_limits<int>::max() - 1;
  return s.size() > kMax ? s.substr(0, kMax) : s;
}
}  // namespace

int FindFrom(std::string_view x, std::string_view line, int k) {
  line = Clamp(line);
  if (x.empty() || line.empty()) return 0;
  if (k < 1) k = 1;
  size_t from = static_cast<size_t>(k - 1);
  // memchr to each candidate first byte: lines run to 1,500 bytes and the
  // marks sought are rare in them.
  while (from + x.size() <= line.size()) {
    const char* c = static_cast<const char*>(std::memchr(
        line.data() + from, x[0], line.size() - x.size() - from + 1));
    if (c == nullptr) return 0;
    size_t at = static_cast<size_t>(c - line.data());
    if (x.size() == 1 || (c[1] == x[1] && std::memcmp(c + 2, x.data() + 2,
                                                       x.size() - 2) == 0)) {
      return static_cast<int>(at) + 1;
    }
    from = at + 1;
  }
  return 0;
}

int Find(std::string_view x, std::string_view line) {
  return FindFrom(x, line, 1);
}

std::string_view Sub(std::string_view line, int start, int count) {
  if (start < 1) start = 1;
  if (count <= 0 || static_cast<size_t>(start) > line.size()) return {};
  return line.substr(static_cast<size_t>(start) - 1,
                     static_cast<size_t>(count));
}

std::string_view ExtractKeyValue(std::string_view line, std::string_view key) {
  int p = Find(key, line);
  if (p == 0) return {};
  int len = static_cast<int>(key.size());
  int t = FindFrom(kTab, line, p);
  return Sub(line, p + len, t - p - len);
}

std::string_view ThirdField(std::string_view line) {
  int t1 = Find(kTab, line);
  if (t1 == 0) return {};
  int t2 = FindFrom(kTab, line, t1 + 1);
  if (t2 == 0) return {};
  int t3 = FindFrom(kTab, line, t2 + 1);
  if (t3 == 0) return {};
  return Sub(line, t2 + 1, t3 - t2 - 1);
}

std::string_view BracketName(std::string_view line) {
  int a = Find("[", line);
  if (a == 0) return {};
  int b = Find("]", line);
  return Sub(line, a + 1, b - a - 1);
}

std::string_view StripEnds(std::string_view value) {
  return Sub(value, 2, static_cast<int>(value.size()) - 2);
}

}  // namespace velkaro
