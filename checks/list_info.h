// The six result lists of the two checks: their numbers, the check that
// fills each, and the caption of the window label above its list box. The
// window, the headless checker and the tests all take them from here.
//
// The captions are the window's own texts and are kept exactly so: they
// name files with other letter cases and a leading "\" ("\client\itemname-e.txt")
// than the paths the checks open.
#ifndef VELKARO_CHECKS_LIST_INFO_H_
#define VELKARO_CHECKS_LIST_INFO_H_

#include <array>
#include <string_view>

namespace velkaro {

struct ResultListInfo {
  int number;              // 1 to 6
  std::string_view check;  // "items" or "npcs", as velkaro-check names them
  std::string_view caption;
};

inline constexpr std::array<ResultListInfo, 6> kResultLists = {{
    {1, "items", "Missing IDs in \\client\\itemname-e.txt"},
    {2, "items", "Missing IDs in \\script\\itemdata.txt"},
    {3, "items",
     "Sysname mismatches (require \\client\\armorgrp.txt, "
     "\\client\\weapongrp.txt, \\client\\etcitemgrp.txt)"},
    {4, "npcs", "Missing IDs in \\client\\npcgrp.txt"},
    {5, "npcs", "Missing IDs in \\script\\npcdata.txt"},
    {6, "npcs", "Sysname mismatches"},
}};

// The list with this number, 1 to 6.
constexpr const ResultListInfo& ResultListOf(int number) {
  return kResultLists[static_cast<size_t>(number - 1)];
}

// Whether a list shows a sysname mismatch (and so carries both names).
constexpr bool IsMismatchList(int number) { return number == 3 || number == 6; }

}  // namespace velkaro

#endif  // VELKARO_CHECKS_LIST_INFO_H_
