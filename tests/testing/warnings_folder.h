// A data folder with every kind of warning at least once, for tests of the
// warnings and of the programs that show them, and the warnings it has.
#ifndef VELKARO_TESTS_TESTING_WARNINGS_FOLDER_H_
#define VELKARO_TESTS_TESTING_WARNINGS_FOLDER_H_

#include <cstdint>
#include <vector>

#include "checks/warnings.h"
#include "tests/testing/fixture.h"

namespace velkaro::testing {

// Writes the seven data files into `folder`: a few good records in each,
// and lines that earn each of the nine kinds of warning. client\armorgrp.txt
// ends its lines with CR LF and has a blank line; one name in
// client\npcgrp.txt is Russian (Windows-1251), so that its warning text
// has Cyrillic letters. The checks also find things in it.
void WriteEveryWarningFolder(const TempFolder& folder);

struct ExpectedWarning {
  WarningKind kind;
  const char* file;  // as the checks name it
  int64_t line;
};

// The warnings of that folder: those of the item check's files, then those
// of the NPC check's, each in the order LintItemFiles and LintNpcFiles give.
const std::vector<ExpectedWarning>& EveryWarningFolderWarnings();

}  // namespace velkaro::testing

#endif  // VELKARO_TESTS_TESTING_WARNINGS_FOLDER_H_
