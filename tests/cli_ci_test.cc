// velkaro-check in CI: the Code Quality and JUnit reports as their readers
// take them, --output, the summary line, and output that cannot be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"
#include "tests/testing/warnings_folder.h"

namespace velkaro {
namespace {

using testing::FileBytes;
using testing::ProgramResult;
using testing::TempFolder;

const std::string kProgram = VELKARO_CHECK_BIN;
const std::string kSample = VELKARO_SAMPLE_DIR;

ProgramResult Check(const std::vector<std::string>& args,
                    const std::string& cwd = ".") {
  return testing::RunProgram(kProgram, args, cwd);
}

// A small folder whose checks agree, and the same with one item name that
// differs, so that findings can be added, moved and taken away.
void WriteAgreeingFolder(const TempFolder& dir) {
  dir.Write("Script/Itemdata.txt",
            "item_begin\tweapon\t1001\t[sword]\titem_end\n"
            "item_begin\tarmor\t1002\t[shield]\titem_end\n");
  dir.Write("client/Itemname-e.txt",
            "item_name_begin\tid=1001\tname=[Sword]\titem_name_end\n"
            "item_name_begin\tid=1002\tname=[Shield]\titem_name_end\n");
  dir.Write("client/weapongrp.txt",
            "weapon_begin\tobject_id=1001\tobject_name=[sword]\tweapon_end\n");
  dir.Write("client/armorgrp.txt",
            "armor_begin\tobject_id=1002\tobject_name=[shield]\tarmor_end\n");
  dir.Write("client/etcitemgrp.txt", "");
  dir.Write("Script/npcdata.txt", "npc_begin\twarrior\t20001\t[orc]\tnpc_end\n");
  dir.Write("client/npcgrp.txt",
            "npcgrp_begin\tnpc_id=20001\tnpc_name=[orc]\tnpcgrp_end\n");
}

// The Code Quality fields GitLab requires of each issue, with their types.
void ExpectCodeQualityIssues(const nlohmann::json& doc) {
  ASSERT_TRUE(doc.is_array()) << doc;
  static const std::set<std::string> kSeverities = {"info", "minor", "major",
                                                    "critical", "blocker"};
  for (const auto& issue : doc) {
    ASSERT_TRUE(issue.is_object()) << issue;
    EXPECT_TRUE(issue["description"].is_string()) << issue;
    EXPECT_FALSE(issue["description"].get<std::string>().empty()) << issue;
    EXPECT_TRUE(issue["check_name"].is_string()) << issue;
    EXPECT_TRUE(issue["fingerprint"].is_string()) << issue;
    EXPECT_TRUE(kSeverities.count(issue["severity"].get<std::string>())) << issue;
    EXPECT_TRUE(issue["location"]["path"].is_string()) << issue;
    EXPECT_TRUE(issue["location"]["lines"]["begin"].is_number_integer()) << issue;
    EXPECT_GE(issue["location"]["lines"]["begin"].get<int>(), 1) << issue;
  }
}

TEST(CodeQualityTest, EveryFindingAndWarningIsAnIssueAtItsRecord) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  // As a CI job runs it: from the top of the repository, the data there.
  ProgramResult r = Check({"--format", "codequality", "--warnings", "all", "."},
                          dir.path());
  EXPECT_EQ(r.status, 1) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  ExpectCodeQualityIssues(doc);
  ProgramResult tsv = Check({"--format", "tsv", "all", "."}, dir.path());
  const auto lines = std::count(tsv.out.begin(), tsv.out.end(), '\n');
  size_t majors = 0, minors = 0;
  std::set<std::string> fingerprints;
  for (const auto& issue : doc) {
    fingerprints.insert(issue["fingerprint"].get<std::string>());
    const std::string path = issue["location"]["path"];
    // Relative to the repository, '/' between folders, as GitLab links it.
    EXPECT_NE(path.rfind("./", 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::is_regular_file(
        testing::PathFromUtf8(dir.path() + "/" + path)))
        << path;
    if (issue["severity"] == "major") {
      ++majors;
      EXPECT_EQ(issue["check_name"].get<std::string>().rfind("list-", 0), 0u);
    } else {
      EXPECT_EQ(issue["severity"], "minor") << issue;
      ++minors;
    }
  }
  EXPECT_EQ(static_cast<long>(majors), lines);
  EXPECT_EQ(minors, testing::EveryWarningFolderWarnings().size());
  EXPECT_EQ(fingerprints.size(), doc.size()) << "fingerprints must differ";
}

// GitLab tells new issues from old ones by fingerprint: a record that moves
// keeps it, the same text twice gets two, and an added finding a new one.
TEST(CodeQualityTest, FingerprintsStayWhenARecordMoves) {
  TempFolder dir;
  WriteAgreeingFolder(dir);
  auto fingerprints = [&] {
    ProgramResult r = Check({"--format", "codequality", "all", dir.path()});
    std::map<std::string, int> lines;  // fingerprint -> line
    for (const auto& issue : nlohmann::json::parse(r.out)) {
      lines[issue["fingerprint"]] = issue["location"]["lines"]["begin"];
    }
    return lines;
  };
  EXPECT_TRUE(fingerprints().empty());
  dir.Write("Script/npcdata.txt",
            "npc_begin\twarrior\t20001\t[orc]\tnpc_end\n"
            "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n"
            "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n");
  const auto before = fingerprints();
  // Lists 4 and 6, each twice for the twice-given record.
  ASSERT_EQ(before.size(), 4u);
  dir.Write("Script/npcdata.txt",
            "npc_begin\twarrior\t20001\t[orc]\tnpc_end\n"
            "\n\n\n"
            "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n"
            "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n");
  const auto moved = fingerprints();
  ASSERT_EQ(moved.size(), 4u);
  for (const auto& [fingerprint, line] : before) {
    ASSERT_TRUE(moved.count(fingerprint)) << fingerprint;
    EXPECT_EQ(moved.at(fingerprint), line + 3);
  }
  dir.Write("Script/npcdata.txt",
            "npc_begin\twarrior\t20001\t[orc]\tnpc_end\n"
            "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n"
            "npc_begin\twarrior\t20002\t[troll]\tnpc_end\n"
            "npc_begin\twarrior\t20003\t[imp]\tnpc_end\n");
  const auto added = fingerprints();
  EXPECT_EQ(added.size(), 6u);
  for (const auto& [fingerprint, line] : before) EXPECT_TRUE(added.count(fingerprint));
}

// A check that cannot run is an issue too, so that the merge request shows
// it; the exit status still says 2.
TEST(CodeQualityTest, ACheckThatStoppedIsABlocker) {
  TempFolder dir;
  WriteAgreeingFolder(dir);
  dir.Remove("client/npcgrp.txt");
  ProgramResult r = Check({"--format", "codequality", "all", dir.path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("npcgrp.txt"), std::string::npos) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  ExpectCodeQualityIssues(doc);
  ASSERT_EQ(doc.size(), 1u) << doc;
  EXPECT_EQ(doc[0]["severity"], "blocker");
  EXPECT_EQ(doc[0]["check_name"], "check-error");
  EXPECT_NE(doc[0]["description"].get<std::string>().find("File not found."),
            std::string::npos);
}

#ifndef _WIN32
// What Python's junitparser, as Debian packages it, reads from a report:
// the suites with their counts, each case with its results.
nlohmann::json ParseJunit(const std::string& xml) {
  TempFolder dir;
  dir.Write("report.xml", xml);
  ProgramResult r = testing::RunProgram(
      VELKARO_PYTHON3, {VELKARO_JUNIT_READER, dir.path() + "/report.xml"});
  EXPECT_EQ(r.status, 0) << r.err;
  return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
}

TEST(JunitTest, ASuitePerCheckACasePerListAFailurePerFinding) {
  ProgramResult r = Check({"--format", "junit", "all", kSample});
  EXPECT_EQ(r.status, 1);
  const auto doc = ParseJunit(r.out);
  // The two built-in checks, then the sample's further check, with one
  // finding.
  ASSERT_EQ(doc["suites"].size(), 3u) << doc;
  EXPECT_EQ(doc["suites"][2]["name"], "skills");
  EXPECT_EQ(doc["suites"][2]["failures"], 1);
  ProgramResult tsv = Check({"--format", "tsv", "all", kSample});
  std::map<std::string, int> per_list;  // "1." -> findings
  std::istringstream lines(tsv.out);
  for (std::string l; std::getline(lines, l);) ++per_list[l.substr(0, l.find('\t')) + "."];
  int list = 0;
  for (size_t s = 0; s < 2; ++s) {
    const auto& suite = doc["suites"][s];
    EXPECT_EQ(suite["name"], list < 3 ? "items" : "npcs");
    EXPECT_EQ(suite["tests"], 3);
    EXPECT_EQ(suite["errors"], 0);
    ASSERT_EQ(suite["cases"].size(), 3u);
    for (const auto& c : suite["cases"]) {
      ++list;
      const std::string prefix = std::to_string(list) + ".";
      EXPECT_EQ(c["name"].get<std::string>().rfind(prefix + " ", 0), 0u) << c;
      ASSERT_EQ(c["results"].size(), static_cast<size_t>(per_list[prefix])) << c;
      for (const auto& result : c["results"]) {
        EXPECT_EQ(result["kind"], "failure");
        EXPECT_EQ(result["type"], "list-" + std::to_string(list));
        // The body names the record as gnu does: PATH:LINE: TEXT.
        EXPECT_NE(result["text"].get<std::string>().find(
                      ": " + result["message"].get<std::string>()),
                  std::string::npos)
            << result;
      }
    }
  }
  EXPECT_EQ(doc["failures"], 7);  // every list of the sample has a line
  EXPECT_EQ(doc["tests"], 9);
}

TEST(JunitTest, WarningsAreASuiteOfTheirOwnAndErrorsAreErrors) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  ProgramResult r = Check({"--format", "junit", "lint", dir.path()});
  EXPECT_EQ(r.status, 1);
  auto doc = ParseJunit(r.out);
  ASSERT_EQ(doc["suites"].size(), 1u);
  EXPECT_EQ(doc["suites"][0]["name"], "warnings");
  EXPECT_EQ(doc["suites"][0]["cases"].size(), 9u);  // one per kind
  size_t results = 0;
  for (const auto& c : doc["suites"][0]["cases"]) results += c["results"].size();
  EXPECT_EQ(results, testing::EveryWarningFolderWarnings().size());

  dir.Remove("client/armorgrp.txt");
  r = Check({"--format", "junit", "all", dir.path()});
  EXPECT_EQ(r.status, 2);
  doc = ParseJunit(r.out);
  ASSERT_EQ(doc["suites"].size(), 2u);
  EXPECT_EQ(doc["suites"][0]["errors"], 3);
  for (const auto& c : doc["suites"][0]["cases"]) {
    ASSERT_EQ(c["results"].size(), 1u);
    EXPECT_EQ(c["results"][0]["kind"], "error");
    EXPECT_NE(c["results"][0]["message"].get<std::string>().find("armorgrp.txt"),
              std::string::npos);
  }
  EXPECT_EQ(doc["suites"][1]["errors"], 0);
  EXPECT_EQ(doc["errors"], 3);
}

// Bytes that XML cannot hold, and its own marks, in the data still give a
// document that parses, with the marks as they were.
TEST(JunitTest, MarkupAndControlBytesInDataStayReadable) {
  TempFolder dir;
  WriteAgreeingFolder(dir);
  dir.Write("Script/npcdata.txt",
            "npc_begin\twarrior\t20001\t[<b>&\"x\"\x01\x1b]\tnpc_end\n");
  ProgramResult r = Check({"--format", "junit", "npcs", dir.path()});
  EXPECT_EQ(r.status, 1);
  const auto doc = ParseJunit(r.out);
  const auto& result = doc["suites"][0]["cases"][2]["results"][0];
  EXPECT_NE(result["message"].get<std::string>().find(
                "npcdata.sysname=<b>&\"x\"\\x01\\x1B, client Sysname=orc"),
            std::string::npos)
      << result;
}
#endif

// A velkaro.toml with an error at line 17 fails the job in every form, at
// that file and line, and the built-in checks' findings are there too.
TEST(CheckFileErrorTest, EveryFormHoldsItAtItsFileAndLine) {
  TempFolder dir;
  testing::WriteSkillCheck(dir);
  WriteAgreeingFolder(dir);
  dir.Write("Script/npcdata.txt", "npc_begin\twarrior\t20002\t[orc]\tnpc_end\n");
  dir.Write("velkaro.toml", std::string(testing::kSkillCheckToml) + "mystery = 1\n");
  const std::string text = Check({"checks", "."}, dir.path()).err;
  ASSERT_EQ(text.rfind("velkaro-check: velkaro.toml:17: ", 0), 0u) << text;
  const std::string error = text.substr(15, text.find('\n') - 15);
  struct Case {
    std::string form;
    std::function<void(const std::string&)> expect;
  } cases[] = {
      {"json",
       [&](const std::string& out) {
         const auto doc = nlohmann::json::parse(out);
         ASSERT_EQ(doc["errors"].size(), 1u) << doc;
         EXPECT_EQ(doc["errors"][0]["check"], "velkaro.toml");
         EXPECT_EQ(doc["errors"][0]["path"], "velkaro.toml");
         EXPECT_EQ(doc["errors"][0]["line"], 17);
         EXPECT_EQ(doc["errors"][0]["text"], error);
         EXPECT_EQ(doc["4"].size(), 1u);
       }},
      {"codequality",
       [&](const std::string& out) {
         const auto doc = nlohmann::json::parse(out);
         ExpectCodeQualityIssues(doc);
         ASSERT_EQ(doc.size(), 4u) << doc;  // the error, lists 4 to 6
         EXPECT_EQ(doc[0]["severity"], "blocker");
         EXPECT_EQ(doc[0]["location"]["path"], "velkaro.toml");
         EXPECT_EQ(doc[0]["location"]["lines"]["begin"], 17);
         EXPECT_EQ(doc[0]["description"], error);
       }},
      {"sarif",
       [&](const std::string& out) {
         const auto run = nlohmann::json::parse(out)["runs"][0];
         const auto& note = run["invocations"][0]["toolExecutionNotifications"][0];
         const auto& where = note["locations"][0]["physicalLocation"];
         EXPECT_EQ(where["artifactLocation"]["uri"], "velkaro.toml");
         EXPECT_EQ(where["region"]["startLine"], 17);
         // Code scanning shows results only: the error is one too.
         const auto& result = run["results"][0];
         EXPECT_EQ(result["ruleId"], "check-file");
         EXPECT_EQ(result["level"], "error");
         EXPECT_EQ(run["tool"]["driver"]["rules"][result["ruleIndex"].get<int>()]["id"],
                   "check-file");
         EXPECT_EQ(result["message"]["text"], error);
         EXPECT_EQ(result["locations"][0]["physicalLocation"], where);
         EXPECT_EQ(run["results"].size(), 4u);
       }},
      {"github",
       [&](const std::string& out) {
         EXPECT_EQ(out.substr(0, out.find('\n') + 1),
                   "::error file=velkaro.toml,line=17,title=velkaro.toml error::" +
                       error + "\n");
         EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4);
       }},
      {"junit",
       [&](const std::string& out) {
         EXPECT_NE(out.find("<testsuites name=\"velkaro-check\" tests=\"7\" "
                            "failures=\"3\" errors=\"1\">"),
                   std::string::npos)
             << out;
#ifndef _WIN32
         const auto doc = ParseJunit(out);
         EXPECT_EQ(doc["errors"], 1);
         ASSERT_EQ(doc["suites"].size(), 3u) << doc;
         const auto& suite = doc["suites"][0];
         EXPECT_EQ(suite["name"], "velkaro.toml");
         EXPECT_EQ(suite["errors"], 1);
         ASSERT_EQ(suite["cases"].size(), 1u);
         EXPECT_EQ(suite["cases"][0]["name"], "velkaro.toml");
         const auto& result = suite["cases"][0]["results"][0];
         EXPECT_EQ(result["kind"], "error");
         EXPECT_EQ(result["message"], error);
         EXPECT_EQ(result["text"], error);
#endif
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ProgramResult r = Check({"--format", c.form, "all", "."}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind(text, 0), 0u) << r.err;  // github adds the summary
    c.expect(r.out);
    // lint too holds it.
    r = Check({"--format", c.form, "lint", "."}, dir.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("velkaro.toml"), std::string::npos) << r.out;
  }
  // A --checks file that cannot be read has no line; junit still fails.
  ProgramResult r = Check({"--format", "junit", "--checks", "none.toml", "all", "."},
                          dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("<testcase classname=\"velkaro-check.none.toml\" "
                       "name=\"none.toml\">\n      <error message=\"none.toml: "
                       "cannot be read: "),
            std::string::npos)
      << r.out;
}

// One workflow command a finding and a warning, with paths as the
// repository names them and every value escaped as the runner reads it: a
// '%', CR or LF, and in a property ':' and ',', would otherwise end or
// change the command.
TEST(GithubTest, ACommandPerFindingAndWarningEscapedForTheRunner) {
  TempFolder dir;
#ifdef _WIN32
  const std::string folder = "da,ta", shown = "da%2Cta";
#else
  // A CR or LF reaches a command only through a path, where POSIX allows it.
  const std::string folder = "da,ta:1%\r\nx", shown = "da%2Cta%3A1%25%0D%0Ax";
#endif
  dir.Write(folder + "/Script/npcdata.txt",
            "npc_begin\twarrior\t20001\t[a%b:c,d\x1b" "e]\tnpc_end\r\nlonely\n");
  dir.Write(folder + "/client/npcgrp.txt",
            "npcgrp_begin\tnpc_id=20001\tnpc_name=[x]\tnpcgrp_end\n");
  ProgramResult r =
      Check({"--format", "github", "--warnings", "npcs", "./" + folder}, dir.path());
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string file = "file=" + shown + "/Script/npcdata.txt";
  EXPECT_EQ(r.out,
            "::error " + file + ",line=1,title=6. Sysname mismatches::Sysname "
            "Mithmatch!!!npcdata.id= 20001, npcdata.sysname=a%25b:c,d\\x1Be, "
            "client Sysname=x\n"
            "::warning " + file + ",line=2,title=few-fields::no tab in this line: "
            "the id, the third field, is empty\n"
            "::warning " + file + ",line=2,title=no-brackets::no [name] in this "
            "line: its name is empty\n");
  EXPECT_EQ(r.err, "NPCs: 1 name differs; 2 warnings\n");

  // The sample: a line for each line of tsv, each a well-formed command.
  r = Check({"--format", "github", "--warnings", "all", "data/sample"},
            std::filesystem::path(kSample).parent_path().parent_path().string());
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string tsv = Check({"--format", "tsv", "--warnings", "all", kSample}).out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'),
            std::count(tsv.begin(), tsv.end(), '\n'));
  // "::error file=data/sample/Script/x.txt,line=7,title=T::TEXT": the
  // properties hold no raw ':' or ',', the text no CR.
  auto well_formed = [](const std::string& l) {
    const size_t file = l.find(" file=data/sample/"), line = l.find(",line=");
    const size_t title = l.find(",title="), text = l.find("::", 2);
    const auto plain = [&](size_t from, size_t to) {
      return l.substr(from, to - from).find_first_of(",:") == std::string::npos;
    };
    return (l.rfind("::error ", 0) == 0 || l.rfind("::warning ", 0) == 0) &&
           file != std::string::npos && line != std::string::npos &&
           title != std::string::npos && text != std::string::npos && file < line &&
           line < title && title < text && plain(file, line) &&
           l.find_first_not_of("0123456789", line + 6) == title && title > line + 6 &&
           plain(title + 1, text) && text + 2 < l.size() &&
           l.find('\r') == std::string::npos;
  };
  std::istringstream lines(r.out);
  for (std::string l; std::getline(lines, l);) EXPECT_TRUE(well_formed(l)) << l;
}

TEST(SummaryTest, OneLineAtTheEndOfTextAndOnStandardErrorForGnu) {
  const std::string sample_summary =
      "Items: 1 missing in client, 1 missing in script, 3 names differ; "
      "NPCs: 1 missing in client, 1 missing in script, 2 names differ; "
      "skills: 1 missing in client";
  ProgramResult text = Check({"all", kSample});
  EXPECT_TRUE(text.out.ends_with("\n\n" + sample_summary + "\n")) << text.out;
  EXPECT_EQ(text.err, "");
  ProgramResult gnu = Check({"--format", "gnu", "--warnings", "all", kSample});
  EXPECT_EQ(gnu.out.find("Items:"), std::string::npos);
  EXPECT_EQ(gnu.err, sample_summary + "; 2 warnings\n");
  for (const char* form : {"tsv", "json", "sarif", "codequality", "junit"}) {
    ProgramResult r = Check({"--format", form, "all", kSample});
    EXPECT_EQ(r.err, "") << form;
    EXPECT_EQ(r.out.find("Items:"), std::string::npos) << form;
  }
  EXPECT_EQ(Check({"-q", "--format", "gnu", "all", kSample}).err, "");

  TempFolder dir;
  WriteAgreeingFolder(dir);
  ProgramResult clean = Check({"--warnings", "all", dir.path()});
  EXPECT_EQ(clean.status, 0);
  EXPECT_TRUE(clean.out.ends_with("\n\nItems: no findings; NPCs: no findings; "
                                  "no warnings\n"))
      << clean.out;
  dir.Remove("client/npcgrp.txt");
  ProgramResult failed = Check({"--format", "gnu", "all", dir.path()});
  EXPECT_EQ(failed.status, 2);
  EXPECT_TRUE(failed.err.ends_with(
      "\nItems: no findings; NPCs: stopped by an error\n"))
      << failed.err;
}

// With --warnings every tsv line says what it is in its first column: a
// list's number, or w for a warning; the list lines are as without it.
TEST(TsvTest, TheFirstColumnTellsAWarningFromAListLine) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  const std::string lists = Check({"--format", "tsv", "all", dir.path()}).out;
  const std::string both =
      Check({"--format", "tsv", "--warnings", "all", dir.path()}).out;
  ASSERT_EQ(both.rfind(lists, 0), 0u) << both;
  std::istringstream warnings(both.substr(lists.size()));
  size_t count = 0;
  for (std::string l; std::getline(warnings, l); ++count) {
    EXPECT_EQ(l.rfind("w\t", 0), 0u) << l;
    EXPECT_EQ(std::count(l.begin(), l.end(), '\t'), 4) << l;
  }
  EXPECT_EQ(count, testing::EveryWarningFolderWarnings().size());
  std::istringstream list_lines(lists);
  for (std::string l; std::getline(list_lines, l);) {
    EXPECT_TRUE(l[0] >= '1' && l[0] <= '6' && l[1] == '\t') << l;
  }
}

// How many files and folders the folder holds.
size_t EntriesIn(const TempFolder& dir) {
  const std::filesystem::directory_iterator entries(testing::PathFromUtf8(dir.path()));
  return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

TEST(OutputOptionTest, TheReportGoesToTheFileAndTheSummaryToTheTerminal) {
  TempFolder dir;
  const std::string file = dir.path() + "/report.sarif";
  ProgramResult r = Check({"--format", "sarif", "--output", file, "all", kSample});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.rfind("Items: 1 missing in client", 0), 0u) << r.err;
  EXPECT_EQ(FileBytes(file), Check({"--format", "sarif", "all", kSample}).out);
  // Quiet silences the terminal, not the file asked for.
  dir.Write("report.txt", "old\n");
  r = Check({"-q", "--output", dir.path() + "/report.txt", "all", kSample});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out + r.err, "");
  EXPECT_EQ(FileBytes(dir.path() + "/report.txt"), Check({"all", kSample}).out);
  EXPECT_EQ(EntriesIn(dir), 2u);  // nothing is left beside the file
}

