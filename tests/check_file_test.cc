// Further checks from a velkaro.toml: a good file gives checks that run as
// the built-in ones do; every kind of bad file is one clear error with its
// line and gives no check; no file named may lie outside the data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checks/check_file.h"
#include "checks/check_run.h"
#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/table_loader.h"
#include "checks/warnings.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/warnings_folder.h"

namespace velkaro {
namespace {

using testing::Cp1251;
using testing::TempFolder;

constexpr char kSkills[] = R"([[check]]
name = "skills"
[check.script]
file = "Script/skilldata.txt"
lines = "skill_begin"
id = "field 3"
name = "brackets"
[check.client_ids]
files = ["client/skillname-e.txt"]
id = "key skill_id="
[check.client_names]
files = ["client/skillgrp.txt", "client\\skillgrp2.txt"]
id = "key skill_id="
name = "key skill_name= without ends"
)";

CheckFile Parse(const std::string& toml) {
  return CheckFile::Parse(toml, "velkaro.toml");
}

// kSkills with `path` for its client id file.
std::string SkillsWithIdFile(const std::string& path) {
  return testing::Replaced(kSkills, "\"client/skillname-e.txt\"", "\"" + path + "\"");
}

// The three lists of `check` run on its own tables as the first further
// check.
struct ThreeLists {
  LineList a, b, c;
};
ThreeLists RunAlone(const CheckDescription& check, Env& env) {
  ThreeLists lists;
  OneCheckTables tables;
  RunDescribedCheck(check, FirstListOfFurtherCheck(0), env, tables, lists.a,
                    lists.b, lists.c);
  return lists;
}

TEST(CheckFileTest, AGoodFileGivesItsChecksWithDefaultTexts) {
  TempFolder dir;
  auto env = NewDiskEnv(dir.path());
  CheckFile file = Parse(kSkills);
  ASSERT_TRUE(file.errors().empty()) << file.errors()[0].Text();
  ASSERT_EQ(file.checks().size(), 1u);
  const CheckDescription& d = file.checks()[0];
  EXPECT_EQ(d.name, "skills");
  EXPECT_EQ(d.title, "the skills check");
  EXPECT_EQ(d.script_file, "Script\\skilldata.txt");
  EXPECT_EQ(d.client_names.files.size(), 2u);
  EXPECT_EQ(d.client_names.files[1], "client\\skillgrp2.txt");
  EXPECT_FALSE(d.names_from_id_files());
  EXPECT_EQ(d.lists[0].line,
            Cp1251("Skills id= {id} отсутсвует в client\\skillname-e.txt"));
  EXPECT_EQ(d.lists[1].line,
            Cp1251("Skills id= {id} отсутсвует в Script\\skilldata.txt"));
  EXPECT_EQ(d.lists[2].line,
            "Sysname Mithmatch!!!skilldata.id= {id}, skilldata.sysname={name}, "
            "client Sysname={client_name}");
  EXPECT_EQ(d.lists[0].caption, "Missing IDs in \\client\\skillname-e.txt");
  EXPECT_EQ(d.lists[1].caption, "Missing IDs in \\Script\\skilldata.txt");
  EXPECT_EQ(d.lists[2].caption, "Sysname mismatches");
  EXPECT_EQ(d.button,
            "Compare id from \\Script\\skilldata.txt to \\client\\skillname-e.txt");
  EXPECT_EQ(d.summary,
            "ids and names of Script\\skilldata.txt with client\\skillname-e.txt, "
            "client\\skillgrp.txt and client\\skillgrp2.txt");
  EXPECT_EQ(file.Find("skills"), &d);
  EXPECT_EQ(file.Find("items"), nullptr);
}

// The further check runs by the same loader as the built-in ones: records
// only from its marked lines, names from the last client record, the
// client files of one table running on, the overflow naming them together,
// and its own texts filled in.
TEST(CheckFileTest, AFurtherCheckRunsAsTheBuiltInOnesDo) {
  TempFolder dir;
  dir.Write("Script/skilldata.txt",
            "// skills\r\n"
            "skill_begin\ta\t1\t[strike]\r\n"
            "skill_begin\ta\t2\t[bash]\r\n"
            "skill_begin\ta\t3\t[dash]\r\n");
  dir.Write("client/skillname-e.txt", "x\tskill_id=1\t\r\nx\tskill_id=2\t\r\nx\tskill_id=9\t\r\n");
  dir.Write("client/skillgrp.txt", "x\tskill_id=1\tskill_name=[strike]\t\r\n"
                                   "x\tskill_id=2\tskill_name=[bash]\t\r\n");
  dir.Write("client/skillgrp2.txt", "x\tskill_id=2\tskill_name=[bash2]\t\r\n");
  auto env = NewDiskEnv(dir.path());
  const std::string toml = std::string(kSkills) +
                           "[check.lists]\n"
                           "lines = [\"no {id} in client\", \"no {id} in script\", "
                           "\"{id}: {name} / {client_name}\"]\n"
                           "captions = [\"a\", \"b\", \"c\"]\n";
  CheckFile file = Parse(toml);
  ASSERT_TRUE(file.errors().empty()) << file.errors()[0].Text();
  const CheckDescription& d = file.checks()[0];
  const ThreeLists lists = RunAlone(d, *env);
  EXPECT_EQ(lists.a.lines, (std::vector<std::string>{"no 3 in client"}));
  EXPECT_EQ(lists.b.lines, (std::vector<std::string>{"no 9 in script"}));
  EXPECT_EQ(lists.c.lines,
            (std::vector<std::string>{"2: bash / bash2", "3: dash / "}));

  OneCheckTables small(2);
  LineList unused;
  try {
    RunDescribedCheck(d, 7, *env, small, unused, unused, unused);
    ADD_FAILURE() << "three client name records fit two slots";
  } catch (const CheckError& e) {
    EXPECT_EQ(std::string(e.what()),
              "More than 2 records in client\\skillgrp.txt and "
              "client\\skillgrp2.txt. " + std::string(kMaxRecordsHint));
  }

  const std::vector<Warning> warnings = LintCheckFiles(*env, d);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, WarningKind::kDuplicateId);
  EXPECT_EQ(warnings[0].file, "client\\skillgrp2.txt");
  EXPECT_EQ(warnings[0].text,
            "id 2 again (first at client\\skillgrp.txt, line 2): names are "
            "taken from the last one");
}

