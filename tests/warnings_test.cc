// The warnings: which lines earn which, in what words, and where they are
// found when the data files are read as the checks read them.

#include "checks/warnings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "checks/check_tables.h"
#include "checks/errors.h"
#include "checks/text_encoding.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/warnings_folder.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::TempFolder;
using K = WarningKind;

// Each path uses backslashes, as the checks name their files. The same string is passed to
// LintLine as the file, written into the temporary folder, and compared with Warning::file.
constexpr char kArmor[] = "client\\armorgrp.txt";
constexpr char kWeapon[] = "client\\weapongrp.txt";
constexpr char kEtc[] = "client\\etcitemgrp.txt";
constexpr char kItemData[] = "Script\\Itemdata.txt";
constexpr char kItemName[] = "client\\Itemname-e.txt";
constexpr char kNpcData[] = "Script\\npcdata.txt";
constexpr char kNpcGrp[] = "client\\npcgrp.txt";

// Keeps only a warning's kind and text, so line expectations leave out file, line and id; the
// defaulted == lets EXPECT_EQ compare whole vectors.
struct Said {
  K kind;
  std::string text;
  bool operator==(const Said&) const = default;
};

// Lets gtest print a mismatched Said as "name: text" rather than as raw bytes.
std::ostream& operator<<(std::ostream& out, const Said& s) {
  return out << WarningKindName(s.kind) << ": " << s.text;
}

// Keeps the warnings' order, so each case's expected list must be in the order LintLine reports
// them.
std::vector<Said> Texts(const std::vector<Warning>& warnings) {
  std::vector<Said> out;
  for (const Warning& w : warnings) out.push_back({w.kind, w.text});
  return out;
}

struct LineCase {
  const char* what;
  const char* file;
  std::string line;
  std::vector<Said> expected;
};

// Compares the full list for each line. An empty expected list therefore asserts that the line
// gives no warning at all, and `what` labels the failing case.
void ExpectLines(const std::vector<LineCase>& cases) {
  for (const LineCase& c : cases) {
    EXPECT_EQ(Texts(LintLine(c.file, c.line)), c.expected)
        << c.what << " (" << c.file << ")";
  }
}

// The middle of every value-at-line-end text. Cases build it as key and value, then this, then "id
// is empty" or "name is empty"; for example "id=1" gives "id=1 ends the line: ... so this id is
// empty".
constexpr char kAtLineEnd[] =
    " ends the line: a value is read up to the next tab, so this ";
constexpr char kNoThirdField[] = ": the id, the third field, is empty";

// A value counts only when a tab follows it. A trailing space is kept as part of the value, and a
// key followed directly by a tab gives kEmptyValue rather than kValueAtLineEnd.
TEST(LintLineTest, KeysThatAreMissingOrGiveNoValue) {
  ExpectLines({
      {"no id key", kNpcGrp, "npcgrp_begin\tnpc_name=[orc]\tend",
       {{K::kNoKey, "no npc_id= in this line: its id is empty"}}},
      {"no name key", kArmor, "armor_begin\tobject_id=1\tend",
       {{K::kNoKey, "no object_name= in this line: its name is empty"}}},
      {"no key at all", kItemName, "name=[Sword]",
       {{K::kNoKey, "no id= in this line: its id is empty"}}},
      {"id at the line's end", kItemName, "item_name_begin\tname=[x]\tid=1",
       {{K::kValueAtLineEnd, std::string("id=1") + kAtLineEnd + "id is empty"}}},
      {"name at the line's end", kNpcGrp, "g\tnpc_id=7\tnpc_name=[orc]",
       {{K::kValueAtLineEnd,
         std::string("npc_name=[orc]") + kAtLineEnd + "name is empty"}}},
      {"key alone at the line's end", kItemName, "name=[x]\tid=",
       {{K::kValueAtLineEnd, std::string("id=") + kAtLineEnd + "id is empty"}}},
      {"a space before the end is no tab", kWeapon,
       "w\tobject_name=[bow]\tobject_id=3 ",
       {{K::kValueAtLineEnd, std::string("object_id=3 ") + kAtLineEnd + "id is empty"}}},
      {"empty id", kItemName, "id=\tname=[a]",
       {{K::kEmptyValue, "id= has no value: its id is empty"}}},
      {"empty name", kWeapon, "w\tobject_id=3\tobject_name=\tend",
       {{K::kEmptyValue, "object_name= has no value: its name is empty"}}},
  });
}

