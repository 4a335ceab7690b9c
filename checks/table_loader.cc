#include "checks/table_loader.h"

#include <new>

#include "checks/errors.h"
#include "checks/text_encoding.h"

namespace velkaro {

DataFile::DataFile(Env& env, std::string file_name)
    : name(std::move(file_name)), reader(OpenTextFile(env, name), name) {}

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
    throw CheckError("More than " + std::to_string(TableCapacity) +
                     " records in " +
                     std::string(table_files.empty() ? file.name : table_files));
  }
}

}  // namespace velkaro
