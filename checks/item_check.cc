/*
 * Runs the item check by handing the kItemCheck description, three item tables and the shared read
 * buffer to the generic check runner.
 */
#include "checks/item_check.h"

#include "checks/check_run.h"

namespace velkaro {

void RunItemCheck(Env& env, CheckTables& tables, ResultList& list1,
                  ResultList& list2, ResultList& list3,
                  CheckProgress* progress) {
  // The 1 matches list1's number, as the NPC check passes 4 for list4.
  RunDescribedCheck(kItemCheck, 1, env,
                    {tables.itemdata, tables.itemname, tables.itemgrp},
                    tables.read_buffer, list1, list2, list3, progress);
}

}  // namespace velkaro