// The key is searched for anywhere in the line, and the first match is used. In
// "object_id=5\tid=9" the id= inside object_id= is found first, so 5 is read and the later 9 is
// ignored.
TEST(LintLineTest, KeysFoundInsideLongerKeys) {
  ExpectLines({
      {"the first occurrence wins", kItemName, "object_id=5\tid=9\t",
       {{K::kKeyInsideKey, "id= found inside object_id=: the id read is 5"}}},
      {"inside a key of a group file", kArmor,
       "a\tmy_object_id=5\tobject_name=[x]\tz",
       {{K::kKeyInsideKey,
         "object_id= found inside my_object_id=: the id read is 5"}}},
      {"a name key inside a longer one", kNpcGrp,
       "g\tnpc_id=1\told_npc_name=[orc]\tz",
       {{K::kKeyInsideKey,
         "npc_name= found inside old_npc_name=: the name read is \"orc\""}}},
      {"a key at the line's start is a key", kItemName, "id=1\tname=[a]", {}},
      {"inside a key and at the line's end", kItemName, "object_id=5",
       {{K::kKeyInsideKey, "id= found inside object_id=: the id read is empty"},
        {K::kValueAtLineEnd, std::string("id=5") + kAtLineEnd + "id is empty"}}},
      {"inside a long field the text shows its end", kItemName,
       std::string(60, 'a') + "id=4\t",
       {{K::kKeyInsideKey, "id= found inside ..." + std::string(45, 'a') +
                               "id=: the id read is 4"}}},
  });
}

// In the script files the id is the third tab-separated field. Even with two tabs and "20001"
// after them, kFewFields is reported, so the third field needs a tab after it. For brackets, only
// the first [ and the first ] are compared.
TEST(LintLineTest, ScriptLinesWithoutAThirdFieldOrBrackets) {
  ExpectLines({
      {"split by spaces", kItemData, "item_begin weapon 1006 [space_sep]",
       {{K::kFewFields, std::string("no tab in this line") + kNoThirdField}}},
      {"one tab", kNpcData, "npc_begin\t[orc]",
       {{K::kFewFields, std::string("1 tab in this line") + kNoThirdField}}},
      {"two tabs", kNpcData, "npc_begin\t[orc]\t20001",
       {{K::kFewFields, std::string("2 tabs in this line") + kNoThirdField}}},
      {"an empty third field", kItemData, "item_begin\tx\t\t[orc]\tz",
       {{K::kFewFields,
         std::string("nothing between the second and the third tab") +
             kNoThirdField}}},
      {"no brackets", kNpcData, "npc_begin\tx\t1\torc\tend",
       {{K::kNoBrackets, "no [name] in this line: its name is empty"}}},
      {"no closing bracket", kItemData, "item_begin\tx\t1\t[orc\tend",
       {{K::kNoBrackets, "a [ but no ] in this line: its name is empty"}}},
      {"a closing bracket alone reads from the start", kNpcData,
       "npc_begin\tx\t1\torc]\tend",
       {{K::kNoBrackets,
         "a ] but no [ in this line: the name read is \"npc_begin\\tx\\t1\\torc\""}}},
      {"brackets the wrong way round", kNpcData, "npc_begin\tx\t1\t]orc[\tend",
       {{K::kNoBrackets,
         "the first ] comes before the first [: its name is empty"}}},
      {"a later pair does not help", kNpcData, "npc_begin\tx\t1\t]a[b]\tend",
       {{K::kNoBrackets,
         "the first ] comes before the first [: its name is empty"}}},
  });
}

