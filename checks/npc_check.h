// The NPC check: NPC ids and system names of "Script\npcdata.txt" against
// "client\npcgrp.txt".
//
// RunNpcCheck loads npcdata (every line) and npcgrp, and only then appends:
//   list4: npcdata ids that npcgrp lacks,
//   list5: npcgrp ids that npcdata lacks,
//   list6: npcdata records whose sysname differs from npcgrp's,
// in slot order, list4 before list5 before list6. Errors as for the item
// check. It touches no item table.
#ifndef VELKARO_CHECKS_NPC_CHECK_H_
#define VELKARO_CHECKS_NPC_CHECK_H_

#include "checks/env.h"
#include "checks/finding.h"

namespace velkaro {

void RunNpcCheck(ResultList& list4, ResultList& list5, ResultList& list6,
                 Env& env = *Env::Default());

}  // namespace velkaro

#endif  // VELKARO_CHECKS_NPC_CHECK_H_
