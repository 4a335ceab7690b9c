// Taking ids and names out of one line of a data file.
//
// Lines are tab-separated byte strings. Positions count from 1; position 0
// means "not found". Every function is pure. The field rules give an empty
// value whenever the mark they look for (the key, the third tab, the "[") is
// not in the line. Positions are as wide as memory, so a line of any length
// that memory holds is searched to its end.
#ifndef VELKARO_CHECKS_LINE_FIELDS_H_
#define VELKARO_CHECKS_LINE_FIELDS_H_

#include <cstddef>
#include <string_view>

namespace velkaro {

// A position in a line, or a count of bytes (negative counts take nothing).
using Position = std::ptrdiff_t;

// Position of the first occurrence of x in line; 0 if none or x is empty.
Position Find(std::string_view x, std::string_view line);

// As Find, for occurrences that start at position k or later (k < 1 is 1).
Position FindFrom(std::string_view x, std::string_view line, Position k);

// The count bytes from position start, cut at the end of the line; empty
// when count <= 0 or start is past the end. A start below 1 counts as 1.
std::string_view Sub(std::string_view line, Position start, Position count);

// The bytes between the first occurrence of key (also inside a longer word)
// and the next tab; empty when the key is absent or no tab follows it.
std::string_view ExtractKeyValue(std::string_view line, std::string_view key);

// The text between the second and the third tab; empty with fewer than three.
std::string_view ThirdField(std::string_view line);

// The text between the (n-1)th and the nth tab (n >= 1), found as
// ThirdField finds its tabs, so that NthField(line, 3) is ThirdField(line).
std::string_view NthField(std::string_view line, int n);

// The text between the first "[" and the first "]"; empty when there is no
// "[", no "]", or the first "]" comes before the first "[".
std::string_view BracketName(std::string_view line);

// The value less its first and last byte; empty for two bytes or fewer.
std::string_view StripEnds(std::string_view value);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_LINE_FIELDS_H_
