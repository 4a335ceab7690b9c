// Finding the bytes that end a line: LF, CR and byte 26. Every byte of
// every data file passes through here once, so where the processor has
// 256-bit compares it looks at 64 bytes a step.
#ifndef VELKARO_CHECKS_BYTE_SEARCH_H_
#define VELKARO_CHECKS_BYTE_SEARCH_H_

namespace velkaro {

// The first LF, CR or byte 26 in [p, end), or end.
const char* FindLineBreak(const char* p, const char* end);

// The ways of doing it, for tests: the portable one, and the 256-bit one
// (null where the processor or the build has none).
const char* FindLineBreakPortable(const char* p, const char* end);
using FindLineBreakFn = const char* (*)(const char*, const char*);
FindLineBreakFn FindLineBreakWide();

}  // namespace velkaro

#endif  // VELKARO_CHECKS_BYTE_SEARCH_H_
