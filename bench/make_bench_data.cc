// make_bench_data FOLDER [RECORDS]: writes the data folder at the table
// limits that the benchmarks use into FOLDER, for timing whole velkaro-check
// processes; with RECORDS, that many records in each table instead of
// 10,000 (to be checked with --max-records RECORDS).

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "bench/bench_data.h"

int main(int argc, char** argv) {
  const int records = argc == 3 ? std::atoi(argv[2]) : 10000;
  // An option is no folder: "--help" prints the usage rather than
  // filling a folder of that name.
  if (argc < 2 || argc > 3 || records < 1 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: make_bench_data FOLDER [RECORDS]\n");
    return 2;
  }
  try {
    velkaro::bench::WriteLimitData(argv[1], records);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
