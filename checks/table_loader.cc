#include "checks/table_loader.h"

#include "checks/errors.h"

namespace velkaro {

DataFile::DataFile(Env& env, std::string file_name)
    : name(std::move(file_name)), reader(env.OpenForRead(name)) {}

void ReadRecords(DataFile& file, RecordTable& table, RecordRule rule) {
  std::string_view line, id, sysname;
  while (file.reader.ReadLine(&line)) {
    if (!rule(line, &id, &sysname)) continue;
    if (!table.Append(id, sysname)) {
      throw CheckError("More than " + std::to_string(TableCapacity) +
                       " records in " + file.name);
    }
  }
}

}  // namespace velkaro
