#include "checks/table_loader.h"

#include "checks/errors.h"

namespace velkaro {

DataFile::DataFile(Env& env, std::string file_name)
    : name(std::move(file_name)), reader(env.OpenForRead(name)) {}

void ReadRecords(DataFile& file, RecordTable& table, RecordRule rule,
                 std::string_view table_files) {
  table.BeginFile(file.name);
  std::string_view line, id, sysname;
  int64_t line_number = 0;
  while (file.reader.ReadLine(&line)) {
    ++line_number;
    if (!rule(line, &id, &sysname)) continue;
    if (!table.Append(id, sysname, line_number)) {
      throw CheckError("More than " + std::to_string(TableCapacity) +
                       " records in " +
                       std::string(table_files.empty() ? file.name
                                                       : table_files));
    }
  }
}

}  // namespace velkaro
