// The six result lists of the two built-in checks: their numbers, the check
// that fills each, and the caption of the window label above its list box,
// all taken from the checks' descriptions (checks/check_description.h).
// The window, the headless checker and the tests all take them from here.
#ifndef VELKARO_CHECKS_LIST_INFO_H_
#define VELKARO_CHECKS_LIST_INFO_H_

#include <array>
#include <string_view>

#include "checks/check_description.h"

namespace velkaro {

struct ResultListInfo {
  int number;              // 1 to 6
  std::string_view check;  // "items" or "npcs", as velkaro-check names them
  std::string_view caption;
};

constexpr std::array<ResultListInfo, 3 * kBuiltInChecks.size()>
BuiltInResultLists() {
  std::array<ResultListInfo, 3 * kBuiltInChecks.size()> lists{};
  int number = 0;
  for (const CheckDescription* check : kBuiltInChecks) {
    for (const ListTexts& list : check->lists) {
      lists[static_cast<size_t>(number)] = {number + 1, check->name,
                                            list.caption};
      ++number;
    }
  }
  return lists;
}

inline constexpr std::array<ResultListInfo, 6> kResultLists =
    BuiltInResultLists();

// The list with this number, 1 to 6.
constexpr const ResultListInfo& ResultListOf(int number) {
  return kResultLists[static_cast<size_t>(number - 1)];
}

// Whether a list shows a sysname mismatch (and so carries both names): the
// third of each check's lists.
constexpr bool IsMismatchList(int number) { return number % 3 == 0; }

}  // namespace velkaro

#endif  // VELKARO_CHECKS_LIST_INFO_H_