// An unbracketed name still loses its first and last byte, as if brackets were there: "sword"
// reads as "wor", "[orc" as "or", and "ab" as empty. An odd id is compared as text, so "012" never
// matches 12.
TEST(LintLineTest, NamesNotInBracketsAndOddIds) {
  // Shared ending for ids that are neither digits with spaces nor digits with a leading zero:
  // letters, a minus or control bytes.
  const std::string kLetter = " is not a plain number: it matches only an id "
                              "written the same way";
  ExpectLines({
      {"no brackets", kArmor, "a\tobject_id=1\tobject_name=sword\tend",
       {{K::kNameNotBracketed,
         "object_name=sword is not in brackets: the name read is \"wor\""}}},
      {"an opening bracket only", kNpcGrp, "g\tnpc_id=1\tnpc_name=[orc\tend",
       {{K::kNameNotBracketed,
         "npc_name=[orc is not in brackets: the name read is \"or\""}}},
      {"too short to keep a letter", kNpcGrp, "g\tnpc_id=1\tnpc_name=ab\tend",
       {{K::kNameNotBracketed,
         "npc_name=ab is not in brackets: the name read is empty"}}},
      {"a leading zero", kEtc, "e\tobject_id=012\tobject_name=[p]\tz",
       {{K::kOddId, "id \"012\" has a leading zero: it differs from 12"}}},
      {"zeros only", kItemName, "id=00\tname=[a]",
       {{K::kOddId, "id \"00\" has a leading zero: it differs from 0"}}},
      {"a space", kNpcData, "npc_begin\tx\t20002 \t[orc]",
       {{K::kOddId, "id \"20002 \" has a space: it differs from 20002"}}},
      {"spaces and a zero", kItemData, "item_begin\tx\t 012 \t[orc]",
       {{K::kOddId,
         "id \" 012 \" has spaces and a leading zero: it differs from 12"}}},
      {"a letter", kNpcGrp, "g\tnpc_id=12a\tnpc_name=[x]\tz",
       {{K::kOddId, "id \"12a\"" + kLetter}}},
      {"a minus", kItemName, "id=-5\tname=[a]", {{K::kOddId, "id \"-5\"" + kLetter}}},
      {"a control byte is shown", kItemName, "id=1\x01\tname=[a]",
       {{K::kOddId, "id \"1\\x01\"" + kLetter}}},
      {"a long id is cut", kItemName, "id=" + std::string(50, 'x') + "\t",
       {{K::kOddId, "id \"" + std::string(48, 'x') + "...\"" + kLetter}}},
  });
}

// The id warnings come before the name warnings. A comment line in npcdata is not skipped, so it
// gets both kFewFields and kNoBrackets.
TEST(LintLineTest, SeveralWarningsOnOneLineComeIdFirst) {
  ExpectLines({
      {"a comment takes a slot", kNpcData, "// npc list",
       {{K::kFewFields, std::string("no tab in this line") + kNoThirdField},
        {K::kNoBrackets, "no [name] in this line: its name is empty"}}},
      {"odd id and name at the end", kArmor, "a\tobject_id=07\tobject_name=x",
       {{K::kOddId, "id \"07\" has a leading zero: it differs from 7"},
        {K::kValueAtLineEnd,
         std::string("object_name=x") + kAtLineEnd + "name is empty"}}},
      {"neither key", kNpcGrp, "npcgrp_begin\tnpcgrp_end",
       {{K::kNoKey, "no npc_id= in this line: its id is empty"},
        {K::kNoKey, "no npc_name= in this line: its name is empty"}}},
  });
}

