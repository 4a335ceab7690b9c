// The item and the NPC check, held to the same rules: each case runs on
// both, through a description of each check's files and lines. What only
// one check has (the three group files, "item_begin", the NPC field rules)
// follows the shared cases.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_tables.h"
#include "checks/errors.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::Cp1251;
using testing::TempFolder;
using Lines = std::vector<std::string>;

// A client record: its id and its sysname.
struct Record {
  std::string id;
  std::string name;
};
using Records = std::vector<Record>;

using Check = void (*)(Env&, CheckTables&, ResultList&, ResultList&,
                       ResultList&, CheckProgress*);

std::string ItemScript(const std::string& id, const std::string& name) {
  return "item_begin\tarmor\t" + id + "\t[" + name + "]\tprice=5\titem_end";
}
std::string ItemGroup(const std::string& id, const std::string& name) {
  return "armor_begin\ttag=1\tobject_id=" + id + "\tobject_name=[" + name +
         "]\tweight=10\tarmor_end";
}
std::string ItemName(const std::string& id) {
  return "item_name_begin\tid=" + id + "\tname=[Some Name]\titem_name_end";
}
std::string NpcScript(const std::string& id, const std::string& name) {
  return "npc_begin\twarrior\t" + id + "\t[" + name + "]\tlevel=3\tnpc_end";
}
std::string NpcClient(const std::string& id, const std::string& name) {
  return "npcgrp_begin\tnpc_id=" + id + "\tnpc_name=[" + name +
         "]\tclass_name=[X]\tnpcgrp_end";
}

std::string CrLf(const Lines& lines) { return testing::JoinLines(lines, "\r\n"); }
std::string Lf(const Lines& lines) { return testing::JoinLines(lines, "\n"); }

// One of the five tables, by its name.
using Table = RecordTable& (CheckTables::*)();

// What the shared cases need to know of a check.
struct CheckKind {
  const char* what;
  Check run;
  const char* script_file;  // as the check names it
  const char* client_file;  // the client file that holds the ids
  Table script_table;
  Table client_table;  // of the client ids
  Table other_table;   // one the check must not touch
  std::string (*script)(const std::string& id, const std::string& name);
  // Writes the client side: each record as an id line and a name line
  // (one line for the NPCs).
  void (*write_client)(const TempFolder& dir, const Records& records);
  void (*write_script)(const TempFolder& dir, const Lines& lines);
  std::string missing_in_client_suffix;  // after "<prefix><id>"
  std::string missing_in_script_suffix;
  std::string id_prefix;
  std::string table_name;
  // The error when the data folder lacks `missing_folder`: the first file.
  const char* missing_folder;
  const char* first_file;
  // The client files that overflow first, as the error names them, and
  // their table.
  const char* client_overflow;
  Table client_overflow_table;

  std::string MissingInClient(const std::string& id) const {
    return id_prefix + id + missing_in_client_suffix;
  }
  std::string MissingInScript(const std::string& id) const {
    return id_prefix + id + missing_in_script_suffix;
  }
  std::string Mismatch(const std::string& id, const std::string& script_name,
                       const std::string& client_name) const {
    return "Sysname Mithmatch!!!" + table_name + ".id= " + id + ", " +
           table_name + ".sysname=" + script_name +
           ", client Sysname=" + client_name;
  }
};

const CheckKind kItems{
    "items", RunItemCheck, "Script\\Itemdata.txt", "client\\Itemname-e.txt",
    &CheckTables::itemdata, &CheckTables::itemname, &CheckTables::npcgrp,
    ItemScript,
    [](const TempFolder& dir, const Records& records) {
      Lines groups, names;
      for (const Record& r : records) {
        groups.push_back(ItemGroup(r.id, r.name));
        names.push_back(ItemName(r.id));
      }
      dir.Write("client/armorgrp.txt", CrLf(groups));
      dir.Write("client/weapongrp.txt", "");
      dir.Write("client/etcitemgrp.txt", "");
      dir.Write("client/Itemname-e.txt", CrLf(names));
    },
    [](const TempFolder& dir, const Lines& lines) {
      dir.Write("Script/Itemdata.txt", CrLf(lines));
    },
    Cp1251(" отсутсвует в client\\Itemname-e.txt"),
    // List 2 names the script file with a leading "\".
    Cp1251(" отсутсвует в \\Script\\Itemdata.txt"), "Item id= ", "itemdata",
    "client", "client\\armorgrp.txt",
    "client\\armorgrp.txt, client\\weapongrp.txt and client\\etcitemgrp.txt",
    &CheckTables::itemgrp};

