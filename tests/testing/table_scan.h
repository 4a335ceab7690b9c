// The literal queries: a scan over every slot of a table, in slot order.
// They define the answers that RecordTable's index must give, and serve as
// the reference in tests and benchmarks.
#ifndef VELKARO_TESTS_TESTING_TABLE_SCAN_H_
#define VELKARO_TESTS_TESTING_TABLE_SCAN_H_

#include <string>
#include <string_view>

#include "checks/record_tables.h"

namespace velkaro {

inline bool ScanHasId(const RecordTable& table, std::string_view id) {
  bool found = false;
  for (int n = 1; n <= table.capacity(); ++n) {
    if (table.slot(n).id == id) found = true;
  }
  return found;
}

inline std::string ScanLookupSysname(const RecordTable& table,
                                     std::string_view id) {
  std::string result;
  for (int n = 1; n <= table.capacity(); ++n) {
    if (table.slot(n).id == id) result = table.slot(n).sysname;
  }
  return result;
}

}  // namespace velkaro

#endif  // VELKARO_TESTS_TESTING_TABLE_SCAN_H_
