/*
 * Tests RunItemCheck, which reads three client group files, the script item data and the client
 * item-name file into the tables of CheckTables, then appends findings to three result lists: list
 * 1 for script ids absent from the name file, list 2 for name ids absent from the script, and list
 * 3 for script records whose sysname differs from the group record with that id. Every test writes
 * files into a temporary folder with CRLF line ends and runs through a disk Env. The fixture keeps
 * one CheckTables and three LineLists per test, so a second Run sees the tables and lines left by
 * the first. Failures arrive as IoError for files and CheckError for table or list limits.
 */
#include "tests/testing/finding_lists.h"
#include "checks/item_check.h"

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

std::string File(const Lines& lines) { return testing::JoinLines(lines, "\r\n"); }

// The check takes a group record's id from the object_id= key and its sysname from the first
// bracket pair, so the tag and weight fields around them must not change the result.
std::string Group(const std::string& id, const std::string& name) {
  return "armor_begin\ttag=1\tobject_id=" + id + "\tobject_name=[" + name +
         "]\tweight=10\tarmor_end";
}
// A script record's id is the third tab field (after "item_begin" and "armor") and its sysname is
// the first bracketed text.
std::string Script(const std::string& id, const std::string& name) {
  return "item_begin\tarmor\t" + id + "\t[" + name + "]\tprice=5\titem_end";
}
// Every name line carries the same name text, so the name file contributes only ids to the check.
std::string Name(const std::string& id) {
  return "item_name_begin\tid=" + id + "\tname=[Some Name]\titem_name_end";
}

// The wording goes through Cp1251 because the check writes these messages in that single-byte
// encoding, as LinesAreExactBytes pins down.
std::string MissingInClient(const std::string& id) {
  return "Item id= " + id + Cp1251(" отсутсвует в client\\Itemname-e.txt");
}
std::string MissingInScript(const std::string& id) {
  return "Item id= " + id + Cp1251(" отсутсвует в \\Script\\Itemdata.txt");
}
// When no group record has the id, the client sysname is empty and the line ends right after
// "client Sysname=".
std::string Mismatch(const std::string& id, const std::string& script,
                     const std::string& client) {
  return "Sysname Mithmatch!!!itemdata.id= " + id + ", itemdata.sysname=" +
         script + ", client Sysname=" + client;
}

class ItemCheckTest : public ::testing::Test {
 protected:
  void WriteFiles(const Lines& armor, const Lines& weapon, const Lines& etc,
                  const Lines& script, const Lines& names) {
    dir_.Write("client/armorgrp.txt", File(armor));
    dir_.Write("client/weapongrp.txt", File(weapon));
    dir_.Write("client/etcitemgrp.txt", File(etc));
    dir_.Write("Script/Itemdata.txt", File(script));
    dir_.Write("client/Itemname-e.txt", File(names));
  }

  // The optional env lets a test swap in a failing reader while keeping the fixture's tables and
  // lists.
  void Run(Env* env = nullptr) {
    RunItemCheck(env ? *env : *env_, tables_, list1_, list2_, list3_);
  }

  // Runs expecting an I/O error; returns it.
  IoError RunFailing(Env* env = nullptr) {
    try {
      Run(env);
    } catch (const IoError& e) {
      return e;
    }
    // ADD_FAILURE records the failure without leaving the function, so some IoError must still be
    // returned.
    ADD_FAILURE() << "the run did not fail";
    return IoError(0, "");
  }

  void ExpectNoLines() {
    EXPECT_EQ(list1_.lines, Lines{});
    EXPECT_EQ(list2_.lines, Lines{});
    EXPECT_EQ(list3_.lines, Lines{});
  }

  TempFolder dir_;
  // This relies on dir_ being declared above env_, since members are initialised in declaration
  // order and the disk Env needs the folder's path.
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
  CheckTables tables_;
  LineList list1_, list2_, list3_;
};

