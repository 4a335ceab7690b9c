// What the in-process benchmarks share: the data folder at the limits as an
// Env, its files, a result list that only counts, the whole checks, and the
// reading of the files alone. Each benchmark reports the fastest of its
// repetitions as "_min".
#ifndef VELKARO_BENCH_BENCH_FIXTURE_H_
#define VELKARO_BENCH_BENCH_FIXTURE_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_data.h"
#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/line_reader.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro::bench {

// The fastest repetition: on a shared machine the others measure the
// neighbours as much as the code.
inline double Fastest(const std::vector<double>& v) {
  return *std::min_element(v.begin(), v.end());
}
inline constexpr int kRepetitions = 10;

inline Env& DataEnv() {
  static std::unique_ptr<Env> env = NewDiskEnv(LimitDataFolder());
  return *env;
}

// The files of each built-in check, as its description names them.
inline std::vector<std::string> FilesOf(const CheckDescription& check) {
  std::vector<std::string> files;
  ForEachFileOf(check, [&](std::string_view f) { files.emplace_back(f); });
  return files;
}
inline const std::vector<std::string> kItemFiles = FilesOf(kItemCheck);
inline const std::vector<std::string> kNpcFiles = FilesOf(kNpcCheck);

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
inline void CountFindings(benchmark::State& state, const CountingList& a,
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

// The files read and split into lines, and nothing more.
inline void ReadAndSplit(benchmark::State& state, const std::vector<std::string>& files) {
  int64_t bytes = 0;
  for (auto _ : state) {
    std::string_view line;
    for (const std::string& name : files) {
      LineReader reader(DataEnv().OpenForRead(name));
      while (reader.ReadLine(&line)) bytes += static_cast<int64_t>(line.size());
      reader.Close();
    }
  }
  state.SetBytesProcessed(bytes);
}

}  // namespace velkaro::bench

// A benchmark with the repetitions and statistics above, in milliseconds.
#define VELKARO_BENCH(fn)                                   \
  BENCHMARK(fn)                                             \
      ->Repetitions(::velkaro::bench::kRepetitions)         \
      ->ComputeStatistics("min", ::velkaro::bench::Fastest) \
      ->Unit(benchmark::kMillisecond)

#endif  // VELKARO_BENCH_BENCH_FIXTURE_H_
