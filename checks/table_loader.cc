#include "checks/table_loader.h"

#include "checks/errors.h"
#include "checks/text_encoding.h"

namespace velkaro {

DataFile::DataFile(Env& env, std::string file_name)
    : name(std::move(file_name)), reader(OpenTextFile(env, name), name) {}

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