// Without client_names, the client id files give the names by their own
// name rule; "field N" reads the Nth field.
TEST(CheckFileTest, NamesFromTheIdFilesAndAnyField) {
  TempFolder dir;
  dir.Write("Script/quests.txt", "q\t5\tstart\r\nq\t6\tend\r\n");
  dir.Write("client/quests.txt", "quest_id=5\tquest_name=[start]\t\r\n");
  auto env = NewDiskEnv(dir.path());
  CheckFile file = Parse(R"([[check]]
name = "quests"
word = "Quest"
[check.script]
file = "Script/quests.txt"
id = "field 2"
name = "field 3"
[check.client_ids]
files = "client/quests.txt"
id = "key quest_id="
name = "key quest_name= without ends"
)");
  ASSERT_TRUE(file.errors().empty()) << file.errors()[0].Text();
  const CheckDescription& d = file.checks()[0];
  EXPECT_TRUE(d.names_from_id_files());
  const ThreeLists lists = RunAlone(d, *env);
  EXPECT_EQ(lists.a.lines, (std::vector<std::string>{
                               Cp1251("Quest id= 6 отсутсвует в client\\quests.txt")}));
  EXPECT_TRUE(lists.b.lines.empty());
  EXPECT_EQ(lists.c.lines.size(), 1u);  // 6: "end" against no client record
}

