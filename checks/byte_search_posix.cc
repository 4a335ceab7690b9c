// The C library's memchr, which searches with the processor's widest
// vectors where the library is glibc.

#include <cstring>

#include "checks/byte_search.h"

namespace velkaro {

const char* FindByte(const char* p, const char* end, char byte) {
  const void* hit = std::memchr(p, byte, static_cast<size_t>(end - p));
  return hit != nullptr ? static_cast<const char*>(hit) : end;
}

}  // namespace velkaro
