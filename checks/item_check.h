// The item check: item ids and system names of the script data against the
// client's files, as kItemCheck (checks/check_description.h) describes it.
//
// RunItemCheck loads the caller's itemgrp from the client name files (slots
// running on across them), itemdata from the script file (its item_begin
// lines) and itemname from the client id file, and only then appends its
// findings:
//   list1: itemdata ids that itemname lacks,
//   list2: itemname ids that itemdata lacks,
//   list3: itemdata records whose sysname differs from the client's,
// each list in slot order, list1 wholly before list2 before list3. Errors
// as for any check (checks/check_run.h).
#ifndef VELKARO_CHECKS_ITEM_CHECK_H_
#define VELKARO_CHECKS_ITEM_CHECK_H_

#include "checks/check_description.h"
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
