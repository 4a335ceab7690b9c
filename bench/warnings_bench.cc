// Finding the warnings of the folder at the table limits, against the check
// that reads the same files, and against reading their lines alone. Each
// reports the fastest of its repetitions as "_min"
// (--benchmark_report_aggregates_only=true shows only the aggregates).

#include <vector>

#include "bench/bench_fixture.h"
#include "checks/warnings.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using namespace bench;

// Warnings a run, for the report: a lint that silently found nothing would
// look fast.
template <std::vector<Warning> (*lint)(Env&)>
void Lint(benchmark::State& state) {
  size_t warnings = 0;
  for (auto _ : state) warnings += lint(DataEnv()).size();
  state.counters["warnings"] =
      static_cast<double>(warnings) / static_cast<double>(state.iterations());
}

void BM_ReadItemLines(benchmark::State& state) { ReadAndSplit(state, kItemFiles); }
void BM_ReadNpcLines(benchmark::State& state) { ReadAndSplit(state, kNpcFiles); }

VELKARO_BENCH(BM_ReadItemLines);
VELKARO_BENCH(Lint<LintItemFiles>)->Name("BM_LintItemFiles");
VELKARO_BENCH(WholeCheck<RunItemCheck>)->Name("BM_ItemCheck");
VELKARO_BENCH(BM_ReadNpcLines);
VELKARO_BENCH(Lint<LintNpcFiles>)->Name("BM_LintNpcFiles");
VELKARO_BENCH(WholeCheck<RunNpcCheck>)->Name("BM_NpcCheck");

}  // namespace
}  // namespace velkaro

BENCHMARK_MAIN();
