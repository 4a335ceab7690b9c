// velkaro-check on folders that a system may read in its own way: names with
// Cyrillic letters, paths that begin with '/', names in other letter case.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include <string>

#ifdef _WIN32
#include "checks/windows_text.h"
#endif
#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::ProgramResult;
using testing::RunProgram;
using testing::TempFolder;

ProgramResult RunCheck(const std::vector<std::string>& args) {
  return RunProgram(VELKARO_CHECK_BIN, args);
}

void WriteNpcFolder(const TempFolder& dir, const std::string& folder) {
  dir.Write(folder + "/Script/npcdata.txt", "npc_begin\tx\t7\t[g]\tnpc_end\n");
  dir.Write(folder + "/client/npcgrp.txt",
            "npcgrp_begin\tnpc_id=8\tnpc_name=[g]\t\n");
}

TEST(CliPathsTest, FolderWithCyrillicLetters) {
  TempFolder dir;
  WriteNpcFolder(dir, "Данные игры");
  ProgramResult r = RunCheck({"--format", "tsv", "npcs", dir.path() + "/Данные игры"});
  EXPECT_EQ(r.status, 1) << r.err;
  // Exactly these bytes: UTF-8, and LF alone at each line's end.
  EXPECT_EQ(r.out,
            "4\tNpc id= 7 отсутсвует в client\\npcgrp.txt\n"
            "5\tNpc id= 8 отсутсвует в Script\\npcdata.txt\n"
            "6\tSysname Mithmatch!!!npcdata.id= 7, npcdata.sysname=g, "
            "client Sysname=\n");
  EXPECT_EQ(r.err, "");

  r = RunCheck({"npcs", dir.path() + "/Нет такой"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velkaro-check: " + testing::ShownPath(dir.path() + "/Нет такой") + ": no such folder\n");
}

// A folder given as "/..." is a folder, never an option (Windows programs
// often take "/x" for options).
TEST(CliPathsTest, FolderBeginningWithSlashIsAFolder) {
  const std::string sample = VELKARO_SAMPLE_DIR;
  if (sample[0] != '/') GTEST_SKIP() << "the sample folder's path has no leading /";
  ProgramResult r = RunCheck({"--format", "tsv", "npcs", sample});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("4\tNpc id="), std::string::npos);
  r = RunCheck({"npcs", "/velkaro-no-such-folder"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velkaro-check: " + testing::ShownPath("/velkaro-no-such-folder") + ": no such folder\n");
}

#ifdef _WIN32
// Command lines as cmd and PowerShell pass them, and the paths written back:
// the folder as given with '\' for '/' ("C:/Game" is "C:\Game"), then '\'
// between the parts below it.
TEST(CliPathsTest, WindowsCommandLinesAndPaths) {
  TempFolder dir;
  for (const char* folder : {"with space/my data", "sub/data"}) {
    dir.Write(std::string(folder) + "/Script/Itemdata.txt",
              "item_begin\tweapon\t7\t[sword]\titem_end\n");
    dir.Write(std::string(folder) + "/client/Itemname-e.txt", "");
    dir.Write(std::string(folder) + "/client/armorgrp.txt",
              "a\tobject_id=7\tobject_name=[sword]\t\n");
    for (const char* group : {"weapongrp", "etcitemgrp"}) {
      dir.Write(std::string(folder) + "/client/" + group + ".txt", "");
    }
  }
  dir.Write("nonpc/Script/npcdata.txt", "");
  const std::string line1 = ":1: Item id= 7 отсутсвует в client\\Itemname-e.txt\n";
  struct Case {
    std::wstring arguments;
    std::string gnu_path;  // the path before ":1:"
  } cases[] = {
      // PowerShell's tab completion: the closing quote after a '\'.
      {LR"( --format gnu items "with space\my data\")", "with space\\my data\\"},
      // ... which swallows what follows it.
      {LR"( items "with space\my data\" --format gnu)", "with space\\my data\\"},
      {LR"( --format gnu items "with space\my data")", "with space\\my data\\"},
      {LR"( --format gnu items sub\data\)", "sub\\data\\"},
      {LR"( --format gnu items sub\data)", "sub\\data\\"},
      // '/' as Windows programs write it too: shown as '\'.
      {LR"( --format gnu items sub/data/)", "sub\\data\\"},
      {LR"( --format gnu items sub/data)", "sub\\data\\"},
      {LR"( --format gnu items "with space/my data")", "with space\\my data\\"},
      {L" --format gnu items " + Widen(testing::WithSlashes(dir.path()) + "/sub/data"),
       dir.path() + "\\sub\\data\\"},
  };
  for (const Case& c : cases) {
    ProgramResult r = testing::RunCommandLine(VELKARO_CHECK_BIN, c.arguments, dir.path());
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, c.gnu_path + "Script\\Itemdata.txt" + line1) << r.err;
  }

  // From the current folder, no ".\" in front.
  ProgramResult r = RunProgram(VELKARO_CHECK_BIN, {"--format", "gnu", "items"},
                               dir.path() + "\\sub\\data");
  EXPECT_EQ(r.out, "Script\\Itemdata.txt" + line1) << r.err;

  r = testing::RunCommandLine(VELKARO_CHECK_BIN, LR"( --format json items "with space\my data\")",
                              dir.path());
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["folder"], "with space\\my data\\");
  EXPECT_EQ(doc["1"][0]["path"], "with space\\my data\\Script\\Itemdata.txt");

  // Errors name the folder the same way.
  r = testing::RunCommandLine(VELKARO_CHECK_BIN, LR"( npcs "..\nonpc\")",
                              dir.path() + "\\sub");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
            "velkaro-check: client\\npcgrp.txt: Invalid filename. "
            "There is no folder client in ..\\nonpc\\.");
  r = testing::RunCommandLine(VELKARO_CHECK_BIN, LR"( npcs nowhere\)", dir.path());
  EXPECT_EQ(r.err, "velkaro-check: nowhere\\: no such folder\n");
  r = testing::RunCommandLine(VELKARO_CHECK_BIN, LR"( npcs no/where/)", dir.path());
  EXPECT_EQ(r.err, "velkaro-check: no\\where\\: no such folder\n");
  r = testing::RunCommandLine(VELKARO_CHECK_BIN, LR"( --format json --output out/x.json items sub/data)",
                              dir.path());
  EXPECT_EQ(r.err.rfind("velkaro-check: cannot write the report to out\\x.json: ", 0), 0u)
      << r.err;
}

// "/?" asks for the help, as it does of Windows' own programs.
TEST(CliPathsTest, SlashQuestionMarkPrintsTheHelp) {
  const ProgramResult help = RunCheck({"--help"});
  ASSERT_EQ(help.status, 0);
  for (const wchar_t* line : {L" /?", L" items /?", L" /? --format json"}) {
    ProgramResult r = testing::RunCommandLine(VELKARO_CHECK_BIN, line);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, help.out);
  }
}
#endif

}  // namespace
}  // namespace velkaro
