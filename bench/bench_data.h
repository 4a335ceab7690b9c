// A generated data folder at the limits of the tables, for benchmarks:
// 10,000 records in every table (or as many as asked for), lines of 300 to
// 1,500 bytes in the shape of real data, and some findings in each of the
// six lists.
#ifndef VELKARO_BENCH_BENCH_DATA_H_
#define VELKARO_BENCH_BENCH_DATA_H_

#include <string>

namespace velkaro::bench {

// Writes the folder's Script and client subfolders into `folder`, which may
// exist. Throws std::runtime_error when a file cannot be written.
void WriteLimitData(const std::string& folder, int records = 10000);

// Makes (once per process) and returns the folder's path; it is removed
// when the process ends.
const std::string& LimitDataFolder();

}  // namespace velkaro::bench

#endif  // VELKARO_BENCH_BENCH_DATA_H_