const CheckKind kNpcs{
    "NPCs", RunNpcCheck, "Script\\npcdata.txt", "client\\npcgrp.txt",
    &CheckTables::npcdata, &CheckTables::npcgrp, &CheckTables::itemgrp,
    NpcScript,
    [](const TempFolder& dir, const Records& records) {
      Lines lines;
      for (const Record& r : records) lines.push_back(NpcClient(r.id, r.name));
      dir.Write("client/npcgrp.txt", Lf(lines));
    },
    [](const TempFolder& dir, const Lines& lines) {
      dir.Write("Script/npcdata.txt", Lf(lines));
    },
    Cp1251(" отсутсвует в client\\npcgrp.txt"),
    Cp1251(" отсутсвует в Script\\npcdata.txt"), "Npc id= ", "npcdata",
    "Script", "Script\\npcdata.txt", "client\\npcgrp.txt", &CheckTables::npcgrp};

class ChecksTest : public ::testing::TestWithParam<const CheckKind*> {
 protected:
  const CheckKind& kind() const { return *GetParam(); }

  // Script records as (id, name) pairs, each made a line of the script.
  Lines Script(const Records& records) const {
    Lines lines;
    for (const Record& r : records) lines.push_back(kind().script(r.id, r.name));
    return lines;
  }
  void Write(const Lines& script, const Records& client) {
    kind().write_script(dir_, script);
    kind().write_client(dir_, client);
  }
  void Run(Env* env = nullptr) {
    kind().run(env ? *env : *env_, tables_, lists_[0], lists_[1], lists_[2],
               nullptr);
  }
  IoError RunFailing(Env* env = nullptr) {
    try {
      Run(env);
    } catch (const IoError& e) {
      return e;
    }
    ADD_FAILURE() << "the run did not fail";
    return IoError(0, "");
  }
  const RecordTable& script_table() { return (tables_.*kind().script_table)(); }
  const RecordTable& client_table() { return (tables_.*kind().client_table)(); }
  Lines& list(int n) { return lists_[n - 1].lines; }
  void ExpectNoLines() {
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(list(n), Lines{}) << "list " << n;
  }

  TempFolder dir_;
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
  CheckTables tables_;
  LineList lists_[3];
};

INSTANTIATE_TEST_SUITE_P(BothChecks, ChecksTest, ::testing::Values(&kItems, &kNpcs),
                         [](const auto& info) {
                           return std::string(info.param == &kItems ? "Items" : "Npcs");
                         });

TEST_P(ChecksTest, AgreeingFilesGiveNoLines) {
  Lines script = {"// header"};
  for (const std::string& line : Script({{"1", "goblin"}, {"2", "wolf"}})) {
    script.push_back(line);
  }
  Write(script, {{"2", "wolf"}, {"1", "goblin"}});
  Run();
  ExpectNoLines();
}

TEST_P(ChecksTest, ReportsEachKindOfFindingInSlotOrder) {
  Write(Script({{"1", "goblin"}, {"5", "bat"}, {"2", "orc_archer"}, {"6", ""},
                {"7", "imp"}, {"7", "imp"}}),
        {{"1", "goblin"}, {"9", "gatekeeper"}, {"2", "orc_scout"}, {"8", "guard"}});
  Run();
  const CheckKind& k = kind();
  EXPECT_EQ(list(1), (Lines{k.MissingInClient("5"), k.MissingInClient("6"),
                            k.MissingInClient("7"), k.MissingInClient("7")}));
  EXPECT_EQ(list(2), (Lines{k.MissingInScript("9"), k.MissingInScript("8")}));
  // 6 has an empty name of its own, so its missing client name is no mismatch.
  EXPECT_EQ(list(3), (Lines{k.Mismatch("5", "bat", ""),
                            k.Mismatch("2", "orc_archer", "orc_scout"),
                            k.Mismatch("7", "imp", ""), k.Mismatch("7", "imp", "")}));
}

