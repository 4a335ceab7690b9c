/*
 * Runs RunNpcCheck over a script npcdata file and a client npcgrp file written to a temporary
 * folder, then checks the three finding lists it fills. list4_ gets script ids missing in the
 * client, list5_ gets client ids missing in the script, and list6_ gets name mismatches. Helpers
 * build tab-separated lines of each file and the exact expected finding texts, with their
 * non-ASCII parts converted by Cp1251. The fixture's tables and lists live across Run calls, so
 * tests can check what repeated runs append and what the tables keep after failed opens, failed
 * reads and overflow.
 */
#include "tests/testing/finding_lists.h"
#include "checks/npc_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/errors.h"
#include "checks/record_tables.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::Cp1251;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// Joins with LF only; the last line gets no line end.
std::string File(const Lines& lines) { return testing::JoinLines(lines, "\n"); }

// Script line: the id is the third tab field, and the name sits between [ and ] in the fourth.
std::string Script(const std::string& id, const std::string& name) {
  return "npc_begin\twarrior\t" + id + "\t[" + name + "]\tlevel=3\tnpc_end";
}
// Client line: the id and name are found by their npc_id= and npc_name= keys rather than by
// position.
std::string Client(const std::string& id, const std::string& name) {
  return "npcgrp_begin\tnpc_id=" + id + "\tnpc_name=[" + name +
         "]\tclass_name=[X]\tnpcgrp_end";
}

std::string MissingInClient(const std::string& id) {
  return "Npc id= " + id + Cp1251(" отсутсвует в client\\npcgrp.txt");
}
std::string MissingInScript(const std::string& id) {
  return "Npc id= " + id + Cp1251(" отсутсвует в Script\\npcdata.txt");
}
// Expected list6_ text; client is empty when the client has no record with the id.
std::string Mismatch(const std::string& id, const std::string& script,
                     const std::string& client) {
  return "Sysname Mithmatch!!!npcdata.id= " + id + ", npcdata.sysname=" +
         script + ", client Sysname=" + client;
}

class NpcCheckTest : public ::testing::Test {
 protected:
  // On disk the paths use slashes, while errors name the files with backslashes.
  void WriteFiles(const Lines& script, const Lines& client) {
    dir_.Write("Script/npcdata.txt", File(script));
    dir_.Write("client/npcgrp.txt", File(client));
  }
  // A given env replaces env_ for one run, as FailingReadEnv does below. tables_ and the lists are
  // not reset between calls.
  void Run(Env* env = nullptr) {
    RunNpcCheck(env ? *env : *env_, tables_, list4_, list5_, list6_);
  }
  void ExpectNoLines() {
    EXPECT_EQ(list4_.lines, Lines{});
    EXPECT_EQ(list5_.lines, Lines{});
    EXPECT_EQ(list6_.lines, Lines{});
  }

  TempFolder dir_;
  // Declared after dir_, so dir_ is already constructed when its path is read here.
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
  CheckTables tables_;
  LineList list4_, list5_, list6_;
};

TEST_F(NpcCheckTest, AgreeingFilesGiveNoLines) {
  WriteFiles({Script("1", "goblin"), Script("2", "wolf")},
             {Client("2", "wolf"), Client("1", "goblin")});
  Run();
  ExpectNoLines();
}

// Findings come in slot order: list4_ and list6_ follow the script file (5 before 6, 5 before 2),
// and list5_ follows the client file (9 before 8).
TEST_F(NpcCheckTest, ReportsEachKindOfFindingInSlotOrder) {
  WriteFiles({Script("1", "goblin"), Script("5", "bat"), Script("2", "orc_archer"),
              Script("6", "")},
             {Client("1", "goblin"), Client("9", "gatekeeper"),
              Client("2", "orc_scout"), Client("8", "guard")});
  Run();
  EXPECT_EQ(list4_.lines, (Lines{MissingInClient("5"), MissingInClient("6")}));
  EXPECT_EQ(list5_.lines, (Lines{MissingInScript("9"), MissingInScript("8")}));
  // 6 has an empty name of its own, so its missing client name is no mismatch.
  EXPECT_EQ(list6_.lines, (Lines{Mismatch("5", "bat", ""),
                                 Mismatch("2", "orc_archer", "orc_scout")}));
}

