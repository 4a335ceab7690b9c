// Files that another program writes while a check reads them, on a clock of
// the test's own: waits pass at once, and the "writer" changes the files as
// the clock reaches its times.

#include "checks/file_settle.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_tables.h"
#include "checks/errors.h"
#include "tests/testing/changing_files_env.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::kMs;
constexpr int64_t kStart = 1'700'000'000'000 * kMs;  // some day in 2023

const char kScript[] = "Script\\npcdata.txt";
const char kClient[] = "client\\npcgrp.txt";

std::string ScriptRecord(int i) {
  return "npc_begin\tw\t" + std::to_string(100 + i) + "\t[n" + std::to_string(i) +
         "]\tnpc_end\n";
}

class FileSettleTest : public ::testing::Test {
 protected:
  // The NPC check's lines through a SettlingEnv, as velkaro-check runs it.
  std::vector<std::string> Check() {
    SettlingEnv files(env_);
    LineList list4, list5, list6;
    ReadSettled(
        files, [&] { RunNpcCheck(files, tables_, list4, list5, list6); },
        [&] { list4.lines.clear(), list5.lines.clear(), list6.lines.clear(); });
    std::vector<std::string> lines = list4.lines;
    lines.insert(lines.end(), list5.lines.begin(), list5.lines.end());
    lines.insert(lines.end(), list6.lines.begin(), list6.lines.end());
    return lines;
  }

  testing::ChangingFilesEnv env_{kStart};
  CheckTables tables_;
};

// Files saved long ago cost a look before and after each, and no wait.
TEST_F(FileSettleTest, FilesLeftAloneAreReadAtOnce) {
  env_.Write(kScript, ScriptRecord(1));
  env_.Write(kClient, "a\tnpc_id=101\tnpc_name=[n1]\t\n");
  env_.SetModified(kScript, kStart - 60'000 * kMs);
  env_.SetModified(kClient, kStart - 500 * kMs);
  EXPECT_EQ(Check(), std::vector<std::string>{});
  EXPECT_EQ(env_.slept, 0);
  EXPECT_EQ(env_.looks, 4);
}

// A record every 20 ms into a file cut to nothing: the check waits until the
// writer has been done for half a second and lists the whole file's
// findings, never a part's.
TEST_F(FileSettleTest, AFileWrittenInStepsIsReadWhenDone) {
  env_.Write(kScript, "");
  env_.Write(kClient, "a\tnpc_id=101\tnpc_name=[n1]\t\n");
  env_.SetModified(kClient, kStart - 60'000 * kMs);
  int written = 0;
  env_.writer = [&](int64_t now) {
    while (written < 60 && now >= kStart + (written + 1) * 20 * kMs) {
      ++written;
      env_.Append(kScript, ScriptRecord(written), kStart + written * 20 * kMs);
    }
  };
  const std::vector<std::string> lines = Check();
  EXPECT_EQ(written, 60);
  // 102 to 160 are missing on the client and have no client name.
  EXPECT_EQ(lines.size(), 2u * 59);
  EXPECT_GE(env_.Now(), kStart + 1200 * kMs + 500 * kMs);
  EXPECT_LT(env_.Now(), kStart + 1200 * kMs + 600 * kMs);  // and the reads
}

// Written again and again in 4 KB pieces: never left alone, so the check
// stops after its bound with the file's name.
TEST_F(FileSettleTest, AFileThatKeepsChangingStopsTheCheck) {
  env_.Write(kScript, ScriptRecord(1));
  env_.SetModified(kScript, kStart - 60'000 * kMs);
  std::string whole;
  for (int i = 0; i < 300; ++i) whole += "a\tnpc_id=" + std::to_string(i) + "\tnpc_name=[x]\t\n";
  int64_t next = kStart;
  env_.writer = [&](int64_t now) {
    for (; next <= now; next += 5 * kMs) {
      const size_t piece = static_cast<size_t>((next - kStart) / (5 * kMs)) %
                           (whole.size() / 4096 + 1);
      if (piece == 0) env_.Write(kClient, "");
      env_.Append(kClient, whole.substr(piece * 4096, 4096));
    }
  };
  env_.Write(kClient, "");
  try {
    Check();
    FAIL() << "a file that never settles was checked";
  } catch (const FileChangedError& e) {
    EXPECT_EQ(e.file(), kClient);
    EXPECT_STREQ(e.what(), "client\\npcgrp.txt changed while it was read; check again");
  }
  EXPECT_GE(env_.Now(), kStart + 3000 * kMs);
  EXPECT_LT(env_.Now(), kStart + 3100 * kMs);
}

// A file the check had read is written again before the check is done: the
// reads start over once it has settled, and the lists are the new file's.
TEST_F(FileSettleTest, AFileChangedAfterItsReadIsReadAgain) {
  env_.Write(kScript, ScriptRecord(1));
  env_.Write(kClient, "a\tnpc_id=101\tnpc_name=[n1]\t\n");
  env_.SetModified(kScript, kStart - 60'000 * kMs);
  env_.SetModified(kClient, kStart - 60'000 * kMs);
  bool rewritten = false;
  env_.writer = [&](int64_t now) {
    if (!rewritten && now >= kStart + 3 * kMs) {  // while the client is read
      env_.Write(kScript, ScriptRecord(1) + ScriptRecord(2));
      rewritten = true;
    }
  };
  EXPECT_EQ(Check(), (std::vector<std::string>{
                         "Npc id= 102 " + testing::Cp1251("отсутсвует в client\\npcgrp.txt"),
                         "Sysname Mithmatch!!!npcdata.id= 102, npcdata.sysname=n2, "
                         "client Sysname="}));
  EXPECT_TRUE(rewritten);
  EXPECT_GE(env_.slept, 490 * kMs);
}

// A file dated in the future (a clock ahead on the machine that wrote it)
// is read once it has stayed the same for the settle time, not at its date.
TEST_F(FileSettleTest, AFileDatedInTheFutureIsReadOnceItStaysTheSame) {
  env_.Write(kScript, ScriptRecord(1));
  env_.Write(kClient, "a\tnpc_id=101\tnpc_name=[n1]\t\n");
  env_.SetModified(kScript, kStart + 3'600'000 * kMs);
  env_.SetModified(kClient, kStart - 60'000 * kMs);
  EXPECT_EQ(Check(), std::vector<std::string>{});
  EXPECT_EQ(env_.slept, 500 * kMs);
}

// Errors other than a change pass at once, without waiting or reading again.
TEST_F(FileSettleTest, OtherErrorsPassAtOnce) {
  env_.Write(kScript, ScriptRecord(1));
  int reads = 0;
  SettlingEnv files(env_);
  EXPECT_THROW(ReadSettled(
                   files,
                   [&] {
                     ++reads;
                     files.OpenForRead(kClient);
                   },
                   [] {}),
               IoError);
  EXPECT_EQ(reads, 1);
}

}  // namespace
}  // namespace velkaro
