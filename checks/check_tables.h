// The five record tables that the two checks fill and query, and the buffer
// they read their files into, owned by
// whoever runs the checks (a window, velkaro-check, a test) and passed to
// RunItemCheck and RunNpcCheck. Each check empties the tables it loads, so
// one CheckTables serves any number of runs, of one folder or of several.
// The tables' memory comes from one arena and stays until the CheckTables
// goes, so it stays in one place: a CheckTables cannot be moved or copied.
#ifndef VELKARO_CHECKS_CHECK_TABLES_H_
#define VELKARO_CHECKS_CHECK_TABLES_H_

#include "checks/arena.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"

namespace velkaro {

// The slots of each table unless the caller asks for more.
inline constexpr int kDefaultMaxRecords = 10000;

struct CheckTables {
  // Every table gets `max_records` slots (at least 1). The memory comes
  // from the system's large pages, or from `blocks` where a test gives its
  // own (see Arena).
  explicit CheckTables(int max_records = kDefaultMaxRecords,
                       std::pmr::memory_resource* blocks = nullptr)
      : memory(blocks),
        itemdata(max_records, &memory),
        itemname(max_records, &memory),
        itemgrp(max_records, &memory),
        npcdata(max_records, &memory),
        npcgrp(max_records, &memory),
        read_buffer(&memory) {}
  CheckTables(const CheckTables&) = delete;
  CheckTables& operator=(const CheckTables&) = delete;

  Arena memory;  // first: made before the tables and gone after them

  RecordTable itemdata;  // the item check's script records: id, sysname
  RecordTable itemname;  // its client ids
  RecordTable itemgrp;   // its client names, from three files
  RecordTable npcdata;   // the NPC check's script records
  RecordTable npcgrp;    // its client ids and names
  ReadBuffer read_buffer;  // for one check at a time
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_TABLES_H_