#ifndef _WIN32
// A run that cannot write its whole report leaves the old file as it was,
// and no half-written file beside it, and says why: a file-size limit stands
// in for a full disk (with SIGXFSZ ignored, a write past it fails EFBIG).
TEST(OutputOptionTest, AReportThatDoesNotFitLeavesTheOldFile) {
  TempFolder dir;
  const std::string file = dir.path() + "/known.json";
  dir.Write("known.json", "the old report\n");
  ProgramResult r = testing::RunProgram(
      "/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"", kProgram,
                  "--format", "json", "--output", file, "all", kSample});
  // The sample's report is larger than the one block the limit allows.
  ASSERT_GT(Check({"--format", "json", "all", kSample}).out.size(), 512u);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velkaro-check: cannot write the report to " + file + ": " +
                       std::strerror(EFBIG) + "\n");
  EXPECT_EQ(FileBytes(file), "the old report\n");
  EXPECT_EQ(EntriesIn(dir), 1u);
  // A folder that is not there, or a folder in the file's place.
  r = Check({"--output", dir.path() + "/no/report.txt", "all", kSample});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velkaro-check: cannot write the report to " + dir.path() +
                       "/no/report.txt: " + std::strerror(ENOENT) + "\n");
  r = Check({"--output", dir.path(), "all", kSample});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(std::strerror(EISDIR)), std::string::npos) << r.err;
}

