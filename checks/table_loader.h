// Filling a record table from data files, shared by the item and NPC checks.
//
// A check opens all of its files before it reads any, so a failed open
// leaves its tables as they were; only then does it empty its tables and
// read. Each record remembers its file and line number (every line the
// reader yields counts, also those that make no record). More records than
// a table holds stop the run with a CheckError "More than N records in
// <files>. " + kMaxRecordsHint before anything is written past it.
#ifndef VELKARO_CHECKS_TABLE_LOADER_H_
#define VELKARO_CHECKS_TABLE_LOADER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checks/check_progress.h"
#include "checks/env.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"

namespace velkaro {

// How to check a folder with more records than the tables hold.
inline constexpr char kMaxRecordsHint[] =
    "A larger --max-records lets the tables hold more";

// Takes the record out of one line; false when the line makes no record.
using RecordRule = bool (*)(std::string_view line, std::string_view* id,
                            std::string_view* sysname);

// The reads of one check, as its CheckProgress (if any) sees them.
class ProgressMeter {
 public:
  explicit ProgressMeter(CheckProgress* progress) : progress_(progress) {}

  void AddFile(uint64_t size) { total_ += size; }
  // Throws CheckCancelled when the caller has asked to stop.
  void BeforeRead() {
    if (progress_ != nullptr && progress_->Cancelled()) throw CheckCancelled();
  }
  void AfterRead(size_t bytes) {
    done_ += bytes;
    if (progress_ != nullptr) progress_->BytesRead(done_, total_);
  }

 private:
  CheckProgress* progress_;
  uint64_t done_ = 0;
  uint64_t total_ = 0;
};

struct DataFile {
  // Opens the file, adding its size to `meter`, which must outlive it.
  // Throws IoError.
  DataFile(Env& env, std::string file_name, ProgressMeter& meter);
  std::string name;
  LineReader reader;
};

// Reads `file` to its end, writing each record to the next slot of `table`.
// `table_files` names the files that fill the table, for the error when it
// overflows; by default the file alone.
void ReadRecords(DataFile& file, RecordTable& table, RecordRule rule,
                 std::string_view table_files = {});

}  // namespace velkaro

#endif  // VELKARO_CHECKS_TABLE_LOADER_H_
