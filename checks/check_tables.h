// The five record tables that the two checks fill and query, owned by
// whoever runs the checks (a window, velkaro-check, a test) and passed to
// RunItemCheck and RunNpcCheck. Each check empties the tables it loads, so
// one CheckTables serves any number of runs, of one folder or of several.
#ifndef VELKARO_CHECKS_CHECK_TABLES_H_
#define VELKARO_CHECKS_CHECK_TABLES_H_

#include "checks/record_tables.h"

namespace velkaro {

// The slots of each table unless the caller asks for more.
inline constexpr int kDefaultMaxRecords = 10000;

struct CheckTables {
  // Every table gets `max_records` slots (at least 1).
  explicit CheckTables(int max_records = kDefaultMaxRecords)
      : itemdata(max_records),
        itemname(max_records),
        itemgrp(max_records),
        npcdata(max_records),
        npcgrp(max_records) {}

  RecordTable itemdata;  // Script\Itemdata.txt: id, sysname
  RecordTable itemname;  // client\Itemname-e.txt: id
  RecordTable itemgrp;   // client\armorgrp.txt, weapongrp, etcitemgrp
  RecordTable npcdata;   // Script\npcdata.txt
  RecordTable npcgrp;    // client\npcgrp.txt
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_TABLES_H_