// Itemdata lines are checked only when they begin with "item_begin": case counts, a leading space
// excludes the line, and a longer word such as "item_beginning" still matches. Empty and
// whitespace-only lines never warn.
TEST(LintLineTest, WellFormedAndBlankLinesGiveNone) {
  ExpectLines({
      {"group record", kArmor, "armor_begin\tobject_id=1001\tobject_name=[cap]\tarmor_end", {}},
      {"group record", kWeapon, "weapon_begin\tobject_id=1\tobject_name=[b]\tz", {}},
      {"group record", kEtc, "etc_begin\tobject_id=0\tobject_name=[potion]\tz", {}},
      {"script item", kItemData, "item_begin\tweapon\t1001\t[sword]\titem_end", {}},
      {"a line after item_begin counts", kItemData, "item_beginning\tx\t1\t[a]\tz", {}},
      {"item name", kItemName, "item_name_begin\tid=1001\tname=[Sword]\tz", {}},
      {"script NPC", kNpcData, "npc_begin\twarrior\t20001\t[orc]\tnpc_end", {}},
      {"client NPC", kNpcGrp, "npcgrp_begin\tnpc_id=20001\tnpc_name=[orc]\tz", {}},
      {"an empty bracketed name", kNpcGrp, "g\tnpc_id=1\tnpc_name=[]\tz", {}},
      {"Cyrillic bytes", kNpcData,
       testing::Cp1251("npc_begin\tx\t7\t[гоблин]\tz"), {}},
      {"empty line", kNpcGrp, "", {}},
      {"spaces and tabs only", kNpcData, " \t \t\t", {}},
      {"not an item_begin line", kItemData, "// items", {}},
      {"capital I", kItemData, "Item_begin\tx\t\t", {}},
      {"a space first", kItemData, " item_begin", {}},
  });
}

TEST(LintLineTest, EveryWarningCarriesTheIdTheRecordGot) {
  std::vector<Warning> w = LintLine(kNpcData, "npc_begin\tx\t20002 \torc\tz");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].id, "20002 ");
  EXPECT_EQ(w[1].id, "20002 ");
  EXPECT_EQ(w[1].kind, K::kNoBrackets);
  w = LintLine(kItemName, "object_id=5\tid=9\t");
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].id, "5");
  EXPECT_EQ(w[0].file, kItemName);
  EXPECT_EQ(w[0].line, 1);
  w = LintLine(kArmor, "a\tobject_name=x");
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].id, "");
  EXPECT_EQ(w[1].id, "");
  EXPECT_THROW(LintLine("client\\other.txt", "id=1"), std::invalid_argument);
}

// The kinds come out in the order of kWarningKinds, nine in all, and each needs a summary that is
// not empty.
TEST(WarningKindTest, NamesAndSummaries) {
  std::vector<std::string> names;
  for (K kind : kWarningKinds) {
    names.emplace_back(WarningKindName(kind));
    EXPECT_FALSE(WarningKindSummary(kind).empty()) << names.back();
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "no-key", "value-at-line-end", "empty-value",
                       "key-inside-key", "few-fields", "no-brackets",
                       "name-not-bracketed", "odd-id", "duplicate-id"}));
}

// Item warnings come first, then NPC warnings, each group in the order its function returns them.
std::vector<Warning> LintAll(Env& env) {
  std::vector<Warning> all = LintItemFiles(env);
  for (Warning& w : LintNpcFiles(env)) all.push_back(std::move(w));
  return all;
}

// Kind, file and line are compared position by position against the folder's recorded
// expectations, so a change in reading order fails here. The second loop then requires that the
// folder triggers each kind at least once.
TEST(LintFilesTest, EachWarningNamesItsFileAndLine) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  auto env = NewDiskEnv(dir.path());
  const std::vector<Warning> got = LintAll(*env);
  const auto& expected = testing::EveryWarningFolderWarnings();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].kind, expected[i].kind) << i << ": " << got[i].text;
    EXPECT_EQ(got[i].file, expected[i].file) << i << ": " << got[i].text;
    EXPECT_EQ(got[i].line, expected[i].line) << i << ": " << got[i].text;
  }
  // Every kind is there, for the programs that show them.
  for (K kind : kWarningKinds) {
    EXPECT_TRUE(std::any_of(got.begin(), got.end(),
                            [&](const Warning& w) { return w.kind == kind; }))
        << WarningKindName(kind);
  }
}

