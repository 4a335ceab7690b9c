// velkaro-check lint and --warnings: the warnings of a folder with every
// kind, read back from each output form.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "checks/warnings.h"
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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The fixture writes, before each test, a folder meant to hold every warning kind; expected()
// lists those warnings in the order each test compares against the output, index by index.
class LintTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteEveryWarningFolder(dir_); }
  const std::vector<testing::ExpectedWarning>& expected() {
    return testing::EveryWarningFolderWarnings();
  }
  TempFolder dir_;
};

// The JSON form: every warning carries its kind, file, line, a text that is not empty, a string id
// and a path that opens below the folder.
TEST_F(LintTest, JsonHoldsEachWarning) {
  testing::ProgramResult r = RunCli({"--format", "json", "lint", "."}, dir_.path());
  // Status 1 with an empty error list means the run found warnings and nothing failed; the error
  // text is shown if it did not.
  EXPECT_EQ(r.status, 1) << r.err;
  const Json doc = Json::parse(r.out);
  EXPECT_EQ(doc["folder"], ".");
  EXPECT_EQ(doc["errors"], Json::array());
  // Keys "1" and "4" name the lists that other commands print in JSON; lint prints none of them.
  EXPECT_FALSE(doc.contains("1") || doc.contains("4"));
  const Json& warnings = doc["warnings"];
  // ASSERT rather than EXPECT, so the loop never indexes past the shorter array.
  ASSERT_EQ(warnings.size(), expected().size());
  for (size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_EQ(warnings[i]["kind"], WarningKindName(expected()[i].kind)) << i;
    EXPECT_EQ(warnings[i]["file"], expected()[i].file) << i;
    EXPECT_EQ(warnings[i]["line"], expected()[i].line) << i;
    EXPECT_FALSE(warnings[i]["text"].get<std::string>().empty());
    EXPECT_TRUE(warnings[i]["id"].is_string());
    EXPECT_TRUE(std::ifstream(dir_.path() + "/" + warnings[i]["path"].get<std::string>()).good())
        << warnings[i]["path"];
  }
}

// gnu read as editors read it, PATH:LINE: warning: TEXT; tsv as a script
// splits it, kind, file, line and text.
TEST_F(LintTest, GnuAndTsvLines) {
  testing::ProgramResult gnu = RunCli({"--format", "gnu", "lint", "."}, dir_.path());
  testing::ProgramResult tsv = RunCli({"--format", "tsv", "lint", "."}, dir_.path());
  EXPECT_EQ(gnu.status, 1);
  EXPECT_EQ(tsv.status, 1);
  const std::vector<std::string> gnu_lines = Lines(gnu.out);
  const std::vector<std::string> tsv_lines = Lines(tsv.out);
  ASSERT_EQ(gnu_lines.size(), expected().size());
  ASSERT_EQ(tsv_lines.size(), expected().size());
  // The path group stops at the first ':', so it holds the whole path only when that path has no
  // colon; the line number must follow it.
  const std::regex gnu_form("([^:]+):([0-9]+): warning: (.+)");
  // A tsv line starts with "w", then the kind (lowercase letters and '-'), file, line and text,
  // separated by tabs.
  const std::regex tsv_form("w\t([a-z-]+)\t([^\t]+)\t([0-9]+)\t(.+)");
  for (size_t i = 0; i < expected().size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(gnu_lines[i], m, gnu_form)) << gnu_lines[i];
    // The path from the current folder: the names as the checks give them,
    // with the system's separator.
    std::string file = expected()[i].file;
    // Expected names put '\' between folder and file: "Script\\npcdata.txt" splits into "Script"
    // and "npcdata.txt", which PathBelow joins with the system's separator.
    const size_t sep = file.find('\\');
    EXPECT_EQ(m[1].str(), testing::PathBelow(file.substr(0, sep), file.substr(sep + 1)));
    EXPECT_TRUE(std::ifstream(dir_.path() + "/" + m[1].str()).good());
    EXPECT_EQ(std::stoll(m[2]), expected()[i].line);
    // The gnu text is kept before `m` is reused for the tsv match, which replaces every group.
    const std::string text = m[3];
    ASSERT_TRUE(std::regex_match(tsv_lines[i], m, tsv_form)) << tsv_lines[i];
    EXPECT_EQ(m[1].str(), WarningKindName(expected()[i].kind));
    EXPECT_EQ(m[2].str(), expected()[i].file);
    EXPECT_EQ(std::stoll(m[3]), expected()[i].line);
    EXPECT_EQ(m[4].str(), text);
  }
}

TEST_F(LintTest, SarifResultsAreWarnings) {
  testing::ProgramResult r = RunCli({"--format", "sarif", "lint", "."}, dir_.path());
  EXPECT_EQ(r.status, 1);
  const Json run = Json::parse(r.out)["runs"][0];
  // The driver lists one rule for each warning kind, whether or not that kind occurs in the
  // folder.
  EXPECT_EQ(run["tool"]["driver"]["rules"].size(), kWarningKinds.size());
  const Json& results = run["results"];
  ASSERT_EQ(results.size(), expected().size());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i]["level"], "warning");
    EXPECT_EQ(results[i]["ruleId"], WarningKindName(expected()[i].kind));
    // ruleIndex points into the driver's rules, and the rule found there must have the same id as
    // ruleId.
    const Json& rule = run["tool"]["driver"]["rules"][results[i]["ruleIndex"].get<size_t>()];
    EXPECT_EQ(rule["id"], results[i]["ruleId"]);
    EXPECT_EQ(results[i]["locations"][0]["physicalLocation"]["region"]["startLine"],
              expected()[i].line);
  }
}

