// A baseline: the findings and warnings of an earlier run, read from the
// report that velkaro-check --format json wrote (lint's report holds only
// warnings), so that a run can leave out what was known then and show only
// what is new.
//
// A finding is known when the baseline holds a finding of the same list
// with the same text, counted: a text twice in the baseline hides two
// findings. A warning is known when the baseline holds one of the same kind,
// file and text, counted alike (a duplicate-id warning, whose text names a
// line, by its kind, file and id). Line numbers take no part, so a record
// that moved stays known.
//
// The report is read as a stream, in bounded memory: only the texts that
// matching needs are kept, never the document, and a report larger than
// kMaxBaselineBytes or nested deeper than a report is refused.
#ifndef VELKARO_CLI_BASELINE_H_
#define VELKARO_CLI_BASELINE_H_

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "checks/warnings.h"
#include "cli/finding_store.h"
#include "cli/report.h"

namespace velkaro {

// The largest baseline read: 1 GiB.
inline constexpr uint64_t kMaxBaselineBytes = uint64_t{1} << 30;

// What is wrong with a baseline file: "not JSON: ...", "not a Velkaro json
// report: ...", "larger than 1 GiB", or why it cannot be read.
class BaselineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Baseline {
 public:
  // Reads up to n bytes into buf and says how many, 0 at the end; throws
  // BaselineError when the read fails.
  using ReadFunction = std::function<size_t(char* buf, size_t n)>;

  // Reads a report through `read`, refusing one of more than `max_bytes`.
  // Throws BaselineError; std::bad_alloc passes.
  static Baseline Read(const ReadFunction& read,
                       uint64_t max_bytes = kMaxBaselineBytes);
  // A report's bytes.
  static Baseline Parse(std::string_view json);

  // Takes every known finding out of `lists` of `store` (the lists of the
  // checks that ran); says how many it took and how many of those lists'
  // baseline findings no longer occur. Lists that did not run are not
  // judged.
  // `further` names the lists after the sixth, as Report::further_lists.
  BaselineSummary Apply(const std::vector<int>& lists, FindingStore& store,
                        const std::vector<ListLabel>& further = {}) const;

  // Takes every known warning out of `warnings`, the warnings of the files
  // `files_read`, and adds to *summary how many it took and how many of the
  // baseline's warnings of those files no longer occur.
  void ApplyToWarnings(std::vector<Warning>& warnings,
                       const std::vector<std::string_view>& files_read,
                       BaselineSummary* summary) const;

 private:
  friend class BaselineReader;
  using Counts = std::map<std::string, int64_t, std::less<>>;
  // Per list ("3", "skills.1"), each text (UTF-8) with how often the
  // baseline holds it.
  std::map<std::string, Counts, std::less<>> texts_;
  // Per file (UTF-8), each warning's kind and text (WarningKey) with how
  // often the baseline holds it.
  std::map<std::string, Counts, std::less<>> warnings_;
};

}  // namespace velkaro

#endif  // VELKARO_CLI_BASELINE_H_