// The warning text names the first occurrence and a consequence that depends on the table. In the
// group files later names win, in the script both records are checked, and in the name file the
// repeat adds nothing.
TEST(LintFilesTest, DuplicatesAreFoundPerTable) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  auto env = NewDiskEnv(dir.path());
  std::vector<std::string> duplicates;
  for (const Warning& w : LintAll(*env)) {
    if (w.kind == K::kDuplicateId) duplicates.push_back(w.id + " " + w.text);
  }
  // The three group files are one table; the item name file and the script
  // are tables of their own, so 1001 there is new to each.
  EXPECT_EQ(duplicates,
            (std::vector<std::string>{
                "1001 id 1001 again (first at client\\armorgrp.txt, line 1): "
                "names are taken from the last one",
                "1001 id 1001 again (first at client\\armorgrp.txt, line 1): "
                "names are taken from the last one",
                "1001 id 1001 again (first at Script\\Itemdata.txt, line 2): "
                "both records are checked, so a finding can show twice",
                "1001 id 1001 again (first at client\\Itemname-e.txt, line 1): "
                "the id is known already, so this line adds nothing",
                "20001 id 20001 again (first at client\\npcgrp.txt, line 1): "
                "names are taken from the last one"}));
}

// Armor line i holds id i for i from 1 to 9000, and weapongrp repeats each multiple of 7. That
// gives 1285 duplicates, each expected to point back to armorgrp line i.
TEST(LintFilesTest, DuplicatesAmongManyRecords) {
  // Enough records that the ids' index grows several times; every 7th id of
  // the first file comes again in the second, and the NPC table starts
  // afresh with the same ids.
  TempFolder dir;
  // The folder is written first and the armor, weapon, etc and npcdata files are then replaced.
  // The other files keep their own warnings, which is why the loops below filter by file.
  testing::WriteEveryWarningFolder(dir);
  std::vector<std::string> armor, weapon, npcdata;
  for (int i = 1; i <= 9000; ++i) {
    const std::string id = std::to_string(i);
    armor.push_back("a\tobject_id=" + id + "\tobject_name=[n]\tz");
    if (i % 7 == 0) weapon.push_back("w\tobject_id=" + id + "\tobject_name=[n]\tz");
    npcdata.push_back("npc_begin\tx\t" + id + "\t[n]\tz");
  }
  dir.Write("client\\armorgrp.txt", testing::JoinLines(armor, "\n"));
  dir.Write("client\\weapongrp.txt", testing::JoinLines(weapon, "\n"));
  dir.Write("client\\etcitemgrp.txt", "");
  dir.Write("Script\\npcdata.txt", testing::JoinLines(npcdata, "\n"));
  auto env = NewDiskEnv(dir.path());
  std::vector<std::string> expected;
  for (int i = 7; i <= 9000; i += 7) {
    expected.push_back(std::to_string(i) + " first at client\\armorgrp.txt, line " +
                       std::to_string(i));
  }
  std::vector<std::string> got;
  for (const Warning& w : LintItemFiles(*env)) {
    // Only duplicates in weapongrp are collected; warnings from the untouched name file and
    // Itemdata are skipped.
    if (w.kind != K::kDuplicateId || w.file != kWeapon) continue;
    const size_t at = w.text.find("first at ");
    got.push_back(w.id + " " + w.text.substr(at, w.text.find(')') - at));
  }
  EXPECT_EQ(got, expected);
  // npcdata reuses ids 1 to 9000, yet nothing there may warn: the NPC table does not share ids
  // with the item tables.
  for (const Warning& w : LintNpcFiles(*env)) {
    EXPECT_NE(w.file, kNpcData) << w.text;
  }
}

