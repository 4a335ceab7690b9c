/*
 * Finds line ends by caching the next CR and byte 26, so each Next call searches only for LF,
 * stopping at the nearer cached mark.
 */
#include "checks/line_break_search.h"

#include <algorithm>

#include "checks/byte_search.h"

namespace velkaro {

void LineBreakSearch::Reset(const char* begin, const char* end) {
  end_ = end;
  cr_ = FindByte(begin, end, '\r');
  sub_ = FindByte(begin, end, '\x1a');
}

const char* LineBreakSearch::Next(const char* p) {
  // A cached mark before p has been passed, so it is searched for again from p.
  if (cr_ < p) cr_ = FindByte(p, end_, '\r');
  if (sub_ < p) sub_ = FindByte(p, end_, '\x1a');
  return FindByte(p, std::min(cr_, sub_), '\n');
}

}  // namespace velkaro
