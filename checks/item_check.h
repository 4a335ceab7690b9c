// The item check: item ids and system names of the script data against the
// client's files.
//
// RunItemCheck opens its five files, then loads the caller's itemgrp from
// "client\armorgrp.txt", "client\weapongrp.txt" and "client\etcitemgrp.txt"
// (slots running on across the three), itemdata from "Script\Itemdata.txt"
// (its "item_begin" lines) and itemname from "client\Itemname-e.txt", and
// only then appends its findings:
//   list1: itemdata ids that itemname lacks,
//   list2: itemname ids that itemdata lacks,
//   list3: itemdata records whose sysname differs from the client's,
// each list in slot order, list1 wholly before list2 before list3. Any error
// (IoError, CheckError) ends the run; since every file is read and closed
// before the first finding, an error leaves the lists untouched, unless a
// list itself refuses a line.
#ifndef VELKARO_CHECKS_ITEM_CHECK_H_
#define VELKARO_CHECKS_ITEM_CHECK_H_

#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"

namespace velkaro {

void RunItemCheck(Env& env, CheckTables& tables, ResultList& list1,
                  ResultList& list2, ResultList& list3,
                  CheckProgress* progress = nullptr);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ITEM_CHECK_H_
