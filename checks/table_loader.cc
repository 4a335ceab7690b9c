/*
 * Turns a check's data files into record tables. Each file is opened as a chain: the raw file from
 * Env, a MeteredFile that reports every read to the check's ProgressMeter, the text decoder, then
 * a LineReader over a buffer the files share. ReadRecords pulls lines from that reader and appends
 * each record the rules accept to a table, stopping at the first append that does not fit.
 * ReadCheckFiles opens every file of the check, then hands them table by table to a
 * CheckFileReader.
 */
#include "checks/table_loader.h"

#include <new>
#include <vector>

#include "checks/errors.h"
#include "checks/text_encoding.h"
#include "checks/warnings.h"

namespace velkaro {

namespace {

// A data file whose reads go through a check's ProgressMeter.
class MeteredFile final : public SequentialFile {
 public:
  // The size is added at open; since ReadCheckFiles opens every file before reading any, the total
  // is complete before the first progress report.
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

// The meter sits below the text decoder, so it counts bytes as stored on disk, as Size does: a
// UTF-16 file counts both bytes of each character.
DataFile::DataFile(Env& env, std::string file_name, ProgressMeter& meter,
                   ReadBuffer& buffer)
    : name(std::move(file_name)),
      reader(NewTextFile(std::make_unique<MeteredFile>(env.OpenForRead(name),
                                                       meter),
                         name),
             name, &buffer) {}

void ReadRecords(DataFile& file, RecordTable& table, const RecordRules& rules,
                 std::string_view table_files, CheckLinter* lint) {
  bool full = false;
  try {
    table.BeginFile(file.name);
    std::string_view line, id, sysname;
    int64_t line_number = 0;
    // Append returns false when no slot is left, and the loop then ends; with capacity 3, the
    // fourth record sets full and the error reads "More than 3 records".
    while (!full && file.reader.ReadLine(&line)) {
      ++line_number;
      // The lint sees every line, also those that make no record, under the same number.
      if (lint != nullptr) lint->Line(line, line_number);
      if (!rules.MakesRecord(line)) continue;
      id = ApplyFieldRule(rules.id, line);
      sysname = ApplyFieldRule(rules.name, line);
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

// {"a", "b", "c"} gives "a, b and c"; one name stands alone; none gives an empty string.
std::string JoinFileNames(std::span<const std::string_view> files) {
  std::string joined;
  for (size_t i = 0; i < files.size(); ++i) {
    if (i > 0) joined += i + 1 == files.size() ? " and " : ", ";
    joined += files[i];
  }
  return joined;
}

void ReadCheckFiles(Env& env, const CheckDescription& check,
                    ProgressMeter& meter, ReadBuffer& buffer,
                    CheckFileReader& reader) {
  using Files = std::vector<std::unique_ptr<DataFile>>;
  auto open = [&](std::span<const std::string_view> names, Files& into) {
    for (std::string_view name : names) {
      into.push_back(
          std::make_unique<DataFile>(env, std::string(name), meter, buffer));
    }
  };
  auto read = [&](Files& files, CheckTable table, const RecordRules& rules,
                  std::span<const std::string_view> names) {
    const std::string joined = JoinFileNames(names);
    for (size_t i = 0; i < files.size(); ++i) {
      // first is true only for a table's first file, so the reader starts each table once.
      reader.Read(*files[i], table, rules, i == 0, joined);
    }
  };
  // With names from the id files there are no name files: the id files fill one table under the
  // client name rules.
  const bool separate_names = !check.names_from_id_files();
  // The script's name as a list of one, for the walk's steps.
  const std::span<const std::string_view> script_names(&check.script_file, 1);
  Files names, script, ids;
  if (separate_names) open(check.client_names.files, names);
  open(script_names, script);
  open(check.client_ids.files, ids);
  // Reached only once every open has succeeded.
  reader.AllOpen();
  if (separate_names) {
    read(names, CheckTable::kClientNames, check.client_names.rules,
         check.client_names.files);
    for (auto& file : names) file->reader.Close();
  }
  read(script, CheckTable::kScript, check.script, script_names);
  read(ids, CheckTable::kClientIds,
       separate_names ? check.client_ids.rules : check.client_names.rules,
       check.client_ids.files);
  script.front()->reader.Close();
  for (auto& file : ids) file->reader.Close();
}

}  // namespace velkaro
