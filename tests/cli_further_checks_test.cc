// velkaro-check with further checks from a data folder's velkaro.toml: run
// by name and with all, listed by "checks", in every output form with the
// warnings, a baseline and SARIF, their lists told apart from the built-in
// ones; a bad file stops nothing but itself.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::Replaced;
using testing::TempFolder;
using Json = nlohmann::json;
using Result = testing::ProgramResult;

Result RunCli(const std::vector<std::string>& args, const std::string& cwd) {
  return testing::RunProgram(VELKARO_CHECK_BIN, args, cwd);
}

constexpr char kToml[] = R"([[check]]
name = "skills"
word = "Skill"
[check.script]
file = "Script/skilldata.txt"
lines = "skill_begin"
id = "field 3"
name = "brackets"
[check.client_ids]
files = ["client/skillname-e.txt"]
id = "key skill_id="
[check.client_names]
files = ["client/skillgrp.txt"]
id = "key skill_id="
name = "key skill_name= without ends"
)";

// The sample folder's built-in files with skills that disagree: 3 lacks a
// client name, 9 a script line, 2 has another client name (not in
// brackets, a warning), and 4's id has a space (a warning).
class FurtherChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    for (const char* part : {"Script", "client"}) {
      fs::copy(fs::path(VELKARO_SAMPLE_DIR) / part, fs::path(dir_.path()) / part,
               fs::copy_options::recursive);
    }
    dir_.Write("Script/skilldata.txt",
               "// skills\r\n"
               "skill_begin\ta\t1\t[strike]\r\n"
               "skill_begin\ta\t2\t[bash]\r\n"
               "skill_begin\ta\t3\t[dash]\r\n"
               "skill_begin\ta\t4 \t[leap]\r\n");
    dir_.Write("client/skillname-e.txt",
               "s\tskill_id=1\t\r\ns\tskill_id=2\t\r\ns\tskill_id=4 \t\r\n"
               "s\tskill_id=9\t\r\n");
    dir_.Write("client/skillgrp.txt",
               "g\tskill_id=1\tskill_name=[strike]\t\r\n"
               "g\tskill_id=2\tskill_name=bash\t\r\n"
               "g\tskill_id=4 \tskill_name=[leap]\t\r\n");
    dir_.Write("velkaro.toml", kToml);
  }
  TempFolder dir_;
};

