// Finding the bytes that end a line: LF, CR and byte 26.
#ifndef VELKARO_CHECKS_BYTE_SEARCH_H_
#define VELKARO_CHECKS_BYTE_SEARCH_H_

namespace velkaro {

// The first LF, CR or byte 26 in [p, end), or end.
const char* FindLineBreak(const char* p, const char* end);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_BYTE_SEARCH_H_