// The "// header" line does not start with item_begin, so it makes no script record and cannot be
// reported.
TEST_F(ItemCheckTest, AgreeingFilesGiveNoLines) {
  WriteFiles({Group("1", "a")}, {Group("2", "b")}, {Group("3", "c")},
             {"// header", Script("1", "a"), Script("2", "b"), Script("3", "c")},
             {Name("1"), Name("2"), Name("3")});
  Run();
  ExpectNoLines();
}

// Lines follow the order of the records, not of the ids: list 1 follows script order and keeps
// both copies of 41, list 2 gives 99 before 98 as in the name file, and list 3 reports 40 and 41
// with an empty client name because no group file has them.
TEST_F(ItemCheckTest, ReportsEachKindOfFindingInSlotOrder) {
  WriteFiles({Group("10", "leather_tunic"), Group("11", "iron_helmet")},
             {Group("20", "short_sword")},
             {Group("30", "healing_potion")},
             {Script("10", "leather_tunic"), Script("11", "iron_helm"),
              Script("40", "fire_wand"), Script("20", "short_sword"),
              Script("41", "ice_wand"), Script("30", "healing_potion"),
              Script("41", "ice_wand")},
             {Name("10"), Name("11"), Name("99"), Name("20"), Name("30"),
              Name("98")});
  Run();
  EXPECT_EQ(list1_.lines,
            (Lines{MissingInClient("40"), MissingInClient("41"),
                   MissingInClient("41")}));
  EXPECT_EQ(list2_.lines, (Lines{MissingInScript("99"), MissingInScript("98")}));
  EXPECT_EQ(list3_.lines,
            (Lines{Mismatch("11", "iron_helm", "iron_helmet"),
                   Mismatch("40", "fire_wand", ""),
                   Mismatch("41", "ice_wand", ""),
                   Mismatch("41", "ice_wand", "")}));
}

// The expected bytes are spelled out here rather than built with Cp1251, so the exact output is
// fixed even if that helper changes.
TEST_F(ItemCheckTest, LinesAreExactBytes) {
  WriteFiles({}, {}, {}, {Script("57", "x")}, {Name("58")});
  Run();
  ASSERT_EQ(list1_.lines.size(), 1u);
  EXPECT_EQ(list1_.lines[0],
            "Item id= 57 \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3\xE5\xF2 \xE2 "
            "client\\Itemname-e.txt");
  EXPECT_EQ(list2_.lines[0],
            "Item id= 58 \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3\xE5\xF2 \xE2 "
            "\\Script\\Itemdata.txt");
  EXPECT_EQ(list3_.lines[0],
            "Sysname Mithmatch!!!itemdata.id= 57, itemdata.sysname=x, "
            "client Sysname=");
}

// Id 5 is in armorgrp and etcitemgrp; etcitemgrp is read last, so its sysname is the one compared
// and the script's from_armor mismatches.
TEST_F(ItemCheckTest, LaterGroupFileWinsForADuplicateId) {
  WriteFiles({Group("5", "from_armor")}, {Group("6", "w")},
             {Group("5", "from_etc")},
             {Script("5", "from_armor"), Script("6", "w")}, {Name("5"), Name("6")});
  Run();
  EXPECT_EQ(list3_.lines, (Lines{Mismatch("5", "from_armor", "from_etc")}));
}

// Ids are never parsed as numbers: "12" does not match "012" and "7" does not match "7 ", so 12
// and 7 are missing from the names, while 12 still matches its group record and only 7 mismatches.
TEST_F(ItemCheckTest, IdsCompareAsBytes) {
  WriteFiles({Group("12", "a"), Group("7 ", "b")}, {}, {},
             {Script("12", "a"), Script("7", "b")}, {Name("012"), Name("7 ")});
  Run();
  EXPECT_EQ(list1_.lines, (Lines{MissingInClient("12"), MissingInClient("7")}));
  EXPECT_EQ(list2_.lines, (Lines{MissingInScript("012"), MissingInScript("7 ")}));
  EXPECT_EQ(list3_.lines, (Lines{Mismatch("7", "b", "")}));
}

