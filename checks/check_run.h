// Running a check from its description: load its three tables from its
// files (checks/table_loader.h gives the order of the opens, reads and
// closes), then append its findings (checks/findings.h).
//
// Any error (IoError, CheckError) ends the run; since every file is read and
// closed before the first finding, an error leaves the lists untouched,
// unless a list itself refuses a line. A table that would overflow stops the
// run with "More than N records in <its files>. " + kMaxRecordsHint.
#ifndef VELKARO_CHECKS_CHECK_RUN_H_
#define VELKARO_CHECKS_CHECK_RUN_H_

#include "checks/arena.h"
#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"
#include "checks/warnings.h"

namespace velkaro {

// The tables one run fills. `client_names` is `client_ids` when the check
// takes its client names from its client id files.
struct CheckTableSet {
  RecordTable& script;
  RecordTable& client_ids;
  RecordTable& client_names;
};

// The tables of one check of any description, and the buffer it reads
// into, with memory of their own; like CheckTables, neither moved nor
// copied.
struct OneCheckTables {
  explicit OneCheckTables(int max_records = kDefaultMaxRecords,
                              std::pmr::memory_resource* blocks = nullptr)
      : memory(blocks),
        script(max_records, &memory),
        client_ids(max_records, &memory),
        client_names(max_records, &memory),
        read_buffer(&memory) {}
  OneCheckTables(const OneCheckTables&) = delete;
  OneCheckTables& operator=(const OneCheckTables&) = delete;

  // The set for `check`: one client table when its names come from its id
  // files.
  CheckTableSet For(const CheckDescription& check) {
    return {script, client_ids,
            check.names_from_id_files() ? client_ids : client_names};
  }

  Arena memory;  // first: made before the tables and gone after them
  RecordTable script;
  RecordTable client_ids;
  RecordTable client_names;
  ReadBuffer read_buffer;
};

// Runs `check` into the three lists, numbering its findings from
// `first_list`. With `warnings`, the warnings of its files are appended
// there from the same read (those LintCheckFiles gives, when the check
// ends without an error).
void RunDescribedCheck(const CheckDescription& check, int first_list, Env& env,
                       const CheckTableSet& tables, ReadBuffer& buffer,
                       ResultList& first, ResultList& second,
                       ResultList& third, CheckProgress* progress = nullptr,
                       std::vector<Warning>* warnings = nullptr);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_RUN_H_
