// The two built-in checks run straight into five tables, beneath the runner
// (checks/check_runner.h): for tests and benchmarks that look at one check's
// loading and comparing, at which table it fills and which it leaves alone.
#ifndef VELKARO_TESTS_TESTING_BUILT_IN_CHECKS_H_
#define VELKARO_TESTS_TESTING_BUILT_IN_CHECKS_H_

#include <memory_resource>

#include "checks/arena.h"
#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/check_run.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/line_reader.h"
#include "checks/record_tables.h"

namespace velkaro {

// The item check's three tables and the NPC check's two, in one arena.
struct CheckTables {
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
  RecordTable itemdata;  // the item check's script records
  RecordTable itemname;  // its client ids
  RecordTable itemgrp;   // its client names, from three files
  RecordTable npcdata;   // the NPC check's script records
  RecordTable npcgrp;    // its client ids and names
  ReadBuffer read_buffer;
};

// Lists 1 to 3.
inline void RunItemCheck(Env& env, CheckTables& tables, ResultList& list1,
                         ResultList& list2, ResultList& list3,
                         CheckProgress* progress = nullptr) {
  RunDescribedCheck(kItemCheck, 1, env,
                    {tables.itemdata, tables.itemname, tables.itemgrp},
                    tables.read_buffer, list1, list2, list3, progress);
}

// Lists 4 to 6.
inline void RunNpcCheck(Env& env, CheckTables& tables, ResultList& list4,
                        ResultList& list5, ResultList& list6,
                        CheckProgress* progress = nullptr) {
  RunDescribedCheck(kNpcCheck, 4, env,
                    {tables.npcdata, tables.npcgrp, tables.npcgrp},
                    tables.read_buffer, list4, list5, list6, progress);
}

}  // namespace velkaro

#endif  // VELKARO_TESTS_TESTING_BUILT_IN_CHECKS_H_