TEST(CheckFileTest, EveryKindOfBadFileIsOneErrorWithItsLine) {
  // The good file, each case changing one line of it (or adding lines).
  struct Case {
    const char* what;
    std::string from, to;  // `from` replaced by `to` in kSkills
    int64_t line;
    const char* cause;     // a piece of the error's cause
  } cases[] = {
      {"not TOML", "[check.script]", "[check.script", 3, "table header"},
      {"unknown key", "lines =", "linez =", 5, "unknown key \"linez\""},
      {"unknown key at the top", "[[check]]", "colour = 1\n[[check]]", 1,
       "unknown key \"colour\""},
      {"unknown rule", "field 3", "third field", 6, "unknown rule \"third field\""},
      {"field not a number", "field 3", "field three", 6, "not a number"},
      {"field 0", "field 3", "field 0", 6, "not a number from 1 to 1000"},
      {"key with a space", "key skill_id=\"\n[check.client_names]",
       "key skill id=\"\n[check.client_names]", 10, "holds a space or tab"},
      {"rule not a string", "name = \"brackets\"", "name = 3", 7, "must be a string"},
      {"no script part",
       "[check.script]\nfile = \"Script/skilldata.txt\"\nlines = "
       "\"skill_begin\"\nid = \"field 3\"\nname = \"brackets\"\n",
       "", 1, "no [check.script]"},
      {"no script file", "file = \"Script/skilldata.txt\"\n", "", 3,
       "script has no file"},
      {"no id rule", "id = \"field 3\"\n", "", 3, "script has no id"},
      {"no client files", "files = [\"client/skillname-e.txt\"]\n", "", 8,
       "client_ids has no files"},
      {"no client names at all",
       "[check.client_names]\nfiles = [\"client/skillgrp.txt\", "
       "\"client\\\\skillgrp2.txt\"]\nid = \"key skill_id=\"\nname = \"key "
       "skill_name= without ends\"\n",
       "", 1, "no [check.client_names], and client_ids has no name rule"},
      {"name items", "name = \"skills\"", "name = \"items\"", 2, "\"items\" is taken"},
      {"name all", "name = \"skills\"", "name = \"ALL\"", 2, "\"ALL\" is taken"},
      {"name lint", "name = \"skills\"", "name = \"lint\"", 2, "is taken"},
      {"name npcs", "name = \"skills\"", "name = \"npcs\"", 2, "is taken"},
      {"name with a space", "name = \"skills\"", "name = \"my skills\"", 2,
       "not a plain word"},
      {"a brace in the word", "name = \"skills\"", "name = \"skills\"\nword = \"{id}\"", 3,
       "the word may not hold a brace"},
      {"no name", "name = \"skills\"\n", "", 1, "[[check]] has no name"},
      {"unknown line field", "name = \"key skill_name= without ends\"\n",
       "name = \"key skill_name= without ends\"\n[check.lists]\nlines = [\"{id}\", "
       "\"{id}\", \"{sysname}\"]\n",
       16, "unknown field {sysname}"},
      {"two captions", "name = \"key skill_name= without ends\"\n",
       "name = \"key skill_name= without ends\"\n[check.lists]\ncaptions = "
       "[\"a\", \"b\"]\n",
       16, "a list of three strings"},
      {"text not in Windows-1251", "name = \"skills\"",
       "name = \"skills\"\ntitle = \"\xE2\x82\xAC\xE4\xB8\xAD\"", 3,
       "cannot be written in Windows-1251"},

      // The errors show a rule or name as it was written.
      {"unknown rule in Cyrillic", "field 3", "поле 3", 6, "unknown rule \"поле 3\""},
      {"Cyrillic key with a space", "key skill_id=\"\n[check.client_names]",
       "key ид навыка=\"\n[check.client_names]", 10,
       "the key of \"key ид навыка=\" is empty or holds a space"},
      {"key not in Windows-1251", "key skill_id=\"\n[check.client_names]",
       "key \xE4\xB8\xAD=\"\n[check.client_names]", 10,
       "the key of \"key \xE4\xB8\xAD=\" cannot be written in Windows-1251"},
      {"Cyrillic name", "name = \"skills\"", "name = \"навыки\"", 2,
       "the name \"навыки\" is taken or not a plain word"},
  };
  TempFolder dir;
  auto env = NewDiskEnv(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string toml = kSkills;
    const size_t at = toml.find(c.from);
    ASSERT_NE(at, std::string::npos);
    toml.replace(at, c.from.size(), c.to);
    CheckFile file = Parse(toml);
    EXPECT_TRUE(file.checks().empty());
    ASSERT_EQ(file.errors().size(), 1u) << file.errors()[1].Text();
    EXPECT_EQ(file.errors()[0].file, "velkaro.toml");
    EXPECT_EQ(file.errors()[0].line, c.line) << file.errors()[0].Text();
    EXPECT_NE(file.errors()[0].cause.find(c.cause), std::string::npos)
        << file.errors()[0].cause;
  }

  // Texts that the TOML library itself once met with an assertion or with
  // undefined behaviour (a table header "[&", characters such as U+0224 or
  // U+00E9 where whitespace may stand) are errors like any other.
  for (const char* text : {"[[check]]\n[&heck.script]\n", "\xC8\xA4",
                           "[[check]]\nname = \"a\"\xC3\xA9\n"}) {
    SCOPED_TRACE(text);
    CheckFile file = Parse(text);
    EXPECT_TRUE(file.checks().empty());
    ASSERT_EQ(file.errors().size(), 1u);
    EXPECT_GT(file.errors()[0].line, 0);
  }

  // Two checks with one name: the second is the error.
  CheckFile twice = Parse(std::string(kSkills) + kSkills);
  EXPECT_TRUE(twice.checks().empty());
  ASSERT_EQ(twice.errors().size(), 1u);
  EXPECT_EQ(twice.errors()[0].line, 16);
  EXPECT_EQ(twice.errors()[0].Text(),
            "velkaro.toml:16: two checks are named \"skills\"");
}

