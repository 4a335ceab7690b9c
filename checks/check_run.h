// One check run from its description, beneath the runner
// (checks/check_runner.h, which settles its files and runs the checks in
// use): load its three tables from its files (checks/table_loader.h gives
// the order of the opens, reads and closes), then append its findings
// (checks/findings.h).
//
// Any error (IoError, CheckError) ends the run; since every file is read and
// closed before the first finding, an error leaves the lists untouched,
// unless a list itself refuses a line. A table that would overflow stops the
// run with "More than N records in <its files>. " + kMaxRecordsHint.
#ifndef VELKARO_CHECKS_CHECK_RUN_H_
#define VELKARO_CHECKS_CHECK_RUN_H_

#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"
#include "checks/warnings.h"

namespace velkaro {

// Runs `check` into the three lists, numbering its findings from
// `first_list`. With `warnings`, the warnings of its files are appended
// there from the same read (those LintCheckFiles gives, when the check
// ends without an error).
void RunDescribedCheck(const CheckDescription& check, int first_list, Env& env,
                       const CheckTableSet& tables, ReadBuffer& buffer,
                       ResultList& first, ResultList& second,
                       ResultList& third, CheckProgress* progress = nullptr,
                       std::vector<Warning>* warnings = nullptr);

// The same in the check's own set of tables.
inline void RunDescribedCheck(const CheckDescription& check, int first_list,
                              Env& env, OneCheckTables& tables,
                              ResultList& first, ResultList& second,
                              ResultList& third,
                              CheckProgress* progress = nullptr,
                              std::vector<Warning>* warnings = nullptr) {
  RunDescribedCheck(check, first_list, env, tables.For(check),
                    tables.read_buffer, first, second, third, progress,
                    warnings);
}

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_RUN_H_