// A script line makes a record only if it starts with exactly "item_begin", case and all, so
// "item_beginning" counts and becomes slot 1 with id 4. List 3 is left unchecked because the group
// files are empty.
TEST_F(ItemCheckTest, OnlyItemBeginLinesMakeScriptRecords) {
  WriteFiles({}, {}, {},
             {"Item_begin\tarmor\t1\t[a]\t", " item_begin\tarmor\t2\t[b]\t", "",
              "item_begi", "set_begin\tx\t3\t[c]\t",
              "item_beginning\tarmor\t4\t[d]\t", "item_begin\tarmor\t5\t[e]\t"},
             {Name("4"), Name("5")});
  Run();
  EXPECT_EQ(tables_.itemdata.size(), 2);
  EXPECT_EQ(tables_.itemdata.slot(1).id, "4");
  EXPECT_EQ(tables_.itemdata.slot(2).sysname, "e");
  EXPECT_EQ(list1_.lines, Lines{});
  EXPECT_EQ(list2_.lines, Lines{});
}

// Every client line takes a slot, header and blank ones too, and the three group files share one
// table: armor fills slots 1 and 2, weapon 3 and 4, and etcitem slot 5.
TEST_F(ItemCheckTest, EveryClientLineTakesASlotAcrossTheGroupFiles) {
  WriteFiles({"armor header", Group("1", "a")}, {"", Group("2", "b")},
             {Group("3", "c")}, {Script("3", "c")}, {"header", "", Name("3")});
  Run();
  ASSERT_EQ(tables_.itemgrp.size(), 5);
  EXPECT_EQ(tables_.itemgrp.slot(4).id, "2");
  EXPECT_EQ(tables_.itemgrp.slot(5).sysname, "c");
  EXPECT_EQ(tables_.itemname.size(), 3);
  ExpectNoLines();  // blank and header lines have empty ids, like free slots
}

// The tables are refilled on every run, but the lists are only ever appended to, so the same files
// give the same lines twice.
TEST_F(ItemCheckTest, RepeatedRunsAppend) {
  WriteFiles({Group("1", "a")}, {}, {}, {Script("1", "b"), Script("2", "c")},
             {Name("1"), Name("3")});
  Run();
  Lines first1 = list1_.lines, first2 = list2_.lines, first3 = list3_.lines;
  ASSERT_FALSE(first1.empty());
  ASSERT_FALSE(first2.empty());
  ASSERT_FALSE(first3.empty());
  Run();
  auto twice = [](const Lines& l) {
    Lines out = l;
    out.insert(out.end(), l.begin(), l.end());
    return out;
  };
  EXPECT_EQ(list1_.lines, twice(first1));
  EXPECT_EQ(list2_.lines, twice(first2));
  EXPECT_EQ(list3_.lines, twice(first3));
}

// The second run must rebuild itemdata and itemname rather than merge into them; id 2 stays only
// in the group file, and a group record no script line refers to gives no line.
TEST_F(ItemCheckTest, ShortenedFileLeavesNoStaleRecords) {
  WriteFiles({Group("1", "a"), Group("2", "b")}, {}, {},
             {Script("1", "a"), Script("2", "b")}, {Name("1"), Name("2")});
  Run();
  ExpectNoLines();
  // Item 2 is gone from the script and the client names; the group file
  // still has it. No line may come from the first run's records.
  WriteFiles({Group("1", "a"), Group("2", "b")}, {}, {}, {Script("1", "a")},
             {Name("1")});
  Run();
  ExpectNoLines();
  EXPECT_EQ(tables_.itemdata.size(), 1);
  EXPECT_FALSE(tables_.itemdata.HasId("2"));
  EXPECT_FALSE(tables_.itemname.HasId("2"));
}

// Builds `count` lines whose ids run upward from `from`, each made by `make`.
Lines Numbered(int from, int count, std::string (*make)(const std::string&)) {
  Lines out;
  for (int i = 0; i < count; ++i) out.push_back(make(std::to_string(from + i)));
  return out;
}
std::string GroupA(const std::string& id) { return Group(id, "a"); }
std::string ScriptA(const std::string& id) { return Script(id, "a"); }