TEST(CheckFileTest, NoFileNamedMayLieOutsideTheDataFolder) {
  struct Case {
    const char* path;
    const char* cause;
  } cases[] = {
      {"../secret.txt", "\"..\" leads out of the data folder"},
      {"client/../../secret.txt", "\"..\" leads out"},
      {"client\\\\..\\\\..\\\\secret.txt", "\"..\" leads out"},
      {"/etc/passwd", "an absolute path"},
      {"\\\\\\\\server\\\\share\\\\x.txt", "an absolute path"},
      {"C:/x.txt", "a drive"},
      {"C:x.txt", "a drive"},
      {"client/x.txt:stream", "a drive or stream"},
      {"client//x.txt", "an empty part"},
      {"./client/x.txt", "\".\" in a file name"},
      {"", "an empty file name"},
      {"client/{id}.txt", "a brace in a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CheckFile file = Parse(SkillsWithIdFile(c.path));
    EXPECT_TRUE(file.checks().empty());
    ASSERT_EQ(file.errors().size(), 1u);
    EXPECT_EQ(file.errors()[0].line, 9);
    EXPECT_NE(file.errors()[0].cause.find(c.cause), std::string::npos)
        << file.errors()[0].cause;
  }
}

// Keys and line prefixes may be any Windows-1251 text: written in UTF-8,
// each is converted once and found in the files' Windows-1251 bytes.
TEST(CheckFileTest, CyrillicKeysAndPrefixesReadTheirLines) {
  TempFolder dir;
  dir.Write("Script/skilldata.txt", Cp1251("навык\t1\t[удар]\r\n"
                                           "другое\t2\t[нет]\r\n"
                                           "навык\t3\t[бег]\r\n"));
  dir.Write("client/skillgrp.txt", Cp1251("ид=1\tимя=[удар]\t\r\nид=3\tимя=[шаг]\t\r\n"));
  auto env = NewDiskEnv(dir.path());
  CheckFile file = Parse(R"([[check]]
name = "skills"
[check.script]
file = "Script/skilldata.txt"
lines = "навык"
id = "field 2"
name = "brackets"
[check.client_ids]
files = "client/skillgrp.txt"
id = "key ид="
name = "key имя= without ends"
)");
  ASSERT_TRUE(file.errors().empty()) << file.errors()[0].Text();
  const CheckDescription& d = file.checks()[0];
  EXPECT_EQ(d.script.line_prefix, Cp1251("навык"));
  EXPECT_EQ(d.client_ids.rules.id.key, Cp1251("ид="));
  const ThreeLists lists = RunAlone(d, *env);
  EXPECT_TRUE(lists.a.lines.empty());
  EXPECT_TRUE(lists.b.lines.empty());
  ASSERT_EQ(lists.c.lines.size(), 1u);
  EXPECT_NE(lists.c.lines[0].find(Cp1251("бег")), std::string::npos);
  EXPECT_NE(lists.c.lines[0].find(Cp1251("шаг")), std::string::npos);
}

// A file too large or nested too deep is an error before the TOML parser
// sees it: no text may take the memory or overflow the stack, in any build
// (the window reads the file on a thread with a small stack).
TEST(CheckFileTest, AHugeOrDeepFileIsAClearError) {
  auto repeat = [](const std::string& piece, size_t n) {
    std::string out;
    out.reserve(piece.size() * n);
    for (size_t i = 0; i < n; ++i) out += piece;
    return out;
  };
  struct Case {
    const char* what;
    std::string toml;
    int64_t line;  // 0: the error has no line
    const char* cause;
  } cases[] = {
      {"a dotted key of 300,000 parts", "a" + repeat(".a", 300'000) + " = 1\n", 1,
       "nested deeper than 32 levels"},
      {"quoted parts", "[[check]]\n" + repeat("\"a\" . ", 100) + "b = 1\n", 2,
       "nested deeper"},
      {"a table header of many parts", "\n[" + repeat("a.", 100'000) + "a]\n", 2,
       "nested deeper"},
      {"a header, then a key below it", "[" + repeat("a.", 20) + "a]\n" +
       repeat("b.", 20) + "b = 1\n", 2, "nested deeper"},
      {"lists in lists", "x = " + repeat("[", 100'000), 1, "nested deeper"},
      {"inline tables", "x = " + repeat("{a = ", 100'000), 1, "nested deeper"},
      {"both, over lines", "x = " + repeat("[\n{a.b.c = ", 40), 16, "nested deeper"},
      {"larger than 1 MB", "# " + std::string(kMaxCheckFileSize, 'x') + "\n", 0,
       "larger than 1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CheckFile file = Parse(c.toml);
    ASSERT_EQ(file.errors().size(), 1u);
    EXPECT_EQ(file.errors()[0].line, c.line);
    EXPECT_NE(file.errors()[0].cause.find(c.cause), std::string::npos)
        << file.errors()[0].cause;
  }
  // Brackets, braces and dots in strings and comments are no nesting.
  const std::string quoted = std::string(kSkills) + "[check.lists]\ncaptions = [\"" +
                             repeat("[{.", 100) + "\", '" + repeat("[{.", 100) +
                             "', \"\"\"\n" + repeat("[{.\"", 100) + "\"\"\"\"]\n# " +
                             repeat("[{.", 100) + "\n";
  const CheckFile file = Parse(quoted);
  EXPECT_TRUE(file.errors().empty()) << file.errors()[0].Text();
}

// velkaro.toml on disk: one past the limit is read no further.
TEST(CheckFileTest, ReadStopsPastTheSizeLimit) {
  TempFolder dir;
  dir.Write("velkaro.toml", std::string(kSkills) + "# " + std::string(3 << 20, 'x') + "\n");
  auto disk = NewDiskEnv(dir.path());
  testing::FaultEnv counted(*disk, 0);
  const CheckFile file = CheckFile::Read(counted);
  ASSERT_EQ(file.errors().size(), 1u);
  EXPECT_EQ(file.errors()[0].Text(),
            disk->DiskPath("velkaro.toml") +
                ": larger than 1 MB; a file of checks needs a few kilobytes");
  EXPECT_LT(counted.operations(), 1'000'000);  // FaultEnv reads 1 to 7 bytes
}

// A link is judged when the check opens the file, on the file opened: one
// that leads out of the folder stops the check, one that stays inside is
// read. (How the Env judges each kind of link: env_test.cc.)
TEST(CheckFileTest, AFileALinkLeadsOutOfTheFolderToStopsItsCheck) {
  TempFolder outside, dir;
  outside.Write("secret.txt", "skill_id=1\tskill_name=[secret]\t\n");
  dir.Write("Script/skilldata.txt", "skill_begin\tx\t1\t[a]\n");
  dir.Write("client/skillgrp.txt", "skill_id=1\tskill_name=[a]\t\n");
  dir.Write("client/skillgrp2.txt", "");
  dir.Write("inside/skillname-e.txt", "skill_id=1\t\n");
  namespace fs = std::filesystem;
  try {
    fs::create_directory_symlink(outside.path(), fs::path(dir.path()) / "client" / "out");
    fs::create_directory_symlink(fs::path(dir.path()) / "inside",
                                 fs::path(dir.path()) / "client" / "in");
  } catch (const fs::filesystem_error&) {
    GTEST_SKIP() << "no right to make links";
  }
  auto env = NewDiskEnv(dir.path());
  for (const char* path : {"client/out/secret.txt", "client/in/skillname-e.txt"}) {
    SCOPED_TRACE(path);
    CheckFile file = Parse(SkillsWithIdFile(path));
    ASSERT_TRUE(file.errors().empty()) << file.errors()[0].Text();
    const CheckDescription& d = file.checks()[0];
    OneCheckTables tables;
    LineList a, b, c;
    const bool out = std::string_view(path).find("out") != std::string_view::npos;
    try {
      RunDescribedCheck(d, 7, *env, tables, a, b, c);
      EXPECT_FALSE(out) << "read through the link";
    } catch (const OutOfFolderError& e) {
      EXPECT_TRUE(out);
      EXPECT_EQ(e.code(), 5);
      EXPECT_EQ(e.file(), d.client_ids.files[0]);
    }
    for (const LineList* list : {&a, &b, &c}) {
      for (const std::string& line : list->lines) {
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
      }
    }
  }
}

// Windows opens a device for a part named CON, NUL, COM1 ... in any folder,
// with any extension and letter case; no system takes them as file names,
// so that a velkaro.toml means the same on both. Names that only begin
// alike are files.
TEST(CheckFileTest, NoPartMayBeAWindowsDeviceName) {
  struct Case {
    const char* path;
    bool device;
  } cases[] = {
      {"client/CON", true},         {"client/con.txt", true},
      {"client/CONIN$", true},      {"client/conout$.txt", true},
      {"client/PRN.tar.gz", true},  {"client/Aux.txt", true},
      {"NUL/skillname-e.txt", true}, {"client/nul", true},
      {"client/COM1", true},        {"client/com9.dat", true},
      {"client/LPT1.txt", true},    {"client/lpt9", true},
      {"client/CON .txt", true},    {"client/COM\u00B9.txt", true},
      {"client/console.txt", false}, {"client/com10.txt", false},
      {"client/com0.txt", false},   {"client/lpt.txt", false},
      {"client/auxdata.txt", false}, {"client/nul_x.txt", false},
      {"connect/x.txt", false},     {"client/x.con", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    CheckFile file = Parse(SkillsWithIdFile(c.path));
    if (!c.device) {
      EXPECT_TRUE(file.errors().empty()) << file.errors()[0].Text();
      continue;
    }
    ASSERT_EQ(file.errors().size(), 1u);
    EXPECT_EQ(file.errors()[0].line, 9);
    EXPECT_NE(file.errors()[0].cause.find("a Windows device name ("),
              std::string::npos)
        << file.errors()[0].cause;
  }
}

// The warnings that a check makes from its own read of the files are those
// of a lint of them, text for text, and the lists stay the same.
TEST(CheckFileTest, OneReadGivesTheRecordsAndTheWarnings) {
  TempFolder dir;
  testing::WriteEveryWarningFolder(dir);
  auto env = NewDiskEnv(dir.path());
  for (const CheckDescription* check : kBuiltInChecks) {
    SCOPED_TRACE(check->name);
    OneCheckTables alone, with_warnings;
    LineList a, b, c, a2, b2, c2;
    std::vector<Warning> warnings;
    RunDescribedCheck(*check, 1, *env, alone.For(*check), alone.read_buffer, a, b, c);
    RunDescribedCheck(*check, 1, *env, with_warnings.For(*check),
                      with_warnings.read_buffer, a2, b2, c2, nullptr, &warnings);
    EXPECT_EQ(a.lines, a2.lines);
    EXPECT_EQ(b.lines, b2.lines);
    EXPECT_EQ(c.lines, c2.lines);
    const std::vector<Warning> linted = LintCheckFiles(*env, *check);
    ASSERT_EQ(warnings.size(), linted.size());
    ASSERT_FALSE(linted.empty());
    for (size_t i = 0; i < linted.size(); ++i) {
      EXPECT_EQ(warnings[i].kind, linted[i].kind) << i;
      EXPECT_EQ(warnings[i].file, linted[i].file) << i;
      EXPECT_EQ(warnings[i].line, linted[i].line) << i;
      EXPECT_EQ(warnings[i].id, linted[i].id) << i;
      EXPECT_EQ(warnings[i].text, linted[i].text) << i;
    }
  }
}

}  // namespace
}  // namespace velkaro