TEST_P(ChecksTest, LinesAreExactBytes) {
  Write(Script({{"57", "x"}}), {{"58", "y"}});
  Run();
  const bool items = &kind() == &kItems;
  const std::string missing = " \xEE\xF2\xF1\xF3\xF2\xF1\xE2\xF3\xE5\xF2 \xE2 ";
  EXPECT_EQ(list(1), Lines{(items ? "Item id= 57" : "Npc id= 57") + missing +
                           (items ? "client\\Itemname-e.txt" : "client\\npcgrp.txt")});
  EXPECT_EQ(list(2), Lines{(items ? "Item id= 58" : "Npc id= 58") + missing +
                           (items ? "\\Script\\Itemdata.txt" : "Script\\npcdata.txt")});
  EXPECT_EQ(list(3), Lines{items ? "Sysname Mithmatch!!!itemdata.id= 57, "
                                   "itemdata.sysname=x, client Sysname="
                                 : "Sysname Mithmatch!!!npcdata.id= 57, "
                                   "npcdata.sysname=x, client Sysname="});
}

TEST_P(ChecksTest, LastClientRecordWinsForADuplicateId) {
  Write(Script({{"1", "goblin"}, {"2", "wolf"}}),
        {{"1", "goblin"}, {"2", "wolf"}, {"1", "hobgoblin"}});
  Run();
  EXPECT_EQ(list(3), (Lines{kind().Mismatch("1", "goblin", "hobgoblin")}));
}

TEST_P(ChecksTest, IdsCompareAsBytes) {
  Write(Script({{"12", "a"}, {"7", "b"}}), {{"012", "a"}, {"7 ", "b"}});
  Run();
  const CheckKind& k = kind();
  EXPECT_EQ(list(1), (Lines{k.MissingInClient("12"), k.MissingInClient("7")}));
  EXPECT_EQ(list(2), (Lines{k.MissingInScript("012"), k.MissingInScript("7 ")}));
  EXPECT_EQ(list(3), (Lines{k.Mismatch("12", "a", ""), k.Mismatch("7", "b", "")}));
}

// A second run appends the same lines again, and a check leaves the other
// check's tables alone.
TEST_P(ChecksTest, RepeatedRunsAppendAndLeaveTheOtherTablesAlone) {
  RecordTable& other = (tables_.*kind().other_table)();
  other.Append("keep", "me");
  Write(Script({{"1", "b"}, {"2", "c"}}), {{"1", "a"}, {"3", "d"}});
  Run();
  const Lines first[] = {list(1), list(2), list(3)};
  for (const Lines& l : first) ASSERT_FALSE(l.empty());
  Run();
  for (int n = 1; n <= 3; ++n) {
    Lines twice = first[n - 1];
    twice.insert(twice.end(), first[n - 1].begin(), first[n - 1].end());
    EXPECT_EQ(list(n), twice) << "list " << n;
  }
  EXPECT_EQ(other.LookupSysname("keep"), "me");
}

// Two callers, as two windows do, each with its own tables, checking two
// folders in turn: each gets its own folder's lines, every time.
TEST_P(ChecksTest, TwoCallersCheckTwoFoldersInTurn) {
  TempFolder other;
  Write(Script({{"1", "a"}, {"2", "b"}}), {{"1", "a"}, {"3", "c"}});
  kind().write_script(other, Script({{"7", "x"}}));
  kind().write_client(other, {{"7", "y"}, {"8", "z"}});
  auto other_env = NewDiskEnv(other.path());
  CheckTables mine, theirs;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    LineList a[3], b[3];
    kind().run(*env_, mine, a[0], a[1], a[2], nullptr);
    kind().run(*other_env, theirs, b[0], b[1], b[2], nullptr);
    EXPECT_EQ(a[0].lines, Lines{kind().MissingInClient("2")});
    EXPECT_EQ(a[1].lines, Lines{kind().MissingInScript("3")});
    EXPECT_EQ(a[2].lines, Lines{kind().Mismatch("2", "b", "")});
    EXPECT_EQ(b[0].lines, Lines{});
    EXPECT_EQ(b[1].lines, Lines{kind().MissingInScript("8")});
    EXPECT_EQ(b[2].lines, Lines{kind().Mismatch("7", "x", "y")});
  }
}

TEST_P(ChecksTest, AShortenedFileLeavesNoStaleRecords) {
  Write(Script({{"1", "a"}, {"2", "b"}}), {{"1", "a"}, {"2", "b"}});
  Run();
  ExpectNoLines();
  Write(Script({{"1", "a"}}), {{"1", "a"}});
  Run();
  ExpectNoLines();
  EXPECT_EQ(script_table().size(), 1);
  EXPECT_FALSE(script_table().HasId("2"));
  EXPECT_FALSE(client_table().HasId("2"));
}

