// Finding a byte in a run of bytes, as memchr does. The searches for line
// ends, tabs and the first bytes of keys go through here: on Windows the C
// library's memchr looks at one byte at a time, and these searches are
// most of what reading a data file costs.
#ifndef VELKARO_CHECKS_BYTE_SEARCH_H_
#define VELKARO_CHECKS_BYTE_SEARCH_H_

namespace velkaro {

// The first `byte` in [p, end), or end. Reads no byte outside [p, end).
const char* FindByte(const char* p, const char* end, char byte);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_BYTE_SEARCH_H_
