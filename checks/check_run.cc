#include "checks/check_run.h"

#include "checks/findings.h"
#include "checks/table_loader.h"

namespace velkaro {

namespace {

// Fills the run's tables, each file into the table of its part.
class TableFiller final : public CheckFileReader {
 public:
  explicit TableFiller(const CheckTableSet& tables) : tables_(tables) {}

  void AllOpen() override {
    tables_.client_names.Clear();
    tables_.script.Clear();
    tables_.client_ids.Clear();
  }
  void Read(DataFile& file, CheckTable table, const RecordRules& rules, bool,
            std::string_view table_files) override {
    RecordTable& into = table == CheckTable::kScript      ? tables_.script
                        : table == CheckTable::kClientIds ? tables_.client_ids
                                                          : tables_.client_names;
    ReadRecords(file, into, rules, table_files);
  }

 private:
  const CheckTableSet& tables_;
};

}  // namespace

void RunDescribedCheck(const CheckDescription& check, int first_list, Env& env,
                       const CheckTableSet& tables, ReadBuffer& buffer,
                       ResultList& first, ResultList& second,
                       ResultList& third, CheckProgress* progress) {
  {
    ProgressMeter meter(progress);
    TableFiller filler(tables);
    ReadCheckFiles(env, check, meter, buffer, filler);
  }
  ReportFindings(tables.script, tables.client_ids, tables.client_names, check,
                 first_list, first, second, third);
}

}  // namespace velkaro