// The expected bytes are written out here rather than built with Cp1251, so the helpers' encoding
// is checked as well.
TEST_F(NpcCheckTest, LinesAreExactBytes) {
  WriteFiles({Script("20006", "marsh_lizard")}, {Client("30003", "olm")});
  Run();
  EXPECT_EQ(list4_.lines, Lines{"Npc id= 20006 \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3"
                                "\xE5\xF2 \xE2 client\\npcgrp.txt"});
  EXPECT_EQ(list5_.lines, Lines{"Npc id= 30003 \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3"
                                "\xE5\xF2 \xE2 Script\\npcdata.txt"});
  EXPECT_EQ(list6_.lines, Lines{"Sysname Mithmatch!!!npcdata.id= 20006, "
                                "npcdata.sysname=marsh_lizard, client Sysname="});
}

// Id 1 sits in client slots 1 and 3, and lookup takes slot 3's hobgoblin, so id 1 is the only
// mismatch.
TEST_F(NpcCheckTest, LastClientLineWinsForADuplicateId) {
  WriteFiles({Script("1", "goblin"), Script("2", "wolf")},
             {Client("1", "goblin"), Client("2", "wolf"), Client("1", "hobgoblin")});
  Run();
  EXPECT_EQ(list6_.lines, (Lines{Mismatch("1", "goblin", "hobgoblin")}));
}

// Every line takes a slot whether or not it is a record: 4 script slots and 3 client slots, with
// id 1 in script slot 4.
TEST_F(NpcCheckTest, BlankHeaderAndCommentLinesTakeASlot) {
  WriteFiles({"// npcs", "", "id\tkind\tname", Script("1", "goblin")},
             {"", "npc_id\tnpc_name", Client("1", "goblin")});
  Run();
  EXPECT_EQ(tables_.npcdata.size(), 4);
  EXPECT_EQ(tables_.npcgrp.size(), 3);
  EXPECT_EQ(tables_.npcdata.slot(4).id, "1");
  ExpectNoLines();
}

TEST_F(NpcCheckTest, FieldRulesOfBothFiles) {
  // One tab: no third field, so an empty id; "npc_id=" found inside a longer
  // key; a "[" missing from the script line gives an empty name.
  WriteFiles({"7\tno name", "npc_begin\twarrior\t3\tno_brackets]\t"},
             {"x_npc_id=3\tnpc_name=[]", "npc_id=7\tnpc_name=[x]"});
  Run();
  EXPECT_EQ(tables_.npcdata.slot(1).id, "");
  EXPECT_EQ(tables_.npcdata.slot(2).sysname, "");
  EXPECT_EQ(tables_.npcgrp.slot(1).id, "3");
  // The empty script id from slot 1 is found in npcgrp, whose unwritten slots hold the empty id.
  // Script id 3 matches the client id read from x_npc_id=3.
  EXPECT_EQ(list4_.lines, Lines{});
  // Client id 7 has no script match because "7\tno name" has only one tab and so gave an empty id.
  EXPECT_EQ(list5_.lines, Lines{MissingInScript("7")});
  EXPECT_EQ(list6_.lines, Lines{});
}

