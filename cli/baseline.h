// A baseline: the findings of an earlier run, read from the report that
// velkaro-check --format json wrote, so that a run can leave out what was
// known then and show only what is new.
//
// A finding is known when the baseline holds a finding of the same list
// with the same text, counted: a text twice in the baseline hides two
// findings. Line numbers take no part, so a record that moved stays known.
#ifndef VELKARO_CLI_BASELINE_H_
#define VELKARO_CLI_BASELINE_H_

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/finding_store.h"
#include "cli/report.h"

namespace velkaro {

// What is wrong with a baseline file: "not JSON (...)", "not a Velkaro json
// report: ...".
class BaselineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Baseline {
 public:
  // Reads a report's bytes. Throws BaselineError.
  static Baseline Parse(std::string_view json);

  // Takes every known finding out of `lists` of `store` (the lists of the
  // checks that ran); says how many it took and how many of those lists'
  // baseline findings no longer occur. Lists that did not run are not
  // judged.
  // `further` names the lists after the sixth, as Report::further_lists.
  BaselineSummary Apply(const std::vector<int>& lists, FindingStore& store,
                        const std::vector<ListLabel>& further = {}) const;

 private:
  // Per list ("3", "skills.1"), each text (UTF-8) with how often the
  // baseline holds it.
  std::map<std::string, std::map<std::string, int64_t, std::less<>>,
           std::less<>>
      texts_;
};

}  // namespace velkaro

#endif  // VELKARO_CLI_BASELINE_H_
