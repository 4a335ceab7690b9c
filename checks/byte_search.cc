#include "checks/byte_search.h"

#include <cstring>
#include <initializer_list>

namespace velkaro {

// One memchr a byte value, each searching only up to the nearest hit so far.
// A hand-written 256-bit search over all three at once made no difference to
// a whole check, which spends its time elsewhere.
const char* FindLineBreak(const char* p, const char* end) {
  size_t n = static_cast<size_t>(end - p);
  for (char c : {'\n', '\r', '\x1a'}) {
    if (const void* hit = std::memchr(p, c, n)) {
      n = static_cast<size_t>(static_cast<const char*>(hit) - p);
    }
  }
  return p + n;
}

}  // namespace velkaro
