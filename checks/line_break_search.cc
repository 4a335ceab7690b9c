#include "checks/line_break_search.h"

#include <algorithm>

#include "checks/byte_search.h"

namespace velkaro {

namespace {
const char* Find(const char* p, const char* end, char c) { return FindByte(p, end, c); }
}  // namespace

void LineBreakSearch::Reset(const char* begin, const char* end) {
  end_ = end;
  cr_ = Find(begin, end, '\r');
  sub_ = Find(begin, end, '\x1a');
}

const char* LineBreakSearch::Next(const char* p) {
  if (cr_ < p) cr_ = Find(p, end_, '\r');
  if (sub_ < p) sub_ = Find(p, end_, '\x1a');
  return Find(p, std::min(cr_, sub_), '\n');
}

}  // namespace velkaro
