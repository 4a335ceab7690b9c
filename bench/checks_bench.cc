// The checks at the limits of their tables: the whole item and NPC checks,
// reading and splitting the same files alone, and the checks as full scans
// over every slot would run them. Each reports the fastest of its
// repetitions as "_min" (--benchmark_report_aggregates_only=true shows only
// the aggregates).

#include "bench/bench_fixture.h"
#include "checks/record_tables.h"
#include "tests/testing/table_scan.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using namespace bench;

void BM_ReadAndSplitItemFiles(benchmark::State& state) {
  ReadAndSplit(state, kItemFiles);
}
VELKARO_BENCH(BM_ReadAndSplitItemFiles);

void BM_ItemCheck(benchmark::State& state) { WholeCheck<RunItemCheck>(state); }
VELKARO_BENCH(BM_ItemCheck);

// The three lists as plain scans: every slot visited, every query a scan of
// all 10,000 slots. Loading is the same as in BM_ItemCheck.
void BM_ItemCheckLiteralScans(benchmark::State& state) {
  CountingList discard, l1, l2, l3;
  CheckTables tables;
  const RecordTable& itemdata = tables.itemdata();
  const RecordTable& itemname = tables.itemname();
  const RecordTable& itemgrp = tables.itemgrp();
  for (auto _ : state) {
    RunItemCheck(DataEnv(), tables, discard, discard, discard);
    for (int n = 1; n <= itemdata.capacity(); ++n) {
      if (!ScanHasId(itemname, itemdata.slot(n).id)) l1.Add(itemdata.slot(n).id);
    }
    for (int n = 1; n <= itemdata.capacity(); ++n) {
      if (!ScanHasId(itemdata, itemname.slot(n).id)) l2.Add(itemname.slot(n).id);
    }
    for (int n = 1; n <= itemdata.capacity(); ++n) {
      const unirec r = itemdata.slot(n);
      if (r.sysname != ScanLookupSysname(itemgrp, r.id)) l3.Add(r.id);
    }
  }
  CountFindings(state, l1, l2, l3);
}
BENCHMARK(BM_ItemCheckLiteralScans)
    ->Repetitions(3)
    ->Iterations(2)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

void BM_ReadAndSplitNpcFiles(benchmark::State& state) {
  ReadAndSplit(state, kNpcFiles);
}
VELKARO_BENCH(BM_ReadAndSplitNpcFiles);

void BM_NpcCheck(benchmark::State& state) { WholeCheck<RunNpcCheck>(state); }
VELKARO_BENCH(BM_NpcCheck);

}  // namespace
}  // namespace velkaro

BENCHMARK_MAIN();
