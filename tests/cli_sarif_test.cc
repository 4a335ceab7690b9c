// velkaro-check's SARIF logs: valid by the published SARIF 2.1.0 schema, and
// holding each finding at its file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"
#include "tests/testing/warnings_folder.h"

namespace velkaro {
namespace {

using testing::TempFolder;
using testing::WithSlashes;
using Json = nlohmann::json;

testing::ProgramResult RunCli(const std::vector<std::string>& args,
                           const std::string& cwd) {
  return testing::RunProgram(VELKARO_CHECK_BIN, args, cwd);
}

// The path of a result's location, decoded from its URI.
std::string PathOfUri(const std::string& uri) {
  std::string path = uri.rfind("file://", 0) == 0 ? uri.substr(7) : uri;
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '%' && i + 2 < path.size()) {
      out += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += path[i];
    }
  }
  return out;
}

const Json& PhysicalOf(const Json& location) { return location["physicalLocation"]; }

class SarifTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSixListsFolder(six_);
    testing::WriteEveryWarningFolder(warned_);
    broken_.Write("client/npcgrp.txt", "a\tnpc_id=1\tnpc_name=[a]\t\n");
    broken_.Write("Script/npcdata.txt", "n\tx\t2\t[b]\n");  // no item files
    testing::WriteSixListsFolder(bad_toml_);
    bad_toml_.Write("velkaro.toml", "\n\n[[check]]\nname = 7\n");
  }
  TempFolder six_, warned_, broken_, bad_toml_;
};

