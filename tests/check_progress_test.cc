#include "checks/check_progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::TempFolder;

// Records every report; asks to stop once `cancel_after` reads were reported
// (never when negative).
class RecordingProgress final : public CheckProgress {
 public:
  explicit RecordingProgress(int cancel_after = -1) : cancel_after_(cancel_after) {}
  void BytesRead(uint64_t done, uint64_t total) override {
    reports.emplace_back(done, total);
  }
  bool Cancelled() override {
    ++polls;
    return cancel_after_ >= 0 && static_cast<int>(reports.size()) >= cancel_after_;
  }
  std::vector<std::pair<uint64_t, uint64_t>> reports;
  int polls = 0;

 private:
  int cancel_after_;
};

using Check = void (*)(Env&, CheckTables&, ResultList&, ResultList&,
                       ResultList&, CheckProgress*);

struct CheckCase {
  const char* what;
  Check check;
  uint64_t bytes;  // of the check's files in the six-list folder
};

std::vector<CheckCase> Cases(const TempFolder& dir) {
  auto size = [&](const char* name) {
    return static_cast<uint64_t>(testing::ReadAll(*NewDiskEnv(dir.path()), name).size());
  };
  return {{"items", RunItemCheck,
           size("client\\armorgrp.txt") + size("client\\weapongrp.txt") +
               size("client\\etcitemgrp.txt") + size("Script\\Itemdata.txt") +
               size("client\\Itemname-e.txt")},
          {"NPCs", RunNpcCheck,
           size("Script\\npcdata.txt") + size("client\\npcgrp.txt")}};
}

// The six-list folder, both checks' files in it.
class CheckProgressTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteSixListsFolder(dir_); }

  TempFolder dir_;
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
};

// Every read is reported with the bytes so far, out of the sizes of all the
// check's files, and the count reaches the total at the end; the run's
// lists are those of a run without progress.
TEST_F(CheckProgressTest, ReportsEveryReadOutOfTheWholeSize) {
  for (const CheckCase& c : Cases(dir_)) {
    SCOPED_TRACE(c.what);
    CheckTables tables;
    LineList plain[3], watched[3];
    c.check(*env_, tables, plain[0], plain[1], plain[2], nullptr);
    RecordingProgress progress;
    c.check(*env_, tables, watched[0], watched[1], watched[2], &progress);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(watched[i].lines, plain[i].lines);

    ASSERT_FALSE(progress.reports.empty());
    uint64_t last = 0;
    for (const auto& [done, total] : progress.reports) {
      EXPECT_EQ(total, c.bytes);
      EXPECT_GE(done, last);
      last = done;
    }
    EXPECT_EQ(last, c.bytes);
    EXPECT_EQ(progress.polls, static_cast<int>(progress.reports.size()));
  }
}

// A cancel, before the first read or between any two, ends the check with
// CheckCancelled and no line in any list.
TEST_F(CheckProgressTest, ACancelledCheckAppendsNothing) {
  for (const CheckCase& c : Cases(dir_)) {
    SCOPED_TRACE(c.what);
    CheckTables tables;
    RecordingProgress counting;
    LineList unused;
    c.check(*env_, tables, unused, unused, unused, &counting);
    const int reads = static_cast<int>(counting.reports.size());
    for (int after = 0; after < reads; ++after) {
      RecordingProgress progress(after);
      LineList a, b, d;
      EXPECT_THROW(c.check(*env_, tables, a, b, d, &progress), CheckCancelled)
          << "after " << after << " reads";
      EXPECT_EQ(static_cast<int>(progress.reports.size()), after);
      EXPECT_TRUE(a.lines.empty() && b.lines.empty() && d.lines.empty());
    }
  }
}

}  // namespace
}  // namespace velkaro