TEST_F(FurtherChecksTest, EveryFormShowsTheFurtherListsApart) {
  const Result text = RunCli({"skills", "."}, dir_.path());
  EXPECT_EQ(text.status, 1) << text.err;
  EXPECT_EQ(text.out,
            "skills.1. Missing IDs in \\client\\skillname-e.txt: 1 line\n"
            "    Skill id= 3 отсутсвует в client\\skillname-e.txt  "
            "(Script\\skilldata.txt, line 4)\n"
            "\n"
            "skills.2. Missing IDs in \\Script\\skilldata.txt: 1 line\n"
            "    Skill id= 9 отсутсвует в Script\\skilldata.txt  "
            "(client\\skillname-e.txt, line 4)\n"
            "\n"
            "skills.3. Sysname mismatches: 2 lines\n"
            "    Sysname Mithmatch!!!skilldata.id= 2, skilldata.sysname=bash, "
            "client Sysname=as  (Script\\skilldata.txt, line 3; client: "
            "client\\skillgrp.txt, line 2)\n"
            "    Sysname Mithmatch!!!skilldata.id= 3, skilldata.sysname=dash, "
            "client Sysname=  (Script\\skilldata.txt, line 4; no client record "
            "with this id)\n"
            "\n"
            "skills: 1 missing in client, 1 missing in script, 2 names differ\n");

  const Result tsv = RunCli({"--format", "tsv", "skills", "."}, dir_.path());
  EXPECT_EQ(tsv.out,
            "skills.1\tSkill id= 3 отсутсвует в client\\skillname-e.txt\n"
            "skills.2\tSkill id= 9 отсутсвует в Script\\skilldata.txt\n"
            "skills.3\tSysname Mithmatch!!!skilldata.id= 2, skilldata.sysname=bash, "
            "client Sysname=as\n"
            "skills.3\tSysname Mithmatch!!!skilldata.id= 3, skilldata.sysname=dash, "
            "client Sysname=\n");

  const Result gnu = RunCli({"--format", "gnu", "skills", "."}, dir_.path());
#ifdef _WIN32
  const std::string script_path = "Script\\skilldata.txt";  // as Windows writes it
#else
  const std::string script_path = "Script/skilldata.txt";
#endif
  EXPECT_EQ(gnu.out.substr(0, gnu.out.find('\n')),
            script_path + ":4: Skill id= 3 отсутсвует в "
            "client\\skillname-e.txt [skills.1]");

  const Result json = RunCli({"--format", "json", "skills", "."}, dir_.path());
  const Json doc = Json::parse(json.out);
  EXPECT_EQ(doc["skills.1"].size(), 1u);
  EXPECT_EQ(doc["skills.3"][0]["client_file"], "client\\skillgrp.txt");
  EXPECT_EQ(doc["skills.3"][1]["client_file"], nullptr);
  EXPECT_FALSE(doc.contains("1"));

  // The CI forms name the further lists as the sarif rules do, and junit
  // gives the check a suite of its own with its lists as cases.
  const Result quality =
      RunCli({"--format", "codequality", "skills", "."}, dir_.path());
  const Json issues = Json::parse(quality.out);
  ASSERT_EQ(issues.size(), 4u) << quality.out;
  EXPECT_EQ(issues[0]["check_name"], "list-skills.1");
  EXPECT_EQ(issues[3]["check_name"], "list-skills.3");
  const Result junit = RunCli({"--format", "junit", "skills", "."}, dir_.path());
  EXPECT_NE(junit.out.find("<testsuite name=\"skills\" tests=\"3\" "
                           "failures=\"3\" errors=\"0\">"),
            std::string::npos)
      << junit.out;
  EXPECT_NE(junit.out.find("name=\"skills.3. Sysname mismatches\""),
            std::string::npos);
  EXPECT_NE(junit.out.find("type=\"list-skills.2\""), std::string::npos);

  // all: the built-in lists as they are without the file, then these.
  const Result all = RunCli({"--format", "tsv", "all", "."}, dir_.path());
  std::filesystem::remove(std::filesystem::path(dir_.path()) / "velkaro.toml");
  const Result builtin = RunCli({"--format", "tsv", "all", "."}, dir_.path());
  EXPECT_EQ(all.out, builtin.out + tsv.out);
  EXPECT_EQ(all.status, 1);
}

TEST_F(FurtherChecksTest, WarningsBaselineAndChecks) {
  const Result warned = RunCli({"--format", "tsv", "--warnings", "skills", "."},
                            dir_.path());
  EXPECT_NE(warned.out.find("name-not-bracketed\tclient\\skillgrp.txt\t2\t"),
            std::string::npos)
      << warned.out;
  EXPECT_NE(warned.out.find("odd-id\tScript\\skilldata.txt\t5\t"), std::string::npos);
  EXPECT_NE(warned.out.find("odd-id\tclient\\skillname-e.txt\t3\t"), std::string::npos);
  const Result lint = RunCli({"--format", "tsv", "lint", "."}, dir_.path());
  EXPECT_NE(lint.out.find("odd-id\tScript\\skilldata.txt\t5\t"), std::string::npos);

  // A baseline of this run leaves nothing of the further lists, and one of
  // the built-in lists only hides none of them.
  const std::string base = dir_.path() + "/base.json";
  std::ofstream(base, std::ios::binary)
      << RunCli({"--format", "json", "all", "."}, dir_.path()).out;
  const Result known = RunCli({"--baseline", base, "all", "."}, dir_.path());
  EXPECT_EQ(known.status, 0) << known.out;
  EXPECT_NE(known.out.find("skills.3. Sysname mismatches: 0 lines"), std::string::npos);
  const std::string items = dir_.path() + "/items.json";
  std::ofstream(items, std::ios::binary)
      << RunCli({"--format", "json", "items", "."}, dir_.path()).out;
  const Result rest = RunCli({"--format", "tsv", "--baseline", items, "skills", "."},
                          dir_.path());
  EXPECT_EQ(rest.status, 1);
  size_t mismatches = 0;
  for (size_t at = rest.out.find("skills.3\t"); at != std::string::npos;
       at = rest.out.find("skills.3\t", at + 1)) {
    ++mismatches;
  }
  EXPECT_EQ(mismatches, 2u)
      << "both mismatches stay";

  const Result listed = RunCli({"checks", "."}, dir_.path());
  EXPECT_EQ(listed.status, 0);
  EXPECT_NE(listed.out.find("items (the item check), lists 1, 2, 3: "
                            "Script\\Itemdata.txt, client\\Itemname-e.txt, "
                            "client\\armorgrp.txt"),
            std::string::npos)
      << listed.out;
  EXPECT_NE(listed.out.find("skills (the skills check), lists skills.1, "
                            "skills.2, skills.3: Script\\skilldata.txt, "
                            "client\\skillname-e.txt, client\\skillgrp.txt\n"),
            std::string::npos)
      << listed.out;

  // --checks takes the file from elsewhere; its files stay the folder's.
  TempFolder elsewhere;
  elsewhere.Write("ci.toml", Replaced(kToml, "\"skills\"", "\"abilities\""));
  const Result other = RunCli({"--checks", elsewhere.path() + "/ci.toml", "--format",
                            "tsv", "abilities", "."},
                           dir_.path());
  EXPECT_EQ(other.status, 1) << other.err;
  EXPECT_EQ(other.out.substr(0, 12), "abilities.1\t");
  EXPECT_EQ(RunCli({"skills", "."}, elsewhere.path()).status, 2);  // no such check
}

