/*
 * Runs the NPC check by handing kNpcCheck, the NPC tables and the shared read buffer to the
 * generic check runner.
 */
#include "checks/npc_check.h"

#include "checks/check_run.h"

namespace velkaro {

void RunNpcCheck(Env& env, CheckTables& tables, ResultList& list4,
                 ResultList& list5, ResultList& list6,
                 CheckProgress* progress) {
  // npcgrp fills two of the three table places, because one client file supplies both the NPC ids
  // and the names.
  RunDescribedCheck(kNpcCheck, 4, env,
                    {tables.npcdata, tables.npcgrp, tables.npcgrp},
                    tables.read_buffer, list4, list5, list6, progress);
}

}  // namespace velkaro
