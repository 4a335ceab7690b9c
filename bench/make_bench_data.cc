// make_bench_data FOLDER: writes the data folder at the table limits that the
// benchmarks use into FOLDER, for timing whole velkaro-check processes.

#include <cstdio>
#include <exception>

#include "bench/bench_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_bench_data FOLDER\n");
    return 2;
  }
  try {
    velkaro::bench::WriteLimitData(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_data: %s\n", e.what());
    return 1;
  }
  return 0;
}