// A bad file is an error with its line and exit 2, and the built-in checks
// still run and print all their lists.
TEST_F(FurtherChecksTest, ABadFileStopsOnlyItself) {
  const Result good = RunCli({"--format", "tsv", "all", "."}, dir_.path());
  dir_.Write("velkaro.toml", Replaced(kToml, "field 3", "column 3"));
  const Result r = RunCli({"--format", "tsv", "all", "."}, dir_.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("velkaro.toml:7: script.id: unknown rule \"column 3\""),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, good.out.substr(0, good.out.find("skills.1\t")));
  const Result items = RunCli({"--format", "tsv", "items", "."}, dir_.path());
  EXPECT_EQ(items.status, 2);
  EXPECT_NE(items.out.find("1\tItem id= "), std::string::npos);
  const Result json = RunCli({"--format", "json", "npcs", "."}, dir_.path());
  const Json doc = Json::parse(json.out);
  ASSERT_EQ(doc["errors"].size(), 1u);
  EXPECT_EQ(doc["errors"][0]["check"], "velkaro.toml");
  EXPECT_EQ(doc["4"].size(), 1u);

  dir_.Write("velkaro.toml", Replaced(kToml, "client/skillgrp.txt", "../../etc/passwd"));
  const Result out = RunCli({"skills", "."}, dir_.path());
  EXPECT_EQ(out.status, 2);
  EXPECT_NE(out.err.find("\"..\" leads out of the data folder"), std::string::npos);
  // The file's error says what is wrong; the name is no mistake of its own.
  EXPECT_EQ(out.err.find("is not a check"), std::string::npos) << out.err;
  EXPECT_EQ(out.err.find("velkaro-check: ", 1), std::string::npos) << out.err;
  EXPECT_EQ(out.out, "");
}

