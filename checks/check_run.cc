/*
 * Runs one described check in two steps: ReadCheckFiles hands each file it reads to a TableFiller,
 * which fills the script, client id or client name table from it, with an optional linter
 * following the same read; then ReportFindings compares the filled tables into the three lists.
 */
#include "checks/check_run.h"

#include <optional>

#include "checks/findings.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

// Fills the run's tables, each file into the table of its part.
class TableFiller final : public CheckFileReader {
 public:
  TableFiller(const CheckTableSet& tables, CheckLinter* lint)
      : tables_(tables), lint_(lint) {}

  // Empties the tables before any record is read, so a set left by an earlier run brings nothing
  // in; when names come from the id files, client_names is client_ids and is emptied twice.
  void AllOpen() override {
    tables_.client_names.Clear();
    tables_.script.Clear();
    tables_.client_ids.Clear();
  }
  void Read(DataFile& file, CheckTable table, const RecordRules& rules,
            bool first, std::string_view table_files) override {
    // Any table other than script or client ids goes to client_names, which may be the same
    // RecordTable as client_ids.
    RecordTable& into = table == CheckTable::kScript      ? tables_.script
                        : table == CheckTable::kClientIds ? tables_.client_ids
                                                          : tables_.client_names;
    if (lint_ != nullptr) lint_->BeginFile(file.name, rules, first);
    ReadRecords(file, into, rules, table_files, lint_);
  }

 private:
  const CheckTableSet& tables_;
  CheckLinter* lint_;
};

}  // namespace

void RunDescribedCheck(const CheckDescription& check, int first_list, Env& env,
                       const CheckTableSet& tables, ReadBuffer& buffer,
                       ResultList& first, ResultList& second,
                       ResultList& third, CheckProgress* progress,
                       std::vector<Warning>* warnings) {
  {
    // The meter, linter and filler end with this block, after every file has been read and before
    // the first finding is appended.
    ProgressMeter meter(progress);
    std::optional<CheckLinter> lint;
    // The warnings come from the same read as the records, through the linter the filler gives
    // each file to.
    if (warnings != nullptr) lint.emplace(check, *warnings);
    TableFiller filler(tables, lint ? &*lint : nullptr);
    ReadCheckFiles(env, check, meter, buffer, filler);
  }
  ReportFindings(tables.script, tables.client_ids, tables.client_names, check,
                 first_list, first, second, third);
}

}  // namespace velkaro