#ifndef _WIN32
// Every kind of log a run writes passes the validator that tools/test
// installs: lists, a failed check, warnings beside the lists, lint alone.
TEST_F(SarifTest, LogsPassTheValidator) {
  if (!std::filesystem::exists(VELKARO_SARIF_MODULES)) {
    GTEST_SKIP() << "no SARIF validator: tools/test installs it";
  }
  TempFolder logs;
  // A baseline that holds the warnings, so that results of both kinds are
  // marked new.
  const std::string known = logs.path() + "/known.json";
  std::ofstream(known, std::ios::binary)
      << RunCli({"--format", "json", "lint", "."}, warned_.path()).out;
  struct Case {
    std::vector<std::string> args;
    std::string cwd;
    int status;
  } cases[] = {
      {{"--format", "sarif", "--baseline", known, "--warnings", "all", "."},
       warned_.path(), 1},
      {{"--format", "sarif", "all", "."}, VELKARO_SAMPLE_DIR, 1},
      {{"--format", "sarif", "all", six_.path()}, ".", 1},
      {{"--format", "sarif", "all", "."}, broken_.path(), 2},
      {{"--format", "sarif", "--warnings", "all", "."}, warned_.path(), 1},
      {{"--format", "sarif", "lint", warned_.path()}, ".", 1},
      // An error of velkaro.toml: a notification and a result at its line.
      {{"--format", "sarif", "all", "."}, bad_toml_.path(), 2},
  };
  std::string command = std::string("node '") + VELKARO_SARIF_VALIDATOR + "' '" +
                        VELKARO_SARIF_MODULES + "'";
  int n = 0;
  for (const Case& c : cases) {
    testing::ProgramResult r = RunCli(c.args, c.cwd);
    EXPECT_EQ(r.status, c.status) << c.args[2];
    const std::string log = logs.path() + "/" + std::to_string(n++) + ".sarif";
    std::ofstream(log, std::ios::binary) << r.out;
    command += " '" + log + "'";
  }
  command += " >'" + logs.path() + "/out' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(logs.path() + "/out");
  std::string report((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(status, 0) << report;
}
#endif

// Read back, the log has each finding of the json report: its list's rule,
// its line as the message, its file and line, and for a mismatch the client
// record; paths relative as the folder was given.
TEST_F(SarifTest, ResultsAreTheFindingsAtTheirRecords) {
  testing::ProgramResult json = RunCli({"--format", "json", "all", "."}, six_.path());
  testing::ProgramResult sarif = RunCli({"--format", "sarif", "all", "."}, six_.path());
  ASSERT_EQ(sarif.status, 1) << sarif.err;
  const Json report = Json::parse(json.out);
  const Json log = Json::parse(sarif.out);
  ASSERT_EQ(log["runs"].size(), 1u);
  const Json& run = log["runs"][0];
  EXPECT_EQ(run["tool"]["driver"]["name"], "velkaro-check");
  EXPECT_EQ(run["tool"]["driver"]["version"], VELKARO_VERSION);
  EXPECT_EQ(run["tool"]["driver"]["rules"].size(), 6u);
  EXPECT_EQ(run["invocations"][0]["executionSuccessful"], true);
  const Json& results = run["results"];
  size_t at = 0;
  for (int list = 1; list <= 6; ++list) {
    const Json& rule = run["tool"]["driver"]["rules"][list - 1];
    EXPECT_EQ(rule["id"], "list-" + std::to_string(list));
    for (const Json& finding : report[std::to_string(list)]) {
      ASSERT_LT(at, results.size());
      const Json& result = results[at++];
      EXPECT_EQ(result["ruleId"], rule["id"]);
      EXPECT_EQ(result["level"], "error");
      EXPECT_EQ(result["message"]["text"], finding["text"]);
      const Json& where = PhysicalOf(result["locations"][0]);
      const std::string path = PathOfUri(where["artifactLocation"]["uri"]);
      EXPECT_EQ(path, WithSlashes(finding["path"].get<std::string>()));
      EXPECT_EQ(path.find('\\'), std::string::npos);
      EXPECT_TRUE(std::ifstream(six_.path() + "/" + path).good()) << path;
      EXPECT_EQ(where["region"]["startLine"], finding["line"]);
      if (finding.contains("client_path") && !finding["client_path"].is_null()) {
        const Json& client = PhysicalOf(result["relatedLocations"][0]);
        EXPECT_EQ(PathOfUri(client["artifactLocation"]["uri"]),
                  WithSlashes(finding["client_path"].get<std::string>()));
        EXPECT_EQ(client["region"]["startLine"], finding["client_line"]);
      } else {
        EXPECT_FALSE(result.contains("relatedLocations"));
      }
    }
  }
  EXPECT_EQ(at, results.size());
}

// A check that stops is a notification of the run; the other check's
// results are there all the same.
TEST_F(SarifTest, AStoppedCheckIsANotification) {
  testing::ProgramResult r = RunCli({"--format", "sarif", "all", "."}, broken_.path());
  EXPECT_EQ(r.status, 2);
  const Json run = Json::parse(r.out)["runs"][0];
  const Json& invocation = run["invocations"][0];
  EXPECT_EQ(invocation["executionSuccessful"], false);
  ASSERT_EQ(invocation["toolExecutionNotifications"].size(), 1u);
  const Json& note = invocation["toolExecutionNotifications"][0];
  EXPECT_EQ(note["level"], "error");
  EXPECT_EQ(note["message"]["text"],
            "client\\armorgrp.txt: File not found. There is no file armorgrp.txt "
            "in client.");
  EXPECT_EQ(PathOfUri(PhysicalOf(note["locations"][0])["artifactLocation"]["uri"]),
            "client/armorgrp.txt");
  EXPECT_EQ(run["results"].size(), 3u);  // one each in lists 4 to 6
}

// The rules are those of the lists of the checks that ran (and the
// warnings' kinds where warnings are shown), each with what it means and
// what to do; each result points at its rule, and warnings are warnings.
TEST_F(SarifTest, RulesOfTheChecksThatRanWithTheirHelp) {
  std::vector<std::string> kinds;
  for (const char* kind : {"no-key", "value-at-line-end", "empty-value",
                           "key-inside-key", "few-fields", "no-brackets",
                           "name-not-bracketed", "odd-id", "duplicate-id"}) {
    kinds.emplace_back(kind);
  }
  auto lists = [](std::vector<std::string> ids, const std::vector<std::string>& more) {
    ids.insert(ids.end(), more.begin(), more.end());
    return ids;
  };
  const std::vector<std::string> npcs = {"list-4", "list-5", "list-6"};
  const std::vector<std::string> skills = {"list-skills.1", "list-skills.2",
                                           "list-skills.3"};
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> rules;
  } cases[] = {
      {{"npcs"}, npcs},
      {{"skills"}, skills},
      {{"--warnings", "npcs"}, lists(npcs, kinds)},
      {{"lint"}, kinds},
      {{"all"}, lists(lists({"list-1", "list-2", "list-3"}, npcs), skills)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--format", "sarif"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(".");
    SCOPED_TRACE(args[2] + " " + args[3]);
    testing::ProgramResult r = RunCli(args, VELKARO_SAMPLE_DIR);
    ASSERT_LE(r.status, 1) << r.err;
    const Json run = Json::parse(r.out)["runs"][0];
    const Json& rules = run["tool"]["driver"]["rules"];
    std::vector<std::string> ids;
    for (const Json& rule : rules) {
      ids.push_back(rule["id"]);
      for (const char* part : {"shortDescription", "fullDescription", "help"}) {
        EXPECT_FALSE(rule[part]["text"].get<std::string>().empty()) << rule;
      }
      EXPECT_NE(rule["help"]["text"], rule["fullDescription"]["text"]) << rule;
    }
    EXPECT_EQ(ids, c.rules);
    for (const Json& result : run["results"]) {
      const Json& rule = rules[result["ruleIndex"].get<size_t>()];
      EXPECT_EQ(result["ruleId"], rule["id"]);
      EXPECT_EQ(result["level"], rule["defaultConfiguration"]["level"]);
      const bool warning =
          std::find(kinds.begin(), kinds.end(), result["ruleId"]) != kinds.end();
      EXPECT_EQ(result["level"], warning ? "warning" : "error") << result;
    }
  }
  // The item check's rules name its files.
  const Json rules = Json::parse(RunCli({"--format", "sarif", "items", "."},
                                        VELKARO_SAMPLE_DIR).out)["runs"][0]["tool"]["driver"]["rules"];
  EXPECT_EQ(rules[0]["fullDescription"]["text"],
            "A record of Script\\Itemdata.txt has an id that no record of "
            "client\\Itemname-e.txt has: the client lacks it.");
  EXPECT_NE(rules[2]["fullDescription"]["text"].get<std::string>().find(
                "client\\armorgrp.txt, client\\weapongrp.txt and "
                "client\\etcitemgrp.txt"),
            std::string::npos)
      << rules[2];
}

// A code-scanning service follows an alert by its partial fingerprints: a
// record that moves keeps them, the same finding twice gets two, and an
// added one a new one.
TEST(SarifFingerprintTest, FingerprintsStayWhenLinesMove) {
  TempFolder dir;
  dir.Write("client/npcgrp.txt",
            "npcgrp_begin\tnpc_id=20001\tnpc_name=[orc]\tnpcgrp_end\n"
            "x\n");
  auto fingerprints = [&](const std::string& npcdata) {
    dir.Write("Script/npcdata.txt", npcdata);
    testing::ProgramResult r =
        RunCli({"--format", "sarif", "--warnings", "npcs", "."}, dir.path());
    std::map<std::string, int> lines;  // fingerprint -> line
    const Json log = Json::parse(r.out);
    for (const Json& result : log["runs"][0]["results"]) {
      const std::string fingerprint = result["partialFingerprints"]["velkaroResult/v1"];
      EXPECT_EQ(fingerprint.size(), 32u);
      EXPECT_FALSE(lines.count(fingerprint)) << "twice: " << result;
      lines[fingerprint] =
          PhysicalOf(result["locations"][0])["region"]["startLine"].get<int>();
    }
    return lines;
  };
  const std::string twice =
      "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n"
      "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n";
  const auto before = fingerprints("npc_begin\twarrior\t20001\t[orc]\tnpc_end\n" + twice);
  // Lists 4 and 6 twice each, the repeated id, and the client file's two
  // warnings.
  ASSERT_EQ(before.size(), 7u);
  const auto moved =
      fingerprints("npc_begin\twarrior\t20001\t[orc]\tnpc_end\n\n\n\n" + twice);
  ASSERT_EQ(moved.size(), before.size());
  int moved_records = 0;
  for (const auto& [fingerprint, line] : before) {
    ASSERT_TRUE(moved.count(fingerprint)) << fingerprint;
    if (moved.at(fingerprint) == line + 3) ++moved_records;
  }
  EXPECT_EQ(moved_records, 5);  // the script's; the client's stay
  const auto added = fingerprints("npc_begin\twarrior\t20001\t[orc]\tnpc_end\n" + twice +
                                  "npc_begin\twarrior\t20003\t[imp]\tnpc_end\n");
  EXPECT_EQ(added.size(), before.size() + 2);
  for (const auto& [fingerprint, line] : before) EXPECT_TRUE(added.count(fingerprint));
}

#ifndef _WIN32
// A relative folder whose name looks like a drive ("c:x") is a relative
// path: its URIs stay relative, with the colon encoded so that no reader
// takes "c" for a scheme. Only Windows has drives.
TEST(SarifPathTest, AFolderNamedLikeADriveStaysRelative) {
  TempFolder dir;
  for (const char* folder : {"c:x", "C:"}) {
    dir.Write(std::string(folder) + "/Script/npcdata.txt", "n\tx\t1\t[a]\n");
    dir.Write(std::string(folder) + "/client/npcgrp.txt", "a\tnpc_id=2\tnpc_name=[b]\t\n");
    testing::ProgramResult r = RunCli({"--format", "sarif", "npcs", folder}, dir.path());
    ASSERT_EQ(r.status, 1) << folder << r.err;
    const Json log = Json::parse(r.out);
    const Json& results = log["runs"][0]["results"];
    ASSERT_FALSE(results.empty());
    for (const Json& result : results) {
      const std::string uri =
          PhysicalOf(result["locations"][0])["artifactLocation"]["uri"];
      EXPECT_EQ(uri.find("file:"), std::string::npos) << uri;
      EXPECT_EQ(uri.find(':'), std::string::npos) << uri;
      EXPECT_EQ(uri.rfind(std::string(folder).substr(0, 1) + "%3A", 0), 0u) << uri;
      EXPECT_TRUE(std::ifstream(dir.path() + "/" + PathOfUri(uri)).good()) << uri;
    }
  }
}
#endif

}  // namespace
}  // namespace velkaro