TEST(LintFilesTest, LinesCountAsTheReaderYieldsThem) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  // A byte order mark, CR LF, a lone CR (dropped), blank lines, and a byte
  // 26 that ends the file before a line that would warn.
  dir.Write("client\\npcgrp.txt",
            "\xEF\xBB\xBFnpcgrp_begin\tnpc_id=1\tnpc_name=[a]\tz\r\n"
            "\r\n"
            "\n"
            "npcgrp_begin\tnpc_id=2\r\tnpc_name=[b]\tz\n"
            "npcgrp_begin\tnpc_id=3\tnpc_name=c\tz\r\n"
            "\x1Anpcgrp_begin\tnpc_name=[d]\tz\n");
  dir.Write("Script\\npcdata.txt",
            testing::Utf16("npc_begin\tx\t1\t[a]\tz\r\n\r\nnpc_begin\tx\t1\t[a]\tz\r\n"));
  auto env = NewDiskEnv(dir.path());
  const std::vector<Warning> got = LintNpcFiles(*env);
  // The npcdata warning comes before the npcgrp one in the result.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].file, kNpcData);
  EXPECT_EQ(got[0].line, 3);
  EXPECT_EQ(got[0].kind, K::kDuplicateId);
  EXPECT_EQ(got[0].text,
            "id 1 again (first at Script\\npcdata.txt, line 1): both records "
            "are checked, so a finding can show twice");
  EXPECT_EQ(got[1].file, kNpcGrp);
  EXPECT_EQ(got[1].line, 5);
  EXPECT_EQ(got[1].text, "npc_name=c is not in brackets: the name read is empty");
}

// Records the opens, first reads and closes of each file, in order.
class RecordingEnv final : public EnvWrapper {
 public:
  // Holds its own reference to the base Env so that each opened file can be wrapped before it is
  // returned.
  explicit RecordingEnv(Env& base) : EnvWrapper(base), base_(base) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    log.push_back("open " + name);
    // The open is logged before the wrapper exists, so log is never empty when File::Read calls
    // log.back().
    return std::make_unique<File>(base_.OpenForRead(name), name, *this);
  }
  std::vector<std::string> log;

 private:
  class File final : public SequentialFile {
   public:
    File(std::unique_ptr<SequentialFile> base, std::string name, RecordingEnv& env)
        : base_(std::move(base)), name_(std::move(name)), env_(env) {}
    size_t Read(char* buf, size_t n) override {
      // Consecutive reads of the same file make one "read" entry, so the log does not depend on
      // how many chunks the reader asks for.
      if (env_.log.back() != "read " + name_) env_.log.push_back("read " + name_);
      return base_->Read(buf, n);
    }
    void Close() override {
      env_.log.push_back("close " + name_);
      base_->Close();
    }

   private:
    std::unique_ptr<SequentialFile> base_;
    std::string name_;
    RecordingEnv& env_;
  };
  Env& base_;
};

// Two separate recorders sit over the same disk Env, and the logs must match entry for entry. The
// lints must therefore open, read and close the same files, in the same order, as RunItemCheck and
// RunNpcCheck.
TEST(LintFilesTest, FilesAreOpenedReadAndClosedAsTheChecksDo) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  auto disk = NewDiskEnv(dir.path());
  RecordingEnv check(*disk), lint(*disk);
  CheckTables tables;
  LineList lists[6];
  RunItemCheck(check, tables, lists[0], lists[1], lists[2]);
  RunNpcCheck(check, tables, lists[3], lists[4], lists[5]);
  LintItemFiles(lint);
  LintNpcFiles(lint);
  EXPECT_EQ(lint.log, check.log);
  // Seven files, three entries each.
  EXPECT_EQ(lint.log.size(), 21u);  // an open, a read and a close of each
}

