#include "checks/byte_search.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace velkaro {

const char* FindLineBreakPortable(const char* p, const char* end) {
  size_t n = static_cast<size_t>(end - p);
  for (char c : {'\n', '\r', '\x1a'}) {
    if (const void* hit = std::memchr(p, c, n)) {
      n = static_cast<size_t>(static_cast<const char*>(hit) - p);
    }
  }
  return p + n;
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Bit i is set when byte i of the 32 at `at` is an LF, a CR or a byte 26.
__attribute__((target("avx2"))) inline uint32_t LineBreakMask(const char* at) {
  __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i m = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')),
                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))),
      _mm256_cmpeq_epi8(v, _mm256_set1_epi8(0x1a)));
  return static_cast<uint32_t>(_mm256_movemask_epi8(m));
}

// FindLineBreakPortable 64 bytes at a time: one pass over the bytes instead
// of one for each byte value.
__attribute__((target("avx2"))) const char* FindLineBreakAvx2(const char* p,
                                                             const char* end) {
  while (end - p >= 64) {
    uint32_t a = LineBreakMask(p);
    uint32_t b = LineBreakMask(p + 32);
    if ((a | b) != 0) {
      return a != 0 ? p + __builtin_ctz(a) : p + 32 + __builtin_ctz(b);
    }
    p += 64;
  }
  while (end - p >= 32) {
    if (uint32_t a = LineBreakMask(p)) return p + __builtin_ctz(a);
    p += 32;
  }
  return FindLineBreakPortable(p, end);
}
#endif

}  // namespace

FindLineBreakFn FindLineBreakWide() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return FindLineBreakAvx2;
#endif
  return nullptr;
}

const char* FindLineBreak(const char* p, const char* end) {
  static const FindLineBreakFn chosen = [] {
    FindLineBreakFn wide = FindLineBreakWide();
    return wide ? wide : FindLineBreakPortable;
  }();
  return chosen(p, end);
}

}  // namespace velkaro