// 6000 + 3000 + 1001 lines make 10001, one over kDefaultMaxRecords, so the 1001st etcitemgrp line
// overflows the shared table after the first 10000 are stored.
TEST_F(ItemCheckTest, MoreRecordsThanATableHoldsStopTheRun) {
  // 10,001 group lines across three files: the last file overflows.
  WriteFiles(Numbered(1, 6000, GroupA), Numbered(6001, 3000, GroupA),
             Numbered(9001, 1001, GroupA), {Script("1", "a")}, {Name("1")});
  try {
    Run();
    FAIL() << "no error";
  } catch (const CheckError& e) {
    // The three group files fill one table, so the error names them all.
    EXPECT_STREQ(e.what(),
                 "More than 10000 records in client\\armorgrp.txt, "
                 "client\\weapongrp.txt and client\\etcitemgrp.txt. A larger "
                 "--max-records lets the tables hold more");
  }
  // No line is written when a table overflows: the findings only come after all the files were
  // read.
  ExpectNoLines();
  EXPECT_EQ(tables_.itemgrp.size(), kDefaultMaxRecords);

  // 10,000 exactly is fine; one more qualifying script line is not.
  WriteFiles({}, {}, {}, Numbered(1, 10000, ScriptA), {Name("1")});
  Run();
  EXPECT_EQ(tables_.itemdata.size(), kDefaultMaxRecords);
  Lines script = Numbered(1, 10000, ScriptA);
  script.push_back("not an item line");
  script.push_back(Script("10001", "a"));
  WriteFiles({}, {}, {}, script, {Name("1")});
  LineList a, b, c;
  EXPECT_THROW(RunItemCheck(*env_, tables_, a, b, c), CheckError);
  EXPECT_TRUE(a.lines.empty() && b.lines.empty() && c.lines.empty());
}

// Ids 2 to 10000 give the 9999 list-2 lines. The free itemdata slots are not reported in list 1
// even though they hold empty ids.
TEST_F(ItemCheckTest, FullTableAddsNoLinesForUnwrittenSlots) {
  // itemname is full, so the empty id is no longer in it; only the one
  // written itemdata record may be judged.
  WriteFiles({Group("1", "a")}, {}, {}, {Script("1", "a")},
             Numbered(1, 10000, Name));
  Run();
  EXPECT_EQ(list1_.lines, Lines{});
  EXPECT_EQ(list2_.lines.size(), 9999u);
  EXPECT_EQ(list2_.lines.front(), MissingInScript("2"));
  EXPECT_EQ(list3_.lines, Lines{});
}

// armorgrp is rewritten before the failing run, yet id 1 still maps to "a": the missing weapongrp
// is found on opening, before any group file is read into the table.
TEST_F(ItemCheckTest, MissingGroupFileStopsTheRunAndChangesNoTable) {
  WriteFiles({Group("1", "a")}, {Group("2", "b")}, {}, {Script("1", "a")},
             {Name("1")});
  Run();
  ExpectNoLines();
  dir_.Write("client/armorgrp.txt", File({Group("1", "changed")}));
  dir_.Remove("client/weapongrp.txt");
  IoError e = RunFailing();
  EXPECT_EQ(e.code(), 2);
  EXPECT_STREQ(e.what(), "File not found");
  EXPECT_EQ(e.file(), "client\\weapongrp.txt");
  ExpectNoLines();
  EXPECT_EQ(tables_.itemgrp.size(), 2);
  EXPECT_EQ(tables_.itemgrp.LookupSysname("1"), "a");
  EXPECT_EQ(tables_.itemgrp.LookupSysname("2"), "b");
}

// The check opens all five files before it reads any.
TEST_F(ItemCheckTest, MissingNameFileLeavesEveryTableAsItWas) {
  WriteFiles({Group("1", "a")}, {}, {}, {Script("1", "a")}, {Name("1")});
  Run();
  dir_.Write("client/armorgrp.txt", File({Group("1", "changed")}));
  dir_.Write("Script/Itemdata.txt", File({Script("5", "other")}));
  dir_.Remove("client/Itemname-e.txt");
  EXPECT_EQ(RunFailing().code(), 2);
  ExpectNoLines();
  EXPECT_EQ(tables_.itemgrp.LookupSysname("1"), "a");
  EXPECT_EQ(tables_.itemdata.slot(1).id, "1");
  EXPECT_EQ(tables_.itemname.slot(1).id, "1");
}