Records Numbered(int count, const std::string& name) {
  Records out;
  for (int i = 1; i <= count; ++i) out.push_back({std::to_string(i), name});
  return out;
}

// With any number of slots: one record more than a table holds, in the
// script or on the client, stops the run naming the file and the option.
TEST_P(ChecksTest, MoreRecordsThanATableHoldsStopTheRun) {
  for (int slots : {3, kDefaultMaxRecords}) {
    for (bool in_script : {true, false}) {
      SCOPED_TRACE(std::to_string(slots) + (in_script ? " script" : " client"));
      CheckTables tables(slots);
      const Records many = Numbered(slots + 1, "n");
      Write(Script(in_script ? many : Records{{"1", "n"}}),
            in_script ? Records{{"1", "n"}} : many);
      LineList a, b, c;
      try {
        kind().run(*env_, tables, a, b, c, nullptr);
        ADD_FAILURE() << "no error";
      } catch (const CheckError& e) {
        EXPECT_EQ(e.what(), "More than " + std::to_string(slots) + " records in " +
                                (in_script ? kind().script_file : kind().client_overflow) +
                                ". A larger --max-records lets the tables hold more");
      }
      EXPECT_TRUE(a.lines.empty() && b.lines.empty() && c.lines.empty());
      EXPECT_EQ((tables.*(in_script ? kind().script_table
                                    : kind().client_overflow_table))().size(),
                slots);
    }
  }
}

// With any number of slots: a table with an unwritten slot holds the empty
// id; a table exactly full does not, and its records are all judged.
TEST_P(ChecksTest, UnwrittenSlotsHoldTheEmptyIdUntilTheTableIsFull) {
  for (int slots : {3, 50, kDefaultMaxRecords}) {
    for (bool full : {true, false}) {
      SCOPED_TRACE(std::to_string(slots) + (full ? " full" : " not full"));
      CheckTables tables(slots);
      const int records = full ? slots : slots - 1;
      Write(Script(Numbered(records, "n")), {{"1", "n"}, {"", ""}});
      LineList lists[3];
      kind().run(*env_, tables, lists[0], lists[1], lists[2], nullptr);
      EXPECT_EQ(lists[0].lines.size(), static_cast<size_t>(records - 1));
      EXPECT_EQ(lists[1].lines,
                full ? Lines{kind().MissingInScript("")} : Lines{});
      EXPECT_EQ(lists[2].lines.size(), static_cast<size_t>(records - 1));
    }
  }
}

TEST_P(ChecksTest, AMissingFolderIsInvalidFilename) {
  dir_.MakeFolder(kind().missing_folder == std::string("client") ? "Script" : "client");
  Write(Script({{"1", "a"}}), {{"1", "a"}});
  dir_.Remove(kind().missing_folder);
  IoError e = RunFailing();
  EXPECT_EQ(e.code(), 3);
  EXPECT_STREQ(e.what(), "Invalid filename");
  EXPECT_EQ(e.file(), kind().first_file);
  ExpectNoLines();
}

// The check opens every file before it reads any: a missing one leaves
// every table as it was.
TEST_P(ChecksTest, AMissingFileStopsTheRunAndChangesNoTable) {
  Write(Script({{"1", "a"}}), {{"1", "a"}});
  Run();
  Write(Script({{"2", "b"}}), {{"2", "b"}});
  for (const char* file : {kind().script_file, kind().client_file}) {
    SCOPED_TRACE(file);
    std::string path = file;
    path[path.find('\\')] = '/';
    dir_.Remove(path);
    IoError e = RunFailing();
    EXPECT_EQ(e.code(), 2);
    EXPECT_STREQ(e.what(), "File not found");
    EXPECT_EQ(e.file(), file);
    ExpectNoLines();
    EXPECT_EQ(script_table().slot(1).id, "1");
    EXPECT_EQ(client_table().slot(1).id, "1");
    Write(Script({{"2", "b"}}), {{"2", "b"}});
  }
}

TEST_P(ChecksTest, AFolderWhereAFileShouldBeIsAccessDenied) {
  Write(Script({{"1", "a"}}), {{"1", "a"}});
  std::string path = kind().client_file;
  path[path.find('\\')] = '/';
  dir_.Remove(path);
  dir_.MakeFolder(path);
  IoError e = RunFailing();
  EXPECT_EQ(e.code(), 5);
  EXPECT_STREQ(e.what(), "File access denied");
  EXPECT_EQ(e.file(), kind().client_file);
  ExpectNoLines();
}

