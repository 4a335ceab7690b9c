// velkaro-check on data files that another program is writing: a file
// saved a moment ago is read once it has been left alone, one that keeps
// changing stops the check, and a velkaro.toml changed after it was read is
// an error of the file. Real time passes here (about four seconds); the
// rules themselves are tested on a clock of their own in
// file_settle_test.cc.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::TempFolder;

#ifndef _WIN32
TEST(CliSettleTest, AFileBeingWrittenIsWaitedForOrStopsTheCheck) {
  TempFolder dir;
  std::string client;
  for (int i = 1; i <= 500; ++i) {
    client += "a\tnpc_id=" + std::to_string(i) + "\tnpc_name=[n" + std::to_string(i) + "]\t\n";
  }
  dir.Write("Script/npcdata.txt", "npc_begin\tw\t7\t[n7]\tnpc_end\nnpc_begin\tw\t9999\t[x]\tnpc_end\n");
  dir.Write("client/npcgrp.txt", client);
  const std::vector<std::string> args = {"--format", "tsv", "npcs", dir.path()};
  const testing::ProgramResult before = testing::RunProgram(VELKARO_CHECK_BIN, args);
  ASSERT_EQ(before.status, 1) << before.err;

  // Saved just now: the same lists, once it has been left alone.
  const std::filesystem::path path = testing::PathFromUtf8(dir.path() + "/client/npcgrp.txt");
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now());
  testing::ProgramResult r = testing::RunProgram(VELKARO_CHECK_BIN, args);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, before.out);

  // Cut and written again every 20 ms for as long as the check runs, so a
  // slow start on a busy machine cannot outlast the writer.
  std::atomic<bool> done{false};
  std::thread writer([&] {
    while (!done) {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << client.substr(0, client.size() / 2);
      out.flush();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      out << client.substr(client.size() / 2);
      out.close();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  r = testing::RunProgram(VELKARO_CHECK_BIN, args);
  done = true;
  writer.join();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velkaro-check: client\\npcgrp.txt changed while it was read; check again.\n");
}

// "checks" lists the checks velkaro.toml held when it was read, then looks
// at the file again as a run does: one changed meanwhile is an error of
// the file, with status 2. The listing is far larger than a pipe holds, so
// the program is still writing it when the test rewrites the file.
TEST(CliSettleTest, ChecksSaysWhenVelkaroTomlChangedAfterItWasListed) {
  TempFolder dir;
  testing::WriteSkillCheck(dir);
  std::string toml;
  for (int i = 0; i < 400; ++i) {
    toml += testing::Replaced(testing::kSkillCheckToml, "name = \"skills\"",
                              "name = \"skills_" + std::string(200, 'k') +
                                  std::to_string(i) + "\"");
  }
  dir.Write("velkaro.toml", toml);
  const std::vector<std::string> args = {"checks", dir.path()};
  const testing::ProgramResult before = testing::RunProgram(VELKARO_CHECK_BIN, args);
  ASSERT_EQ(before.status, 0) << before.err;
  ASSERT_GT(before.out.size(), size_t{256} << 10);  // a pipe holds 64 KiB
  for (bool change : {false, true}) {
    SCOPED_TRACE(change ? "changed" : "left alone");
    dir.Write("velkaro.toml", toml);
    const testing::ProgramResult r =
        testing::RunProgramHeldAtOutput(VELKARO_CHECK_BIN, args, ".", [&] {
          if (change) dir.Write("velkaro.toml", testing::kSkillCheckToml);
        });
    EXPECT_EQ(r.out, before.out);
    EXPECT_EQ(r.status, change ? 2 : 0);
    EXPECT_EQ(r.err, change ? "velkaro-check: " + dir.path() +
                                  "/velkaro.toml: changed while the checks ran; "
                                  "check again\n"
                            : "");
  }
}
#endif

}  // namespace
}  // namespace velkaro
