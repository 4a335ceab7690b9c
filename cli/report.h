// Turning the findings of a run into the headless checker's output.
//
// A report is the result lists of the checks that ran, by number (1 to 3
// for items, 4 to 6 for NPCs), each under the caption of the window label
// above its list box. Lines are Windows-1251 bytes; the text and tsv forms
// convert them to UTF-8 unless asked for the raw bytes, json always does.
#ifndef VELKARO_CLI_REPORT_H_
#define VELKARO_CLI_REPORT_H_

#include <string>
#include <vector>

namespace velkaro {

struct ReportedList {
  int number;
  std::vector<std::string> lines;
};

// The caption of the label above list `number` in the window.
const char* ListCaption(int number);

std::string FormatText(const std::vector<ReportedList>& lists, bool raw);
std::string FormatTsv(const std::vector<ReportedList>& lists, bool raw);
std::string FormatJson(const std::vector<ReportedList>& lists);

}  // namespace velkaro

#endif  // VELKARO_CLI_REPORT_H_