// A read that fails part way ends the run; the records read before it stay.
TEST_P(ChecksTest, AReadFailingPartWayKeepsTheRecordsBeforeIt) {
  const Lines script = Script({{"1", "a"}, {"2", "b"}, {"3", "c"}});
  Write(script, {{"1", "a"}});
  testing::FailingReadEnv failing(*env_, kind().script_file, script[0].size() + 2, 30);
  IoError e = RunFailing(&failing);
  EXPECT_EQ(e.code(), 30);
  EXPECT_STREQ(e.what(), "I/O error 30");
  EXPECT_EQ(e.file(), kind().script_file);
  ExpectNoLines();
  EXPECT_EQ(script_table().size(), 1);
  EXPECT_EQ(script_table().slot(1).id, "1");
}

// A result list that takes `room` lines and refuses the next, as a full
// list box does.
class RefusingList final : public ResultList {
 public:
  explicit RefusingList(size_t room) : room_(room) {}
  void append(const Finding& finding) override {
    if (lines.size() == room_) throw CheckError(kUnableToInsertLine);
    lines.push_back(finding.text);
  }
  Lines lines;

 private:
  size_t room_;
};

TEST_P(ChecksTest, ARefusedLineEndsTheRunAndKeepsTheLinesBeforeIt) {
  Write(Script({{"1", "b"}, {"2", "c"}, {"3", "d"}}), {{"1", "a"}});
  RefusingList second(0), third(1);
  try {
    kind().run(*env_, tables_, lists_[0], second, third, nullptr);
    FAIL() << "no error";
  } catch (const CheckError& e) {
    EXPECT_STREQ(e.what(), "Unable to insert a line");
  }
  // The first list came first and is whole; the second had no line to
  // refuse; the third holds the line before the refused one.
  EXPECT_EQ(list(1), (Lines{kind().MissingInClient("2"), kind().MissingInClient("3")}));
  EXPECT_EQ(second.lines, Lines{});
  EXPECT_EQ(third.lines, Lines{kind().Mismatch("1", "b", "a")});
}

// What the item check alone has: three group files, "item_begin" lines.

class ItemFilesTest : public ::testing::Test {
 protected:
  void Write(const Lines& armor, const Lines& weapon, const Lines& etc,
             const Lines& script, const Lines& names) {
    dir_.Write("client/armorgrp.txt", CrLf(armor));
    dir_.Write("client/weapongrp.txt", CrLf(weapon));
    dir_.Write("client/etcitemgrp.txt", CrLf(etc));
    dir_.Write("Script/Itemdata.txt", CrLf(script));
    dir_.Write("client/Itemname-e.txt", CrLf(names));
  }
  void Run() { RunItemCheck(*env_, tables_, list1_, list2_, list3_); }

  TempFolder dir_;
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
  CheckTables tables_;
  LineList list1_, list2_, list3_;
};

TEST_F(ItemFilesTest, ALaterGroupFileWinsForADuplicateId) {
  Write({ItemGroup("5", "from_armor")}, {ItemGroup("6", "w")},
        {ItemGroup("5", "from_etc")},
        {ItemScript("5", "from_armor"), ItemScript("6", "w")},
        {ItemName("5"), ItemName("6")});
  Run();
  EXPECT_EQ(list3_.lines, (Lines{kItems.Mismatch("5", "from_armor", "from_etc")}));
}

TEST_F(ItemFilesTest, OnlyItemBeginLinesMakeScriptRecords) {
  Write({}, {}, {},
        {"Item_begin\tarmor\t1\t[a]\t", " item_begin\tarmor\t2\t[b]\t", "",
         "item_begi", "set_begin\tx\t3\t[c]\t",
         "item_beginning\tarmor\t4\t[d]\t", "item_begin\tarmor\t5\t[e]\t"},
        {ItemName("4"), ItemName("5")});
  Run();
  EXPECT_EQ(tables_.itemdata().size(), 2);
  EXPECT_EQ(tables_.itemdata().slot(1).id, "4");
  EXPECT_EQ(tables_.itemdata().slot(2).sysname, "e");
  EXPECT_EQ(list1_.lines, Lines{});
  EXPECT_EQ(list2_.lines, Lines{});
}

