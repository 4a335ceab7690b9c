// velkaro-check on folders that a system may read in its own way: names with
// Cyrillic letters, paths that begin with '/', names in other letter case.

#include <gtest/gtest.h>

#include <string>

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
  EXPECT_EQ(r.err, "velkaro-check: " + dir.path() + "/Нет такой: no such folder\n");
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
  EXPECT_EQ(r.err, "velkaro-check: /velkaro-no-such-folder: no such folder\n");
}

}  // namespace
}  // namespace velkaro