// itemgrp is filled by hand and must survive both runs. Each run reloads the npc tables but
// appends to the lists, so every finding appears twice.
TEST_F(NpcCheckTest, RepeatedRunsAppendAndLeaveItemTablesAlone) {
  tables_.itemgrp.Clear();
  tables_.itemgrp.Append("keep", "me");
  WriteFiles({Script("1", "a")}, {Client("2", "b")});
  Run();
  Run();
  EXPECT_EQ(list4_.lines, (Lines{MissingInClient("1"), MissingInClient("1")}));
  EXPECT_EQ(list5_.lines, (Lines{MissingInScript("2"), MissingInScript("2")}));
  // The one mismatch per run is id 1, "a", against the empty client name.
  EXPECT_EQ(list6_.lines.size(), 2u);
  EXPECT_EQ(tables_.itemgrp.LookupSysname("keep"), "me");
}

// The Script folder is never created. The error carries code 3 and the backslash form of the name,
// and no finding line is written before it.
TEST_F(NpcCheckTest, MissingScriptFolderIsInvalidFilename) {
  dir_.Write("client/npcgrp.txt", File({Client("1", "a")}));
  try {
    Run();
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 3);
    EXPECT_EQ(e.file(), "Script\\npcdata.txt");
  }
  ExpectNoLines();
}

// The first run loads id 1 into both tables. With npcgrp removed, the second run's open fails and
// both tables still hold the first run's records.
TEST_F(NpcCheckTest, FailedOpenChangesNoTableAndFailedReadKeepsScriptTable) {
  WriteFiles({Script("1", "a")}, {Client("1", "a")});
  Run();
  WriteFiles({Script("2", "b"), Script("3", "c")}, {Client("2", "b")});
  dir_.Remove("client/npcgrp.txt");
  EXPECT_THROW(Run(), IoError);
  EXPECT_EQ(tables_.npcdata.slot(1).id, "1");
  EXPECT_EQ(tables_.npcgrp.slot(1).id, "1");

  WriteFiles({Script("2", "b"), Script("3", "c")},
             {Client("2", "b"), Client("3", "c")});
  // The byte count covers the first client line and its LF. The checks below show npcgrp then
  // holds just that record, while npcdata already holds both new script records.
  testing::FailingReadEnv failing(*env_, "client\\npcgrp.txt",
                                  Client("2", "b").size() + 1, 30);
  EXPECT_THROW(Run(&failing), IoError);
  EXPECT_EQ(tables_.npcdata.size(), 2);
  EXPECT_EQ(tables_.npcgrp.size(), 1);
  EXPECT_EQ(tables_.npcgrp.slot(1).id, "2");
  ExpectNoLines();
}

TEST_F(NpcCheckTest, MoreThanATableOfClientLinesStopsTheRun) {
  Lines client;
  // One line more than kDefaultMaxRecords overflows npcgrp. The run stops with a CheckError that
  // names the file and the 10000 limit, and writes no finding lines.
  for (int i = 1; i <= kDefaultMaxRecords + 1; ++i) client.push_back(Client(std::to_string(i), "n"));
  WriteFiles({Script("1", "n")}, client);
  try {
    Run();
    FAIL() << "no error";
  } catch (const CheckError& e) {
    EXPECT_STREQ(e.what(), "More than 10000 records in client\\npcgrp.txt. A "
                           "larger --max-records lets the tables hold more");
  }
  ExpectNoLines();
}

TEST_F(NpcCheckTest, FullScriptTableAddsNoLinesForUnwrittenSlots) {
  Lines script;
  for (int i = 1; i <= kDefaultMaxRecords; ++i) script.push_back(Script(std::to_string(i), "n"));
  WriteFiles(script, {Client("1", "n"), Client("", "")});
  Run();
  // The blank client record's empty id is no longer in the full npcdata.
  EXPECT_EQ(list5_.lines, Lines{MissingInScript("")});
  // Script ids 2 to 10000 are absent from the client, giving 9999 lines in list4_. Each also
  // differs from the empty client name ("n" against ""), giving 9999 mismatches.
  EXPECT_EQ(list4_.lines.size(), 9999u);
  EXPECT_EQ(list6_.lines.size(), 9999u);
}

}  // namespace
}  // namespace velkaro
