// Sixteen bytes at a time with SSE2, which every x86-64 processor has: the
// memchr of msvcrt.dll, which the Windows programs use, compares one byte
// at a time.

#include <emmintrin.h>

#include <cstdint>

#include "checks/byte_search.h"

namespace velkaro {

const char* FindByte(const char* p, const char* end, char byte) {
  const __m128i wanted = _mm_set1_epi8(byte);
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const unsigned mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
  for (; p < end; ++p) {
    if (*p == byte) return p;
  }
  return end;
}

}  // namespace velkaro
