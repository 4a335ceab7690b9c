// The number that --max-records takes: decimal digits only, as a person
// writes it. "010" is ten, never eight; a sign, a space, "0x", an exponent or
// anything else that is no digit is refused rather than read some other way,
// so that the checker and the window read the same text as the same number.
#ifndef VELKARO_CLI_RECORD_COUNT_H_
#define VELKARO_CLI_RECORD_COUNT_H_

#include <optional>
#include <string>
#include <string_view>

namespace velkaro {

// The largest number of slots a table can be given.
inline constexpr int kMaxRecordsLimit = 1 << 30;

// `text` as a number of records from 1 to kMaxRecordsLimit; nothing, with
// what is wrong in *why ("0x10 is not a decimal number"), otherwise.
std::optional<int> ParseRecordCount(std::string_view text, std::string* why);

}  // namespace velkaro

#endif  // VELKARO_CLI_RECORD_COUNT_H_
