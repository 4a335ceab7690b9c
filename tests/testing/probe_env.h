// An Env whose every answer is its own, to tell whether a wrapping Env
// passes each query to the Env it wraps.
//
// Env's queries are all pure, so ProbeEnv must answer each of them: a query
// added to Env stops this file from building until it answers it here, and
// ExpectAnswersAsBase below must then ask it too.
#ifndef VELKARO_TESTS_TESTING_PROBE_ENV_H_
#define VELKARO_TESTS_TESTING_PROBE_ENV_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "checks/env.h"

namespace velkaro::testing {

class ProbeEnv final : public Env {
 public:
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override;
  std::string DiskPath(const std::string& name) override { return "probe/" + name; }
  std::optional<MissingPart> FindMissingPart(const std::string& name) override {
    return MissingPart{name, "probe", true, true};
  }
  // Long since modified, so that a settling Env opens at once.
  std::optional<FileStamp> StampOf(const std::string& name) override {
    return FileStamp{name.size() + 3, 42};
  }
  int64_t Now() override { return kNow; }
  void SleepFor(int64_t nanoseconds) override { slept += nanoseconds; }

  static constexpr int64_t kNow = 4'000'000'000'000'000'000;  // in 2096
  int64_t slept = 0;
};

// Expects `wrapper`, made over `probe`, to answer every query as `probe`
// does: the same bytes and size from a file, the same paths, parts, stamps
// and time, and its waits passed on.
void ExpectAnswersAsBase(Env& wrapper, ProbeEnv& probe);

}  // namespace velkaro::testing

#endif  // VELKARO_TESTS_TESTING_PROBE_ENV_H_