TEST_F(ItemFilesTest, EveryClientLineTakesASlotAcrossTheGroupFiles) {
  Write({"armor header", ItemGroup("1", "a")}, {"", ItemGroup("2", "b")},
        {ItemGroup("3", "c")}, {ItemScript("3", "c")}, {"header", "", ItemName("3")});
  Run();
  ASSERT_EQ(tables_.itemgrp().size(), 5);
  EXPECT_EQ(tables_.itemgrp().slot(4).id, "2");
  EXPECT_EQ(tables_.itemgrp().slot(5).sysname, "c");
  EXPECT_EQ(tables_.itemname().size(), 3);
  // Blank and header lines have empty ids, like unwritten slots.
  EXPECT_EQ(list1_.lines, Lines{});
  EXPECT_EQ(list2_.lines, Lines{});
  EXPECT_EQ(list3_.lines, Lines{});
}

TEST_F(ItemFilesTest, TheGroupFilesOverflowTogether) {
  // 10,001 group lines across three files: the last file overflows.
  auto groups = [](int from, int count) {
    Lines out;
    for (int i = from; i < from + count; ++i) out.push_back(ItemGroup(std::to_string(i), "a"));
    return out;
  };
  Write(groups(1, 6000), groups(6001, 3000), groups(9001, 1001),
        {ItemScript("1", "a")}, {ItemName("1")});
  try {
    Run();
    FAIL() << "no error";
  } catch (const CheckError& e) {
    EXPECT_STREQ(e.what(),
                 "More than 10000 records in client\\armorgrp.txt, "
                 "client\\weapongrp.txt and client\\etcitemgrp.txt. A larger "
                 "--max-records lets the tables hold more");
  }
  EXPECT_EQ(tables_.itemgrp().size(), kDefaultMaxRecords);
  // Lines that make no record take no slot: 10,000 records and a comment fit.
  Lines script;
  for (int i = 1; i <= kDefaultMaxRecords; ++i) script.push_back(ItemScript(std::to_string(i), "a"));
  script.push_back("not an item line");
  Write({}, {}, {}, script, {ItemName("1")});
  Run();
  EXPECT_EQ(tables_.itemdata().size(), kDefaultMaxRecords);
}

// What the NPC check alone has: every script line is a record.

class NpcFilesTest : public ::testing::Test {
 protected:
  void Write(const Lines& script, const Lines& client) {
    dir_.Write("Script/npcdata.txt", Lf(script));
    dir_.Write("client/npcgrp.txt", Lf(client));
  }
  void Run() { RunNpcCheck(*env_, tables_, list4_, list5_, list6_); }

  TempFolder dir_;
  std::unique_ptr<Env> env_ = NewDiskEnv(dir_.path());
  CheckTables tables_;
  LineList list4_, list5_, list6_;
};

TEST_F(NpcFilesTest, BlankHeaderAndCommentLinesTakeASlot) {
  Write({"// npcs", "", "id\tkind\tname", NpcScript("1", "goblin")},
        {"", "npc_id\tnpc_name", NpcClient("1", "goblin")});
  Run();
  EXPECT_EQ(tables_.npcdata().size(), 4);
  EXPECT_EQ(tables_.npcgrp().size(), 3);
  EXPECT_EQ(tables_.npcdata().slot(4).id, "1");
  EXPECT_EQ(list4_.lines, Lines{});
  EXPECT_EQ(list5_.lines, Lines{});
  EXPECT_EQ(list6_.lines, Lines{});
}

TEST_F(NpcFilesTest, FieldRulesOfBothFiles) {
  // One tab: no third field, so an empty id; "npc_id=" found inside a longer
  // key; a "[" missing from the script line gives an empty name.
  Write({"7\tno name", "npc_begin\twarrior\t3\tno_brackets]\t"},
        {"x_npc_id=3\tnpc_name=[]", "npc_id=7\tnpc_name=[x]"});
  Run();
  EXPECT_EQ(tables_.npcdata().slot(1).id, "");
  EXPECT_EQ(tables_.npcdata().slot(2).sysname, "");
  EXPECT_EQ(tables_.npcgrp().slot(1).id, "3");
  EXPECT_EQ(list4_.lines, Lines{});
  EXPECT_EQ(list5_.lines, Lines{kNpcs.MissingInScript("7")});
  EXPECT_EQ(list6_.lines, Lines{});
}

}  // namespace
}  // namespace velkaro
