// Turning the findings of a run into the headless checker's output.
//
// A report is the result lists of the checks that ran, by number (1 to 3
// for items, 4 to 6 for NPCs). Each list turns a finding into its output
// form as it arrives and keeps only that, not the finding. Lines are
// Windows-1251 bytes; the text, tsv and gnu forms convert them to UTF-8
// unless asked for the raw bytes, json always does.
//   text: each list under the caption of its window label, with its count,
//         each line followed by the file and line of its record;
//   tsv:  "list number, tab, line" for each finding;
//   json: {"1": [{"text", "id", "file", "line", ...}, ...], ...};
//   gnu:  "PATH:LINE: TEXT", the form editors jump to.
#ifndef VELKARO_CLI_REPORT_H_
#define VELKARO_CLI_REPORT_H_

#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "checks/finding.h"

namespace velkaro {

enum class ReportFormat { kText, kTsv, kJson, kGnu };

// The path on disk of a data file named as the check names it.
using DiskPathOf = std::function<std::string(const std::string& name)>;

// Writes a piece of the output; false when that fails.
using ReportWriter = std::function<bool(const std::string& piece)>;

struct ReportStyle {
  ReportFormat format = ReportFormat::kText;
  bool raw = false;           // text, tsv, gnu: the lines' own bytes
  DiskPathOf disk_path;       // gnu only
  std::map<std::string, std::string, std::less<>> disk_paths;  // its answers
};

class ReportedList final : public ResultList {
 public:
  // `style` must outlive the list.
  ReportedList(int number, ReportStyle& style);

  void append(const Finding& finding) override;

  int number() const { return number_; }
  size_t size() const { return size_; }

 private:
  friend bool WriteReport(const std::vector<ReportedList>& lists,
                          const ReportStyle& style, const ReportWriter& write);

  int number_;
  ReportStyle* style_;
  size_t size_ = 0;
  std::string lines_;            // text, tsv, gnu: the list's output lines
  nlohmann::ordered_json json_;  // json: the list's array
};

// Writes the whole output for the lists, in their order, with `write`: a
// piece at a time, each list's lines as they are kept, so that the output
// is never copied whole. False as soon as a write fails.
bool WriteReport(const std::vector<ReportedList>& lists,
                 const ReportStyle& style, const ReportWriter& write);

}  // namespace velkaro

#endif  // VELKARO_CLI_REPORT_H_
