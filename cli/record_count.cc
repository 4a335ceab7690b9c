/*
 * Reads a record count in two passes: the first refuses any byte that is not a digit, and the
 * second sums the digits in 64 bits and stops once past the limit.
 */
#include "cli/record_count.h"

#include <cstdint>

namespace velkaro {

std::optional<int> ParseRecordCount(std::string_view text, std::string* why) {
  const std::string range = " (1 to " + std::to_string(kMaxRecordsLimit) + ")";
  if (text.empty()) {
    *why = "no number given" + range;
    return std::nullopt;
  }
  for (char c : text) {
    if (c < '0' || c > '9') {
      *why = std::string(text) + " is not a number of records: write it in "
             "decimal digits only" + range;
      return std::nullopt;
    }
  }
  int64_t n = 0;
  for (char c : text) {
    n = n * 10 + (c - '0');
    if (n > kMaxRecordsLimit) break;  // no overflow, whatever the length
  }
  // "0" or "000" lands here as below 1, and an early break lands here as just above the limit.
  if (n < 1 || n > kMaxRecordsLimit) {
    *why = std::string(text) + " is out of range" + range;
    return std::nullopt;
  }
  return static_cast<int>(n);
}

}  // namespace velkaro
