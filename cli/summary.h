// One line that says what a run checked and found, for the end of the text
// form and for standard error beside the other forms:
//   "Items: 1 missing in client, 1 missing in script, 3 names differ;
//    NPCs: no findings; 2 warnings"
// (on one line). A check that stopped says so in its place; the warnings'
// count comes where warnings are shown, and the baseline's figures where a
// baseline took findings out. The counts are of what the report shows.
#ifndef VELKARO_CLI_SUMMARY_H_
#define VELKARO_CLI_SUMMARY_H_

#include <string>

#include "cli/report.h"

namespace velkaro {

// The summary of `report`, without a line end; ASCII.
std::string SummaryLine(const Report& report);

}  // namespace velkaro

#endif  // VELKARO_CLI_SUMMARY_H_