// A link keeps pointing where it did; a device is written, not replaced.
TEST(OutputOptionTest, ALinkStaysALinkAndADeviceIsWrittenStraight) {
  TempFolder dir;
  dir.Write("real.txt", "old\n");
  const auto link = testing::PathFromUtf8(dir.path() + "/link.txt");
  std::filesystem::create_symlink("real.txt", link);
  ProgramResult r = Check({"--format", "tsv", "--output", dir.path() + "/link.txt",
                           "npcs", kSample});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(FileBytes(dir.path() + "/real.txt"),
            Check({"--format", "tsv", "npcs", kSample}).out);
  r = Check({"--format", "tsv", "--output", "/dev/null", "npcs", kSample});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// Output that cannot be written is a failure with the system's words for
// the cause, whatever was to be written and wherever it was to go.
TEST(OutputOptionTest, OutputThatCannotBeWrittenSaysWhy) {
  struct Case {
    std::string args;      // after the program's name
    std::string redirect;  // of standard output
    std::string message;
  } cases[] = {
      {"--help", ">/dev/full", "cannot write the help: " + std::string(std::strerror(ENOSPC))},
      {"--version", ">/dev/full", "cannot write the version: " + std::string(std::strerror(ENOSPC))},
      {"--format tsv all '" + kSample + "'", ">/dev/full",
       "cannot write the report: " + std::string(std::strerror(ENOSPC))},
      {"--format json all '" + kSample + "'", ">&-",
       "cannot write the report: " + std::string(std::strerror(EBADF))},
      {"--version", ">&-", "cannot write the version: " + std::string(std::strerror(EBADF))},
      {"--format sarif --output /dev/full all '" + kSample + "'", "",
       "cannot write the report to /dev/full: " + std::string(std::strerror(ENOSPC))},
      // A reader that has gone, where SIGPIPE is ignored (as under some CI
      // runners): the write fails EPIPE.
      {"all '" + kSample + "'", "|", "cannot write the report: " + std::string(std::strerror(EPIPE))},
  };
  for (const Case& c : cases) {
    const std::string run = "'" + kProgram + "' " + c.args;
    const std::string script =
        c.redirect == "|"
            ? "trap '' PIPE; (sleep 0.3; " + run + ") | true; exit ${PIPESTATUS[0]}"
            : "exec " + run + " " + c.redirect;
    ProgramResult r = testing::RunProgram("/bin/bash", {"-c", script});
    EXPECT_EQ(r.status, 2) << script;
    EXPECT_EQ(r.err, "velkaro-check: " + c.message + "\n") << script;
  }
}
#endif

}  // namespace
}  // namespace velkaro
