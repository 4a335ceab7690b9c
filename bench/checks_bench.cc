// The checks at the limits of their tables: the whole item and NPC checks,
// reading and splitting the same files alone, and the checks as full scans
// over every slot would run them. Each reports the fastest of its
// repetitions as "_min" (--benchmark_report_aggregates_only=true shows only
// the aggregates).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "checks/env.h"
#include "checks/item_check.h"
#include "checks/line_reader.h"
#include "checks/npc_check.h"
#include "checks/record_tables.h"
#include "tests/testing/table_scan.h"

namespace velkaro {
namespace {

// The fastest repetition: on a shared machine the others measure the
// neighbours as much as the code.
double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
constexpr int kRepetitions = 10;

Env& DataEnv() {
  static std::unique_ptr<Env> env = NewDiskEnv(bench::LimitDataFolder());
  return *env;
}

const char* const kItemFiles[] = {
    "client\\armorgrp.txt", "client\\weapongrp.txt", "client\\etcitemgrp.txt",
    "Script\\Itemdata.txt", "client\\Itemname-e.txt"};
const char* const kNpcFiles[] = {"Script\\npcdata.txt", "client\\npcgrp.txt"};

// A result list that keeps only the count, so the lists' own memory does not
// blur the figures.
class CountingList final : public ResultList {
 public:
  void append(const Finding& finding) override { Add(finding.text); }
  void Add(std::string_view line) {
    ++lines;
    benchmark::DoNotOptimize(line.data());
  }
  long lines = 0;
};

// Findings a run, for the report: a check that silently found nothing
// would look fast.
void CountFindings(benchmark::State& state, const CountingList& a,
                   const CountingList& b, const CountingList& c) {
  state.counters["findings"] = static_cast<double>(a.lines + b.lines + c.lines) /
                               static_cast<double>(state.iterations());
}

using Check = void (*)(Env&, CheckTables&, ResultList&, ResultList&,
                       ResultList&, CheckProgress*);

template <Check check>
void WholeCheck(benchmark::State& state) {
  CountingList a, b, c;
  CheckTables tables;
  for (auto _ : state) check(DataEnv(), tables, a, b, c, nullptr);
  CountFindings(state, a, b, c);
}

template <size_t N>
void ReadAndSplit(benchmark::State& state, const char* const (&files)[N]) {
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string_view line;
    for (const char* name : files) {
      LineReader reader(DataEnv().OpenForRead(name));
      while (reader.ReadLine(&line)) bytes += static_cast<int64_t>(line.size());
      reader.Close();
    }
  }
  state.SetBytesProcessed(bytes);
}

void BM_ReadAndSplitItemFiles(benchmark::State& state) {
  ReadAndSplit(state, kItemFiles);
}
BENCHMARK(BM_ReadAndSplitItemFiles)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

void BM_ItemCheck(benchmark::State& state) { WholeCheck<RunItemCheck>(state); }
BENCHMARK(BM_ItemCheck)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

// The three lists as plain scans: every slot visited, every query a scan of
// all 10,000 slots. Loading is the same as in BM_ItemCheck.
void BM_ItemCheckLiteralScans(benchmark::State& state) {
  CountingList discard, l1, l2, l3;
  CheckTables tables;
  const RecordTable& itemdata = tables.itemdata;
  const RecordTable& itemname = tables.itemname;
  const RecordTable& itemgrp = tables.itemgrp;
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
BENCHMARK(BM_ReadAndSplitNpcFiles)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

void BM_NpcCheck(benchmark::State& state) { WholeCheck<RunNpcCheck>(state); }
BENCHMARK(BM_NpcCheck)
    ->Repetitions(kRepetitions)
    ->ComputeStatistics("min", Fastest)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velkaro

BENCHMARK_MAIN();
