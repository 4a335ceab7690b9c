#include "checks/table_loader.h"

#include <new>

#include "checks/errors.h"
#include "checks/text_encoding.h"

namespace velkaro {

namespace {

// A data file whose reads go through a check's ProgressMeter.
class MeteredFile final : public SequentialFile {
 public:
  MeteredFile(std::unique_ptr<SequentialFile> base, ProgressMeter& meter)
      : base_(std::move(base)), meter_(meter) {
    meter_.AddFile(base_->Size());
  }
  size_t Read(char* buf, size_t n) override {
    meter_.BeforeRead();
    const size_t got = base_->Read(buf, n);
    meter_.AfterRead(got);
    return got;
  }
  uint64_t Size() const override { return base_->Size(); }
  void Close() override { base_->Close(); }

 private:
  std::unique_ptr<SequentialFile> base_;
  ProgressMeter& meter_;
};

}  // namespace

DataFile::DataFile(Env& env, std::string file_name, ProgressMeter& meter)
    : name(std::move(file_name)),
      reader(NewTextFile(std::make_unique<MeteredFile>(env.OpenForRead(name),
                                                       meter),
                         name),
             name) {}

void ReadRecords(DataFile& file, RecordTable& table, RecordRule rule,
                 std::string_view table_files) {
  bool full = false;
  try {
    table.BeginFile(file.name);
    std::string_view line, id, sysname;
    int64_t line_number = 0;
    while (!full && file.reader.ReadLine(&line)) {
      ++line_number;
      if (!rule(line, &id, &sysname)) continue;
      full = !table.Append(id, sysname, line_number);
    }
  } catch (const std::bad_alloc&) {
    // Memory that runs out while the records are stored is an error of the
    // file being read, as it is while its lines are read.
    throw IoError(8, file.name);  // ERROR_NOT_ENOUGH_MEMORY
  }
  if (full) {
    throw CheckError("More than " + std::to_string(table.capacity()) +
                     " records in " +
                     std::string(table_files.empty() ? file.name : table_files) +
                     ". " + kMaxRecordsHint);
  }
}

}  // namespace velkaro
