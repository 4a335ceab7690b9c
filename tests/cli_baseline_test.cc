// velkaro-check --baseline: baselines that hold warnings, and baselines that
// are hostile or broken, which must end in one error line and status 2,
// never in an abort, a hang or memory without end.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "cli/baseline.h"
#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"
#include "tests/testing/warnings_folder.h"

namespace velkaro {
namespace {

using testing::TempFolder;
using Json = nlohmann::json;

testing::ProgramResult RunCli(const std::vector<std::string>& args,
                              const std::string& cwd = ".") {
  return testing::RunProgram(VELKARO_CHECK_BIN, args, cwd);
}

class BaselineWarningsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteEveryWarningFolder(dir_);
    known_ = dir_.path() + "/known.json";
  }
  void Record(const std::vector<std::string>& args) {
    testing::ProgramResult r = RunCli(args, dir_.path());
    ASSERT_EQ(r.status, 1) << r.err;
    std::ofstream(known_, std::ios::binary) << r.out;
  }
  TempFolder dir_;
  std::string known_;
};

// A lint report as the baseline: the same warnings are known, wherever
// their lines moved; a new one is all that is shown, and only it counts.
TEST_F(BaselineWarningsTest, KnownWarningsAreLeftOut) {
  Record({"--format", "json", "lint", "."});
  testing::ProgramResult r = RunCli({"--baseline", known_, "lint", "."}, dir_.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const size_t all = testing::EveryWarningFolderWarnings().size();
  EXPECT_NE(r.out.find(std::to_string(all) +
                       " known warnings left out; 0 in the baseline no longer occur\n"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("known findings"), std::string::npos) << r.out;

  // Two lines in front move every record of the file (a duplicate id's
  // warning names the line of the first record); one of them warns.
  std::ifstream in(dir_.path() + "/client/npcgrp.txt", std::ios::binary);
  std::string npcgrp((std::istreambuf_iterator<char>(in)), {});
  dir_.Write("client/npcgrp.txt",
             "\nnpcgrp_begin\tnpc_id=0777\tnpc_name=[x]\tnpcgrp_end\n" + npcgrp);
  r = RunCli({"--baseline", known_, "--format", "json", "lint", "."}, dir_.path());
  EXPECT_EQ(r.status, 1) << r.err;
  const Json doc = Json::parse(r.out);
  ASSERT_EQ(doc["warnings"].size(), 1u) << r.out;
  EXPECT_EQ(doc["warnings"][0]["kind"], "odd-id");
  EXPECT_EQ(doc["warnings"][0]["line"], 2);
  EXPECT_EQ(doc["baseline"]["warnings_left_out"], all);
  EXPECT_EQ(doc["baseline"]["warnings_gone"], 0);
}

// A report of --warnings holds both; each is matched in its own kind. A
// warning that is mended is counted as gone, but only for files that were
// read: the NPC files' warnings are not judged by the item check.
TEST_F(BaselineWarningsTest, AReportWithWarningsBaselinesBoth) {
  Record({"--format", "json", "--warnings", "all", "."});
  testing::ProgramResult r =
      RunCli({"--baseline", known_, "--warnings", "--format", "tsv", "all", "."},
             dir_.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");

  int item_warnings = 0;
  for (const auto& w : testing::EveryWarningFolderWarnings()) {
    if (std::string(w.file).find("npc") == std::string::npos) ++item_warnings;
  }
  r = RunCli({"--baseline", known_, "--warnings", "--format", "json", "items", "."},
             dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;
  Json doc = Json::parse(r.out);
  EXPECT_EQ(doc["warnings"], Json::array());
  EXPECT_EQ(doc["baseline"]["warnings_left_out"], item_warnings);
  EXPECT_EQ(doc["baseline"]["warnings_gone"], 0);

  // Without --warnings the lists alone are judged, as before.
  r = RunCli({"--baseline", known_, "--format", "json", "all", "."}, dir_.path());
  doc = Json::parse(r.out);
  EXPECT_FALSE(doc["baseline"].contains("warnings_left_out"));

  // A baseline of lists alone knows no warning.
  Record({"--format", "json", "all", "."});
  r = RunCli({"--baseline", known_, "--warnings", "--format", "json", "all", "."},
             dir_.path());
  EXPECT_EQ(r.status, 0) << r.err;  // warnings do not change the status
  doc = Json::parse(r.out);
  EXPECT_EQ(doc["warnings"].size(), testing::EveryWarningFolderWarnings().size());
  EXPECT_EQ(doc["baseline"]["warnings_left_out"], 0);
}

// What the reader makes of reports, without a file: what is kept and what
// is refused.
TEST(BaselineReadTest, KeepsWhatMatchingNeedsAndRefusesTheRest) {
  struct Case {
    std::string json, error;  // no error: the report is read
  } cases[] = {
      {R"({"version": "1", "errors": [], "4": [{"text": "a", "line": 1e400}]})",
       "not a Velkaro json report: number overflow parsing '1e400'"},
      {R"({"version": "1", "errors": [], "x": [1e400]})",
       "not a Velkaro json report: number overflow parsing '1e400'"},
      {R"({"version": "1", "errors": [], "4": [{"text": "a", "more": {"b": [1, 2.5, null, true]}}]})", ""},
      {R"({"errors": [], "version": "1", "folder": "x", "9": 5})", ""},
      {"{\"version\": \"1\", \"errors\": [], \"x\": " + std::string(100000, '[') +
           std::string(100000, ']') + "}",
       "not a Velkaro json report: nested too deeply"},
      {"", "is empty"},
      {"[]", "not a Velkaro json report: not an object"},
      {"\"text\"", "not a Velkaro json report: not an object"},
      {R"({"version": "1", "errors": [], "4": {}})",
       "not a Velkaro json report: list 4 is not an array"},
      {R"({"version": "1", "errors": [], "4": ["text"]})",
       "not a Velkaro json report: a finding of list 4 has no \"text\""},
      {R"({"version": "1", "errors": [], "6": [{"text": 5}]})",
       "not a Velkaro json report: a finding of list 6 has no \"text\""},
      {R"({"version": "1", "errors": [], "warnings": [{"kind": "odd-id", "text": "t"}]})",
       "not a Velkaro json report: a warning has no \"kind\", \"file\" and \"text\""},
      {R"({"version": "1", "errors": [], "warnings": 3})",
       "not a Velkaro json report: \"warnings\" is not an array"},
      {R"({"version": 1, "errors": []})",
       "not a Velkaro json report: no \"version\" and \"errors\""},
      {R"({"version": "1", "errors": [])", "not JSON: parse error at line 1, column "},
  };
  for (const Case& c : cases) {
    try {
      Baseline::Parse(c.json);
      EXPECT_EQ(c.error, "") << c.json.substr(0, 80);
    } catch (const BaselineError& e) {
      EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error)
          << c.json.substr(0, 80);
      EXPECT_NE(c.error, "") << e.what();
    }
  }
}

// A stream that never ends (a pipe of white space, here) stops at the cap,
// a small one for the test.
TEST(BaselineReadTest, AnEndlessStreamStopsAtTheCap) {
  constexpr uint64_t kCap = 1 << 20;
  uint64_t given = 0;
  try {
    Baseline::Read(
        [&](char* buf, size_t n) {
          std::fill(buf, buf + n, ' ');
          if (given == 0) buf[0] = '{';
          given += n;
          return n;
        },
        kCap);
    ADD_FAILURE() << "read to the end of an endless stream";
  } catch (const BaselineError& e) {
    EXPECT_EQ(std::string(e.what()), "larger than " + std::to_string(kCap) + " bytes");
  }
  EXPECT_LE(given, kCap + 64 * 1024);
}

#ifndef _WIN32
// Files that are no baseline, each given as a user might: one error line
// naming the file, status 2, within seconds (a timeout ends a hang).
TEST(BaselineFileTest, HostileFilesEndInOneErrorLine) {
  TempFolder dir;
  testing::WriteSixListsFolder(dir);
  const std::string fifo = dir.path() + "/fifo.json";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  dir.Write("huge.json", R"({"version": "1", "errors": [], "4": [{"text": "a", "line": 1e400}]})");
  struct Case {
    std::string file, error;
  } cases[] = {
      {"/dev/zero", "cannot be read: it is a device, not a file or a pipe"},
      {"/dev/urandom", "cannot be read: it is a device, not a file or a pipe"},
      {dir.path(), "cannot be read: it is a folder, not a file or a pipe"},
      {fifo, "is empty"},
      {dir.path() + "/huge.json",
       "not a Velkaro json report: number overflow parsing '1e400'"},
  };
  for (const Case& c : cases) {
    testing::ProgramResult r = testing::RunProgram(
        "/bin/sh", {"-c", "exec timeout 20 \"$0\" --baseline \"$1\" all \"$2\"",
                    VELKARO_CHECK_BIN, c.file, dir.path()});
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err, "velkaro-check: " + c.file + ": " + c.error + "\n");
  }
}

// A pipe given on purpose is read to its end, as a file is.
TEST(BaselineFileTest, APipeIsReadToItsEnd) {
  TempFolder dir;
  testing::WriteSixListsFolder(dir);
  testing::ProgramResult r = RunCli({"--format", "json", "all", dir.path()});
  ASSERT_EQ(r.status, 1);
  std::ofstream(dir.path() + "/known.json", std::ios::binary) << r.out;
  r = testing::RunProgram(
      "/bin/sh", {"-c", "(sleep 1; cat \"$1/known.json\") | exec timeout 20 \"$0\" "
                        "--baseline /dev/stdin --format tsv all \"$1\"",
                  VELKARO_CHECK_BIN, dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

#if !defined(__SANITIZE_ADDRESS__)
// Memory that runs out while a baseline is read ends the run with one line,
// never an abort: an 11 MB finding under limits from low to enough.
TEST(BaselineFileTest, RunningOutOfMemoryIsAnError) {
  TempFolder dir;
  testing::WriteSixListsFolder(dir);
  dir.Write("long.json", "{\"version\": \"1\", \"errors\": [], \"4\": [{\"text\": \"" +
                             std::string(11 << 20, 'a') + "\"}]}");
  bool out_of_memory = false;
  for (int limit = 20000; limit <= 140000; limit += 20000) {
    testing::ProgramResult r = testing::RunProgram(
        "/bin/sh", {"-c", "ulimit -v " + std::to_string(limit) +
                              " && exec \"$0\" --baseline \"$1/long.json\" all \"$1\"",
                    VELKARO_CHECK_BIN, dir.path()});
    ASSERT_TRUE(r.status == 1 || r.status == 2) << limit << ": " << r.status << r.err;
    if (r.status == 2) {
      out_of_memory = true;
      EXPECT_EQ(r.err, "velkaro-check: " + dir.path() +
                           "/long.json: not enough memory to read it\n")
          << limit;
    }
  }
  EXPECT_TRUE(out_of_memory);
}
#endif
#endif

}  // namespace
}  // namespace velkaro