// With no client folder, the first file opened, armorgrp, fails with code 3 rather than 2.
TEST_F(ItemCheckTest, MissingClientFolderIsInvalidFilename) {
  dir_.Write("Script/Itemdata.txt", File({Script("1", "a")}));
  IoError e = RunFailing();
  EXPECT_EQ(e.code(), 3);
  EXPECT_STREQ(e.what(), "Invalid filename");
  EXPECT_EQ(e.file(), "client\\armorgrp.txt");
  ExpectNoLines();
}

// A folder standing where the name file should be gives code 5, not the code 2 of a missing file.
TEST_F(ItemCheckTest, FolderWhereAFileShouldBeIsAccessDenied) {
  WriteFiles({}, {}, {}, {Script("1", "a")}, {Name("1")});
  dir_.Remove("client/Itemname-e.txt");
  dir_.MakeFolder("client/Itemname-e.txt");
  IoError e = RunFailing();
  EXPECT_EQ(e.code(), 5);
  EXPECT_STREQ(e.what(), "File access denied");
  ExpectNoLines();
}

// The read fails exactly at the start of the second script line, since first is the first line
// plus its CRLF.
TEST_F(ItemCheckTest, ReadFailingPartWayKeepsTheRecordsBeforeIt) {
  std::string first = Script("1", "a") + "\r\n";
  WriteFiles({Group("1", "a")}, {}, {},
             {Script("1", "a"), Script("2", "b"), Script("3", "c")}, {Name("1")});
  testing::FailingReadEnv failing(*env_, "Script\\Itemdata.txt", first.size(),
                                  30);
  IoError e = RunFailing(&failing);
  EXPECT_EQ(e.code(), 30);
  EXPECT_STREQ(e.what(), "I/O error 30");
  ExpectNoLines();
  // Records read before the failure stay in the table, and the group file was read in full before
  // the script.
  EXPECT_EQ(tables_.itemdata.size(), 1);
  EXPECT_EQ(tables_.itemdata.slot(1).id, "1");
  EXPECT_EQ(tables_.itemgrp.slot(1).sysname, "a");
}

// A result list that takes `room` lines and refuses the next, as a full
// list box does.
class RefusingList final : public ResultList {
 public:
  explicit RefusingList(size_t room) : room_(room) {}
  // Throws CheckError(kUnableToInsertLine) once `room` lines are held, so a room of 0 refuses the
  // very first line.
  void append(const Finding& finding) override {
    if (lines.size() == room_) throw CheckError(kUnableToInsertLine);
    lines.push_back(finding.text);
  }
  Lines lines;

 private:
  size_t room_;
};

// The lists are filled one after another, list 1 in full, then list 2, then list 3, and the run
// ends at the first refusal.
TEST_F(ItemCheckTest, RefusedLineEndsTheRunAndKeepsTheLinesBeforeIt) {
  WriteFiles({Group("1", "a")}, {}, {},
             {Script("1", "b"), Script("2", "c"), Script("3", "d")}, {Name("1")});
  RefusingList list2(0), list3(1);
  try {
    RunItemCheck(*env_, tables_, list1_, list2, list3);
    FAIL() << "no error";
  } catch (const CheckError& e) {
    EXPECT_STREQ(e.what(), "Unable to insert a line");
  }
  // List 1 came first and is whole; list 2 had no line to refuse; list 3
  // holds the line before the refused one.
  EXPECT_EQ(list1_.lines, (Lines{MissingInClient("2"), MissingInClient("3")}));
  // Id 1 is in the script, so the name file gives no list-2 line and the empty list is never asked
  // to refuse.
  EXPECT_EQ(list2.lines, Lines{});
  // Id 1 mismatches (b against a) and fills the one place; id 2's mismatch is the refused line.
  EXPECT_EQ(list3.lines, Lines{Mismatch("1", "b", "a")});
}

}  // namespace
}  // namespace velkaro
