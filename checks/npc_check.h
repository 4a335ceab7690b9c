// The NPC check: NPC ids and system names of the script data against the
// client's NPC file, as kNpcCheck (checks/check_description.h) describes it.
//
// RunNpcCheck loads the caller's npcdata (every line of the script file)
// and npcgrp (ids and names both), and only then appends:
//   list4: npcdata ids that npcgrp lacks,
//   list5: npcgrp ids that npcdata lacks,
//   list6: npcdata records whose sysname differs from npcgrp's,
// in slot order, list4 before list5 before list6. Errors as for any check
// (checks/check_run.h). It touches no item table.
#ifndef VELKARO_CHECKS_NPC_CHECK_H_
#define VELKARO_CHECKS_NPC_CHECK_H_

#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"

namespace velkaro {

void RunNpcCheck(Env& env, CheckTables& tables, ResultList& list4,
                 ResultList& list5, ResultList& list6,
                 CheckProgress* progress = nullptr);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_NPC_CHECK_H_