// A file that a link leads out of the folder to is refused when it is
// opened: a link to a file, to a folder, or at the end of a path longer
// than the system's limit. Nothing of the outside file is printed.
TEST_F(FurtherChecksTest, AFileALinkLeadsOutOfTheFolderToIsRefused) {
  const testing::LinksOut links(dir_, "g\tskill_id=1\tskill_name=[secret]\t\r\n");
  if (!links.made()) GTEST_SKIP() << "no right to make links";
  for (const std::string& file : links.paths()) {
    SCOPED_TRACE(file);
    dir_.Write("velkaro.toml", Replaced(kToml, "client/skillgrp.txt", file));
    const Result r = RunCli({"--format", "tsv", "skills", "."}, dir_.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("File access denied. Its path leads out of the data folder"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("secret"), std::string::npos) << r.out;
  }
}

// A velkaro.toml nested too deep or too large is a clear error that names
// it, with status 2, before anything reads it as TOML.
TEST_F(FurtherChecksTest, ADeepOrHugeCheckFileIsAClearError) {
  struct Case {
    std::string toml;
    const char* error;
  } cases[] = {
      {"a" + [] {
         std::string parts;
         for (int i = 0; i < 300'000; ++i) parts += ".a";
         return parts;
       }() + " = 1\n",
       "velkaro.toml:1: nested deeper than 32 levels"},
      {"x = " + std::string(200'000, '['), "velkaro.toml:1: nested deeper than 32 levels"},
      {std::string(kToml) + "# " + std::string(2 << 20, 'x') + "\n",
       "velkaro.toml: larger than 1 MB"},
      {std::string(kToml) + "# " + std::string(5 << 20, 'x') + "\n",
       "velkaro.toml: larger than 1 MB"},
  };
  for (const Case& c : cases) {
    dir_.Write("velkaro.toml", c.toml);
    for (const char* check : {"all", "skills"}) {
      const Result r = RunCli({"--format", "tsv", check, "."}, dir_.path());
      EXPECT_EQ(r.status, 2) << c.error;
      EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
    }
  }
}

// The same file given with --checks is the same error of its own, every
// word of it as for velkaro.toml, however large it is.
TEST_F(FurtherChecksTest, AHugeChecksFileIsTheSameErrorAsAHugeVelkaroToml) {
  TempFolder elsewhere;
  for (size_t size : {(size_t{1} << 20) + 1, size_t{5} << 20}) {
    SCOPED_TRACE(size);
    std::string toml = kToml;
    toml += "# " + std::string(size - toml.size() - 3, 'x') + "\n";
    ASSERT_EQ(toml.size(), size);
    dir_.Write("velkaro.toml", toml);
    elsewhere.Write("ci.toml", toml);
    const Result own = RunCli({"skills", "."}, dir_.path());
    const Result given =
        RunCli({"--checks", elsewhere.path() + "/ci.toml", "skills", "."}, dir_.path());
    EXPECT_EQ(own.status, 2);
    EXPECT_EQ(given.status, 2);
    const std::string error = ": larger than 1 MB; a file of checks needs a few kilobytes\n";
    EXPECT_EQ(own.err, "velkaro-check: velkaro.toml" + error);
    EXPECT_EQ(given.err,
              "velkaro-check: " + testing::ShownPath(elsewhere.path() + "/ci.toml") + error);
  }
}

#ifndef _WIN32
TEST_F(FurtherChecksTest, SarifHasARuleForEachListAndPassesTheValidator) {
  const Result sarif = RunCli({"--format", "sarif", "--warnings", "all", "."}, dir_.path());
  const Json log = Json::parse(sarif.out);
  const Json& rules = log["runs"][0]["tool"]["driver"]["rules"];
  ASSERT_GE(rules.size(), 9u);
  EXPECT_EQ(rules[5]["id"], "list-6");
  EXPECT_EQ(rules[6]["id"], "list-skills.1");
  EXPECT_EQ(rules[8]["name"], "skills-list-3");
  EXPECT_EQ(rules[8]["shortDescription"]["text"], "Sysname mismatches");
  int further = 0;
  for (const Json& result : log["runs"][0]["results"]) {
    const std::string rule = result["ruleId"];
    if (rule.rfind("list-skills.", 0) != 0) continue;
    ++further;
    EXPECT_EQ(rules[result["ruleIndex"].get<size_t>()]["id"], rule);
  }
  EXPECT_EQ(further, 4);

  if (!std::filesystem::exists(VELKARO_SARIF_MODULES)) {
    GTEST_SKIP() << "no SARIF validator: tools/test installs it";
  }
  const std::string file = dir_.path() + "/log.sarif";
  std::ofstream(file, std::ios::binary) << sarif.out;
  const std::string command = std::string("node '") + VELKARO_SARIF_VALIDATOR +
                              "' '" + VELKARO_SARIF_MODULES + "' '" + file +
                              "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
}
#endif

}  // namespace
}  // namespace velkaro