// FaultEnv fails the operation numbered fail_at. The sweep raises fail_at until a run ends without
// reaching it, and requires that each earlier failure comes out as an IoError with that step's
// code and file.
TEST(LintFilesTest, EveryFailureOfTheFileLayerPassesThrough) {
  // A line each, so that the sweep stays short where opening a file is slow.
  TempFolder dir;
  for (const char* file : {kArmor, kWeapon, kEtc, kItemName, kNpcGrp}) {
    dir.Write(file, "g\tobject_id=01\n\n");
  }
  dir.Write(kItemData, "item_begin\tx\n");
  dir.Write(kNpcData, "n\tx\t1\n");
  auto disk = NewDiskEnv(dir.path());
  // Each lint function is swept on its own, starting again from operation 1.
  for (auto lint : {&LintItemFiles, &LintNpcFiles}) {
    long fail_at = 1;
    for (;; ++fail_at) {
      testing::FaultEnv env(*disk, fail_at);
      try {
        lint(env);
      } catch (const IoError& e) {
        EXPECT_EQ(e.code(), testing::FaultEnv::CodeOf(fail_at));
        EXPECT_EQ(e.file(), env.failed_file());
        continue;
      }
      // A run that completes must have used fewer operations than fail_at; otherwise the injected
      // fault was swallowed.
      EXPECT_LT(env.operations(), fail_at);  // the run did not reach it
      break;
    }
    // Opens and closes alone make 10 operations for the item files and 4 for the NPC files, so
    // passing 12 shows that reads are counted too.
    EXPECT_GT(fail_at, 12);  // the reads, 1 to 7 bytes each, were counted
  }
}

TEST(LintFilesTest, MissingFilesAndBrokenTextAreTheChecksErrors) {
  struct Case {
    const char* what;
    const char* remove;
    std::vector<Warning> (*lint)(Env&);
    int code;
    const char* file;
  };
  // A missing folder is expected to give code 3, and a missing file code 2. Each case names the
  // file that the error must report.
  const Case cases[] = {
      {"no client folder", "client", &LintItemFiles, 3, kArmor},
      {"no client folder", "client", &LintNpcFiles, 3, kNpcGrp},
      {"a group file missing", "client/etcitemgrp.txt", &LintItemFiles, 2, kEtc},
      {"the name file missing", "client/Itemname-e.txt", &LintItemFiles, 2, kItemName},
      {"the script missing", "Script/npcdata.txt", &LintNpcFiles, 2, kNpcData},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    testing::WriteEveryWarningFolder(dir);
    dir.Remove(c.remove);
    auto env = NewDiskEnv(dir.path());
    try {
      c.lint(*env);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code) << c.what;
      EXPECT_EQ(e.file(), c.file) << c.what;
    }
  }

  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  dir.Write("client\\Itemname-e.txt", testing::Utf16("id=1\tname=[a]\nid=2\tname=[中]\n"));
  auto env = NewDiskEnv(dir.path());
  try {
    LintItemFiles(*env);
    ADD_FAILURE() << "no error for a character Windows-1251 cannot hold";
  } catch (const TextEncodingError& e) {
    EXPECT_EQ(e.file(), kItemName);
    EXPECT_EQ(e.line(), 2);
  }
}

// WarningsAt joins the texts of one file's line with "\n", in the order found, and gives "" where
// that line has none. The Cyrillic name loses its first and last letters, as unbracketed names do.
TEST(WarningsAtTest, JoinsTheTextsOfOneLine) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  auto env = NewDiskEnv(dir.path());
  const std::vector<Warning> warnings = LintAll(*env);
  EXPECT_EQ(WarningsAt(warnings, kNpcData, 1),
            std::string("no tab in this line") + kNoThirdField +
                "\nno [name] in this line: its name is empty");
  EXPECT_EQ(WarningsAt(warnings, kNpcGrp, 3),
            testing::Cp1251("npc_name=гоблин is not in brackets: the name read "
                            "is \"обли\""));
  EXPECT_EQ(WarningsAt(warnings, kNpcData, 2), "");
  // The lookup matches both file and line, not the line number alone.
  EXPECT_EQ(WarningsAt(warnings, kNpcGrp, 1), "");  // line 1 of another file warns
}

}  // namespace
}  // namespace velkaro
