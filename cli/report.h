// Turning the findings of a run into the headless checker's output.
//
// A report is the result lists of the checks that ran, by number (1 to 3
// for items, 4 to 6 for NPCs). Lines are Windows-1251 bytes; the text, tsv
// and gnu forms convert them to UTF-8 unless asked for the raw bytes, json
// always does.
//   text: each list under the caption of its window label, with its count,
//         each line followed by the file and line of its record;
//   tsv:  "list number, tab, line" for each finding;
//   json: {"1": [{"text", "id", "file", "line", ...}, ...], ...};
//   gnu:  "PATH:LINE: TEXT", the form editors jump to.
#ifndef VELKARO_CLI_REPORT_H_
#define VELKARO_CLI_REPORT_H_

#include <functional>
#include <string>
#include <vector>

#include "checks/result_list.h"

namespace velkaro {

struct ReportedList {
  int number;
  std::vector<StoredFinding> findings;
};

// The path on disk of a data file named as the check names it.
using DiskPathOf = std::function<std::string(const std::string& name)>;

std::string FormatText(const std::vector<ReportedList>& lists, bool raw);
std::string FormatTsv(const std::vector<ReportedList>& lists, bool raw);
std::string FormatJson(const std::vector<ReportedList>& lists);
std::string FormatGnu(const std::vector<ReportedList>& lists, bool raw,
                      const DiskPathOf& disk_path);

}  // namespace velkaro

#endif  // VELKARO_CLI_REPORT_H_
