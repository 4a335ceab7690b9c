// Finding the warnings of the folder at the table limits, against the check
// that reads the same files, and against reading their lines alone. Each
// reports the fastest of its repetitions as "_min"
// (--benchmark_report_aggregates_only=true shows only the aggregates).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_data.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/item_check.h"
#include "checks/line_reader.h"
#include "checks/npc_check.h"
#include "checks/warnings.h"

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

class CountingList final : public ResultList {
 public:
  void append(const Finding& finding) override {
    ++lines;
    benchmark::DoNotOptimize(finding.text.data());
  }
  long lines = 0;
};

// Warnings a run, for the report: a lint that silently found nothing would
// look fast.
template <std::vector<Warning> (*lint)(Env&)>
void Lint(benchmark::State& state) {
  size_t warnings = 0;
  for (auto _ : state) warnings += lint(DataEnv()).size();
  state.counters["warnings"] =
      static_cast<double>(warnings) / static_cast<double>(state.iterations());
}

using Check = void (*)(Env&, CheckTables&, ResultList&, ResultList&,
                       ResultList&, CheckProgress*);

template <Check check>
void WholeCheck(benchmark::State& state) {
  CountingList a, b, c;
  CheckTables tables;
  for (auto _ : state) check(DataEnv(), tables, a, b, c, nullptr);
  state.counters["findings"] = static_cast<double>(a.lines + b.lines + c.lines) /
                               static_cast<double>(state.iterations());
}

template <size_t N>
void ReadLines(benchmark::State& state, const char* const (&files)[N]) {
  for (auto _ : state) {
    std::string_view line;
    for (const char* name : files) {
      LineReader reader(DataEnv().OpenForRead(name));
      while (reader.ReadLine(&line)) benchmark::DoNotOptimize(line.data());
      reader.Close();
    }
  }
}

void BM_ReadItemLines(benchmark::State& state) { ReadLines(state, kItemFiles); }
void BM_ReadNpcLines(benchmark::State& state) { ReadLines(state, kNpcFiles); }

#define VELKARO_BENCH(fn)                \
  BENCHMARK(fn)                          \
      ->Repetitions(kRepetitions)        \
      ->ComputeStatistics("min", Fastest) \
      ->Unit(benchmark::kMillisecond)

VELKARO_BENCH(BM_ReadItemLines);
VELKARO_BENCH(Lint<LintItemFiles>)->Name("BM_LintItemFiles");
VELKARO_BENCH(WholeCheck<RunItemCheck>)->Name("BM_ItemCheck");
VELKARO_BENCH(BM_ReadNpcLines);
VELKARO_BENCH(Lint<LintNpcFiles>)->Name("BM_LintNpcFiles");
VELKARO_BENCH(WholeCheck<RunNpcCheck>)->Name("BM_NpcCheck");

}  // namespace
}  // namespace velkaro

BENCHMARK_MAIN();
