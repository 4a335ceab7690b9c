// Reading a check's data files, and filling a record table from them.
//
// ReadCheckFiles is the one walk over a check's files that the loader and
// the lint share: it opens all of the check's files before it reads any, so
// a failed open leaves the tables as they were; only then does the reader
// empty its tables and read. Each record remembers its file and line number (every line the
// reader yields counts, also those that make no record). More records than
// a table holds stop the run with a CheckError "More than N records in
// <files>. " + kMaxRecordsHint before anything is written past it.
#ifndef VELKARO_CHECKS_TABLE_LOADER_H_
#define VELKARO_CHECKS_TABLE_LOADER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/env.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"

namespace velkaro {

class CheckLinter;

// How to check a folder with more records than the tables hold.
inline constexpr char kMaxRecordsHint[] =
    "A larger --max-records lets the tables hold more";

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
  // Opens the file, adding its size to `meter`; reads go into `buffer`,
  // which the check's files share in turn. Both must outlive the DataFile.
  // Throws IoError.
  DataFile(Env& env, std::string file_name, ProgressMeter& meter,
           ReadBuffer& buffer);
  std::string name;
  LineReader reader;
};

// Reads `file` to its end, writing each record that `rules` take out of
// its lines to the next slot of `table`. `table_files` names the files that
// fill the table, for the error when it overflows; by default the file
// alone. Each line read is handed to `lint` too, when given (see
// CheckLinter, checks/warnings.h), which has been told of the file.
void ReadRecords(DataFile& file, RecordTable& table, const RecordRules& rules,
                 std::string_view table_files = {}, CheckLinter* lint = nullptr);

// Which of a check's three tables a file fills.
enum class CheckTable { kClientNames, kScript, kClientIds };

// What ReadCheckFiles hands each file to.
class CheckFileReader {
 public:
  virtual ~CheckFileReader() = default;
  // Every file of the check is open: the tables may be emptied.
  virtual void AllOpen() {}
  // Reads `file` to its end. `first` when it is the first file of its
  // table; `table_files` names all of them ("a, b and c").
  virtual void Read(DataFile& file, CheckTable table, const RecordRules& rules,
                    bool first, std::string_view table_files) = 0;
};

// Opens the check's client name files (unless they are its client id
// files), its script file and its client id files, in that order; then
// reads the name files and closes them; then reads the script and the id
// files and closes them. Throws what DataFile and `reader` throw.
void ReadCheckFiles(Env& env, const CheckDescription& check,
                    ProgressMeter& meter, ReadBuffer& buffer,
                    CheckFileReader& reader);

// The files, as an error names them together: "a", "a and b", "a, b and c".
std::string JoinFileNames(std::span<const std::string_view> files);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_TABLE_LOADER_H_