// text groups the warnings by file, each under its name and count.
TEST_F(LintTest, TextGroupsByFile) {
  // With no --format, the run prints the text form.
  testing::ProgramResult r = RunCli({"lint", "."}, dir_.path());
  EXPECT_EQ(r.status, 1);
  std::string want_headers, got_headers;
  size_t i = 0;
  // Walks the expected warnings in runs of the same file. For files A, A, B this builds "Warnings
  // in A: 2\n" and then "Warnings in B: 1\n". It needs expected() to keep each file's warnings
  // together.
  while (i < expected().size()) {
    size_t end = i;
    // Converting to std::string compares the names' characters, not their pointers.
    while (end < expected().size() &&
           std::string(expected()[end].file) == expected()[i].file) {
      ++end;
    }
    want_headers += std::string("Warnings in ") + expected()[i].file + ": " +
                    std::to_string(end - i) + "\n";
    i = end;
  }
  size_t lines = 0;
  for (const std::string& l : Lines(r.out)) {
    // rfind with position 0 only matches at the start, so it tests for a prefix.
    if (l.rfind("Warnings in ", 0) == 0) got_headers += l + "\n";
    // Each warning line starts with four spaces and "line ", and the test counts those lines.
    if (l.rfind("    line ", 0) == 0) ++lines;
  }
  EXPECT_EQ(got_headers, want_headers);
  EXPECT_EQ(lines, expected().size());
}

// --warnings comes after the lists and leaves them as they are; the exit
// status of lint tells whether there are any, or an error.
TEST_F(LintTest, WarningsBesideTheListsAndExitStatus) {
  // In each line-based form, the output with --warnings must begin with the plain output byte for
  // byte and then add more.
  for (const char* form : {"text", "tsv", "gnu"}) {
    testing::ProgramResult plain = RunCli({"--format", form, "all", "."}, dir_.path());
    testing::ProgramResult warned =
        RunCli({"--format", form, "--warnings", "all", "."}, dir_.path());
    EXPECT_EQ(warned.status, plain.status) << form;
    // The text's summary line stays last; the lists come before the warnings.
    if (form == std::string("text")) {
      // The plain text is cut just after its last blank line, which drops the summary below it.
      // Only the lists are left, and they must be a prefix of the warned output.
      plain.out.erase(plain.out.rfind("\n\n") + 1);
    }
    EXPECT_EQ(warned.out.substr(0, plain.out.size()), plain.out) << form;
    EXPECT_GT(warned.out.size(), plain.out.size()) << form;
  }
  // In JSON, --warnings leaves lists "4", "5" and "6" unchanged and adds a "warnings" key. For
  // npcs, every warning comes from one of the two npc files.
  Json plain = Json::parse(RunCli({"--format", "json", "npcs", "."}, dir_.path()).out);
  Json warned = Json::parse(
      RunCli({"--format", "json", "--warnings", "npcs", "."}, dir_.path()).out);
  for (const char* list : {"4", "5", "6"}) EXPECT_EQ(warned[list], plain[list]);
  ASSERT_TRUE(warned.contains("warnings"));
  EXPECT_FALSE(plain.contains("warnings"));
  for (const Json& w : warned["warnings"]) {
    const std::string file = w["file"];
    EXPECT_TRUE(file == "Script\\npcdata.txt" || file == "client\\npcgrp.txt") << file;
  }

  // A minimal folder whose one item and one NPC agree on both sides.
  TempFolder clean;
  clean.Write("Script/Itemdata.txt", "item_begin\tarmor\t1\t[a]\titem_end\n");
  clean.Write("client/Itemname-e.txt", "item_name_begin\tid=1\tname=[A]\t\n");
  clean.Write("client/armorgrp.txt", "armor_begin\tobject_id=1\tobject_name=[a]\t\n");
  clean.Write("client/weapongrp.txt", "");
  clean.Write("client/etcitemgrp.txt", "");
  clean.Write("Script/npcdata.txt", "npc_begin\tx\t7\t[g]\tnpc_end\n");
  testing::ProgramResult r = RunCli({"lint", clean.path()});
  // A file the run needs is missing, so the run gives status 2 and names the file on standard
  // error.
  EXPECT_EQ(r.status, 2);  // no client\npcgrp.txt
  EXPECT_NE(r.err.find("client\\npcgrp.txt: File not found."), std::string::npos);
  // Once npcgrp.txt matches, the same folder gives status 0 and prints only "No warnings".
  clean.Write("client/npcgrp.txt", "npcgrp_begin\tnpc_id=7\tnpc_name=[g]\t\n");
  r = RunCli({"lint", clean.path()});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "No warnings\n");
}

}  // namespace
}  // namespace velkaro
