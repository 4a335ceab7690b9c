// The two built-in checks run straight into five tables, beneath the runner
// (checks/check_runner.h): for tests and benchmarks that look at one check's
// loading and comparing, at which table it fills and which it leaves alone.
#ifndef VELKARO_TESTS_TESTING_BUILT_IN_CHECKS_H_
#define VELKARO_TESTS_TESTING_BUILT_IN_CHECKS_H_

#include <memory_resource>

#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/check_run.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/record_tables.h"

namespace velkaro {

// The item check's tables and the NPC check's, each a set as the runner
// keeps one per check, with the five tables by their names.
struct CheckTables {
  explicit CheckTables(int max_records = kDefaultMaxRecords,
                       std::pmr::memory_resource* blocks = nullptr)
      : item(max_records, blocks), npc(max_records, blocks) {}

  RecordTable& itemdata() { return item.script; }
  RecordTable& itemname() { return item.client_ids; }
  RecordTable& itemgrp() { return item.client_names; }  // from three files
  RecordTable& npcdata() { return npc.script; }
  RecordTable& npcgrp() { return npc.client_ids; }  // its ids and names

  OneCheckTables item;
  OneCheckTables npc;
};

// Lists 1 to 3.
inline void RunItemCheck(Env& env, CheckTables& tables, ResultList& list1,
                         ResultList& list2, ResultList& list3,
                         CheckProgress* progress = nullptr) {
  RunDescribedCheck(kItemCheck, 1, env, tables.item, list1, list2, list3,
                    progress);
}

// Lists 4 to 6.
inline void RunNpcCheck(Env& env, CheckTables& tables, ResultList& list4,
                        ResultList& list5, ResultList& list6,
                        CheckProgress* progress = nullptr) {
  RunDescribedCheck(kNpcCheck, 4, env, tables.npc, list4, list5, list6,
                    progress);
}

}  // namespace velkaro

#endif  // VELKARO_TESTS_TESTING_BUILT_IN_CHECKS_H_
