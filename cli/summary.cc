/*
 * Builds the one-line summary of a report. Each check contributes a part, taken from its three
 * consecutive lists or from its failure. Then come the warnings' count, when warnings are shown,
 * and the baseline's count of left-out findings, when a baseline was applied. The parts are joined
 * into one ASCII line.
 */
#include "cli/summary.h"

#include "checks/check_file.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velkaro {

namespace {

// Singular only for exactly one: 1 gives "1 name differs", while 0 or 3 give "names differ".
std::string Counted(int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// "1 missing in client, 3 names differ", or "no findings", for the check
// whose lists begin at `first`.
std::string CheckFindings(const Report& report, int first) {
  std::vector<std::string> parts;
  // The check's lists sit at first, first + 1 and first + 2. A zero count adds no part, so only
  // three empty lists give "no findings".
  const int64_t missing_client = static_cast<int64_t>(report.list(first).size());
  const int64_t missing_script =
      static_cast<int64_t>(report.list(first + 1).size());
  const int64_t differ = static_cast<int64_t>(report.list(first + 2).size());
  if (missing_client > 0) {
    parts.push_back(std::to_string(missing_client) + " missing in client");
  }
  if (missing_script > 0) {
    parts.push_back(std::to_string(missing_script) + " missing in script");
  }
  if (differ > 0) parts.push_back(Counted(differ, "name differs", "names differ"));
  if (parts.empty()) return "no findings";
  std::string text = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) text += ", " + parts[i];
  return text;
}

}  // namespace

std::string SummaryLine(const Report& report) {
  struct CheckPart {
    std::string check;  // as CheckFailure names it
    std::string words;
    int first_list;
  };
  // The built-in checks by their plural, a further check by its name.
  std::vector<CheckPart> checks = {{"items", "Items", 1}, {"npcs", "NPCs", 4}};
  // Only the label at place 1 adds a further check, so each check is added once. Its first list is
  // kFirstFurtherList plus that label's index in further_lists.
  for (size_t i = 0; i < report.further_lists.size(); ++i) {
    const ListLabel& label = report.further_lists[i];
    if (label.place != 1) continue;
    checks.push_back({label.check, label.check,
                      kFirstFurtherList + static_cast<int>(i)});
  }
  std::vector<std::string> parts;
  for (const CheckPart& c : checks) {
    // A failure naming the check outweighs its lists. A check neither failed nor among
    // report.lists adds no part at all.
    const bool failed =
        std::any_of(report.failures.begin(), report.failures.end(),
                    [&](const CheckFailure& f) { return f.check == c.check; });
    const bool listed = std::find(report.lists.begin(), report.lists.end(),
                                  c.first_list) != report.lists.end();
    if (failed) {
      parts.push_back(c.words + ": stopped by an error");
    } else if (listed) {
      parts.push_back(c.words + ": " + CheckFindings(report, c.first_list));
    }
  }
  if (report.shows_warnings()) {
    parts.push_back(report.warnings.empty()
                        ? std::string("no warnings")
                        : Counted(static_cast<int64_t>(report.warnings.size()),
                                  "warning", "warnings"));
  }
  if (report.baseline) {
    parts.push_back(std::to_string(report.baseline->left_out) +
                    " known left out");
  }
  // Parts are joined by "; ". With no part, the result is an empty string.
  std::string line;
  for (const std::string& part : parts) {
    if (!line.empty()) line += "; ";
    line += part;
  }
  return line;
}

}  // namespace velkaro
