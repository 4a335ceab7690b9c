// velkaro-check as its users run it: the real program on real folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::PathBelow;
using testing::TempFolder;

using Result = testing::ProgramResult;

// Runs velkaro-check with `args` in the folder `cwd` (by default here),
// words split at spaces, a part in single quotes taken as it is (as a shell
// would, for folder paths).
Result RunCheck(const std::string& args, const std::string& cwd = ".") {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false, quoted = false;
  for (char c : args) {
    if (c == '\'') {
      quoted = !quoted;
      in_word = true;
    } else if (c == ' ' && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return testing::RunProgram(VELKARO_CHECK_BIN, words, cwd);
}

const std::string kSample = VELKARO_SAMPLE_DIR;

std::vector<std::string> TsvLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// The error lines of standard error. On Windows an error may have the
// system's words for its code on a line of their own below it, which says
// nothing the tests look for: those lines go.
std::string ErrorLines(const std::string& err) {
  std::string kept;
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("velkaro-check: Windows says: ", 0) != 0) kept += l + "\n";
  }
  return kept;
}

TEST(CliTest, SampleDataHasALineInEveryList) {
  Result r = RunCheck("--format tsv all '" + kSample + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = TsvLines(r.out);
  int last = 0;
  std::vector<int> count(7);
  for (const std::string& l : lines) {
    ASSERT_GE(l.size(), 2u);
    int n = l[0] - '0';
    ASSERT_EQ(l[1], '\t');
    ASSERT_GE(n, last) << "lists out of order";
    last = n;
    ++count[n];
  }
  for (int n = 1; n <= 6; ++n) EXPECT_GT(count[n], 0) << "list " << n;
  // Lines are UTF-8 for the terminal.
  EXPECT_NE(r.out.find("отсутсвует в client\\Itemname-e.txt"), std::string::npos);
}

// `all` runs both checks on one set of tables: its lists must
// be exactly those of the two checks run alone, here with item tables far
// fuller than the NPC ones.
TEST(CliTest, AllIsTheItemCheckThenTheNpcCheck) {
  TempFolder folder;
  std::string itemdata, itemname, armor, npcdata, npcgrp;
  for (int i = 1; i <= 4000; ++i) {
    const std::string id = std::to_string(i);
    itemdata += "item_begin\tweapon\t" + id + "\t[sword_" + id + "]\titem_end\n";
    itemname += "item_name_begin\tid=" + std::to_string(i + 1) + "\tname=[x]\n";
    armor += "object_id=" + id + "\tobject_name=[sword_" +
             (i % 97 == 0 ? "old_" : "") + id + "]\t\n";
  }
  for (int i = 1; i <= 200; ++i) {
    const std::string id = std::to_string(20000 + i);
    npcdata += "npc_begin\twarrior\t" + id + "\t[npc_" + id + "]\tnpc_end\n";
    if (i % 4 != 0) {
      npcgrp += "npc_id=" + id + "\tnpc_name=[npc_" + (i % 7 == 0 ? "x" : id) +
                "]\t\n";
    }
    if (i % 50 == 0) npcgrp += "npc_id=3" + id + "\tnpc_name=[only_here]\t\n";
  }
  folder.Write("Script/Itemdata.txt", itemdata);
  folder.Write("Script/npcdata.txt", npcdata);
  folder.Write("client/Itemname-e.txt", itemname);
  folder.Write("client/armorgrp.txt", armor);
  folder.Write("client/weapongrp.txt", "");
  folder.Write("client/etcitemgrp.txt", "");
  folder.Write("client/npcgrp.txt", npcgrp);

  for (const char* format : {"tsv", "gnu"}) {
    const std::string options = std::string("--format ") + format + " ";
    Result all = RunCheck(options + "all '" + folder.path() + "'");
    Result items = RunCheck(options + "items '" + folder.path() + "'");
    Result npcs = RunCheck(options + "npcs '" + folder.path() + "'");
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(all.out, items.out + npcs.out) << format;
    for (int list = 1; list <= 6 && format == std::string("tsv"); ++list) {
      EXPECT_NE(all.out.find(std::to_string(list) + "\t"), std::string::npos)
          << format << " " << list;
    }
  }
}

#ifndef _WIN32
// Memory that runs out at any point of a run ends it with status 2 and
// words for what was being done, in every form; json and sarif that got as
// far as the report are still whole documents. Limits from too little to
// load the program to enough for the run are tried in turn.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKARO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELKARO_ASAN 1
#endif
TEST(CliTest, RunningOutOfMemoryExitsTwoWithAMessage) {
#ifdef VELKARO_ASAN
  GTEST_SKIP() << "the address sanitizer needs more address space than any limit";
#endif
  TempFolder dir;
  std::string npcdata, npcgrp;
  for (int i = 1; i <= 9990; ++i) {
    const std::string id = std::to_string(i);
    npcdata += "npc_begin\tw\t" + id + "\t[name_" + id + "]\tnpc_end\n";
    npcgrp += "a\tnpc_id=" + id + "\tnpc_name=[other_" + id + "]\t\n";
  }
  dir.Write("Script/npcdata.txt", npcdata);
  dir.Write("client/npcgrp.txt", npcgrp);
  int out_of_memory = 0, finished = 0;
  for (const char* form : {"json", "sarif", "text", "gnu"}) {
    // Below some limit the program cannot even be loaded, or has no memory
    // to raise an error with; from the first run that ends on its own on,
    // every run must.
    bool started = false;
    for (int limit = 2000; limit <= 20000; limit += 500) {
      const std::string command = "ulimit -v " + std::to_string(limit) +
                                  " && exec '" VELKARO_CHECK_BIN "' --format " +
                                  form + " npcs '" + dir.path() + "'";
      Result r = testing::RunProgram("/bin/sh", {"-c", command});
      const std::string what = std::string(form) + " " + std::to_string(limit);
      started = started || r.status == 1 || r.status == 2;
      if (!started) continue;
      ASSERT_TRUE(r.status == 1 || r.status == 2) << what << ": " << r.status << r.err;
      if (r.status == 1) {
        ++finished;
        continue;
      }
      ++out_of_memory;
      EXPECT_EQ(r.err.rfind("velkaro-check: ", 0), 0u) << what;
      EXPECT_TRUE(r.err.find("memory") != std::string::npos ||
                  r.err.find("I/O error 8.") != std::string::npos)
          << what << ": " << r.err;
      if ((form == std::string("json") || form == std::string("sarif")) &&
          r.err.find("to write the report") == std::string::npos) {
        EXPECT_TRUE(nlohmann::json::accept(r.out)) << what << ": " << r.out;
      }
    }
  }
  EXPECT_GT(out_of_memory, 0);
  EXPECT_GT(finished, 0);
}

// A long name in a finding is held twice at most (the table's record and
// the finding's line), never three times: a 30 MB name checks within 100 MB
// of address space, in every form.
TEST(CliTest, ALongNameIsNotCopiedOnceMore) {
#ifdef VELKARO_ASAN
  GTEST_SKIP() << "the address sanitizer needs more address space than any limit";
#endif
  TempFolder dir;
  dir.Write("Script/npcdata.txt",
            "npc_begin\tgiant\t1\t[" + std::string(30 << 20, 'a') + "]\tnpc_end\n");
  dir.Write("client/npcgrp.txt", "npcgrp_begin\tnpc_id=1\tnpc_name=[b]\tnpcgrp_end\n");
  for (const char* form : {"tsv", "json", "text"}) {
    Result r = testing::RunProgram(
        "/bin/sh", {"-c", std::string("ulimit -v 100000 && exec \"$0\" --format ") + form +
                              " npcs \"$1\" | wc -c",
                    VELKARO_CHECK_BIN, dir.path()});
    EXPECT_EQ(r.status, 0) << form;
    EXPECT_EQ(r.err, "") << form;
    EXPECT_GT(std::stoll(r.out), 30 << 20) << form;
  }
}

// Help and version text are output too: when it cannot be written, the
// caller must not take it for success.
TEST(CliTest, HelpAndVersionThatCannotBeWrittenExitTwo) {
  for (const char* option : {"--help", "--version"}) {
    const std::string command =
        std::string("'") + VELKARO_CHECK_BIN + "' " + option + " >/dev/full";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << option;
    EXPECT_EQ(WEXITSTATUS(status), 2) << option;
  }
}
#endif

TEST(CliTest, RawWritesTheCheckBytes) {
  Result r = RunCheck("--format tsv --raw npcs '" + kSample + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(testing::Cp1251("отсутсвует в Script\\npcdata.txt")),
            std::string::npos);
  EXPECT_EQ(r.out.find("отсутсвует"), std::string::npos);
  EXPECT_EQ(r.out.find("\n1\t"), std::string::npos);
}

TEST(CliTest, JsonHoldsTheListsByNumber) {
  Result r = RunCheck("--format json --raw items '" + kSample + "'");
  EXPECT_EQ(r.status, 1);
  auto doc = nlohmann::json::parse(r.out);
  ASSERT_TRUE(doc.is_object());
  // The three lists beside the report's own fields.
  EXPECT_EQ(doc.size(), 6u);
  EXPECT_EQ(doc["folder"], testing::ShownPath(kSample));
  EXPECT_EQ(doc["version"], VELKARO_VERSION);
  EXPECT_EQ(doc["errors"], nlohmann::json::array());
  for (const char* n : {"1", "2", "3"}) {
    ASSERT_TRUE(doc.contains(n)) << n;
    EXPECT_FALSE(doc[n].empty()) << n;
  }
  const auto& first = doc["1"][0];
  EXPECT_NE(first["text"].get<std::string>().find("отсутсвует"), std::string::npos);
  EXPECT_EQ(first["file"], "Script\\Itemdata.txt");
  EXPECT_TRUE(first["line"].is_number_integer());
  EXPECT_NE(first["text"].get<std::string>().find(first["id"].get<std::string>()),
            std::string::npos);
  EXPECT_FALSE(first.contains("sysname"));
  for (const auto& mismatch : doc["3"]) {
    for (const char* key : {"sysname", "client_sysname", "client_file", "client_line"}) {
      EXPECT_TRUE(mismatch.contains(key)) << key;
    }
  }
}

// json is a report whatever happens to the checks: an error that stops one
// is in it, beside the lists of the one that finished, and each record's
// path opens.
TEST(CliTest, JsonIsAlwaysAReport) {
  TempFolder dir;
  dir.Write("data/SCRIPT/npcdata.txt", "npc_begin\tx\t7\t[g]\tnpc_end\n");
  dir.Write("data/client/npcgrp.txt", "a\tnpc_id=7\tnpc_name=[h]\t\n");
  dir.Write("data/client/armorgrp.txt", "");  // no weapongrp.txt
  Result r = RunCheck("--format json items data", dir.path());
  EXPECT_EQ(r.status, 2);
  auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["folder"], "data");
  EXPECT_FALSE(doc.contains("1"));
  ASSERT_EQ(doc["errors"].size(), 1u);
  nlohmann::json error = {{"check", "items"},
                          {"file", "client\\weapongrp.txt"},
                          {"path", PathBelow("data", "client/weapongrp.txt")},
                          {"code", 2},
                          {"text", "File not found. There is no file weapongrp.txt in " +
                                       PathBelow("data", "client") + "."}};
  EXPECT_EQ(doc["errors"][0], error);
  EXPECT_EQ(r.err.find("velkaro-check: client\\weapongrp.txt: File not found."), 0u);

  r = RunCheck("--format json all data", dir.path());
  EXPECT_EQ(r.status, 2);
  doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["errors"].size(), 1u);
  ASSERT_EQ(doc["6"].size(), 1u);
  EXPECT_EQ(doc["6"][0]["path"], PathBelow("data", "SCRIPT/npcdata.txt"));
  EXPECT_EQ(doc["6"][0]["client_path"], PathBelow("data", "client/npcgrp.txt"));
  for (const char* key : {"path", "client_path"}) {
    EXPECT_TRUE(std::ifstream(dir.path() + "/" + doc["6"][0][key].get<std::string>()).good());
  }

  // An error without a file, and without a code.
  std::string many;
  for (int i = 0; i < 10001; ++i) many += "a\tnpc_id=" + std::to_string(i) + "\tnpc_name=[h]\t\n";
  dir.Write("data/client/npcgrp.txt", many);
  r = RunCheck("--format json npcs data", dir.path());
  EXPECT_EQ(r.status, 2);
  doc = nlohmann::json::parse(r.out);
  ASSERT_EQ(doc["errors"].size(), 1u);
  EXPECT_EQ(doc["errors"][0]["check"], "npcs");
  EXPECT_EQ(doc["errors"][0]["code"], nullptr);
  EXPECT_NE(doc["errors"][0]["text"].get<std::string>().find("More than 10000 records"),
            std::string::npos);
}

// A baseline leaves out the findings it holds, counted, wherever their
// records moved to: what is left is what is new.
TEST(CliTest, BaselineShowsOnlyNewFindings) {
  TempFolder dir;
  testing::WriteSixListsFolder(dir);
  const std::string base = dir.path() + "/base.json";
  Result r = RunCheck("--format json all '" + dir.path() + "'");
  ASSERT_EQ(r.status, 1);
  std::ofstream(base, std::ios::binary) << r.out;

  // Unchanged data: nothing new.
  r = RunCheck("--format tsv --baseline '" + base + "' all '" + dir.path() + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");

  // A comment in front moves every record; 1003 is mended, 1004 is new,
  // and 1002, lacking in the client, now stands twice: once is known.
  dir.Write("Script\\npcdata.txt",
            "// npcs\n"
            "npc_begin\twarrior\t1001\t[goblin]\tnpc_end\n"
            "npc_begin\tmage\t1002\t[orc_shaman]\tnpc_end\n"
            "npc_begin\tmage\t1002\t[orc_shaman]\tnpc_end\n"
            "npc_begin\ttroll\t1003\t[troll]\tnpc_end\n"
            "npc_begin\tghost\t1004\t[ghost]\tnpc_end\n");
  r = RunCheck("--format tsv --baseline '" + base + "' all '" + dir.path() + "'");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "4\tNpc id= 1002 отсутсвует в client\\npcgrp.txt\n"
            "4\tNpc id= 1004 отсутсвует в client\\npcgrp.txt\n"
            "6\tSysname Mithmatch!!!npcdata.id= 1002, npcdata.sysname=orc_shaman, "
            "client Sysname=\n"
            "6\tSysname Mithmatch!!!npcdata.id= 1004, npcdata.sysname=ghost, "
            "client Sysname=\n");
  r = RunCheck("--baseline '" + base + "' all '" + dir.path() + "'");
  const size_t last_paragraph = r.out.rfind("\n\n");
  ASSERT_NE(last_paragraph, std::string::npos);
  EXPECT_EQ(r.out.substr(r.out.rfind("\n\n", last_paragraph - 1) + 2),
            "6 known findings left out; 1 in the baseline no longer occur\n"
            "\n"
            "Items: no findings; NPCs: 2 missing in client, 2 names differ; "
            "6 known left out\n");
  r = RunCheck("--format json --baseline '" + base + "' npcs '" + dir.path() + "'");
  auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["baseline"]["left_out"], 2);
  EXPECT_EQ(doc["baseline"]["gone"], 1);
  EXPECT_EQ(doc["4"].size(), 2u);
  r = RunCheck("--format sarif --baseline '" + base + "' npcs '" + dir.path() + "'");
  doc = nlohmann::json::parse(r.out)["runs"][0];
  EXPECT_EQ(doc["properties"]["baseline"]["gone"], 1);
  EXPECT_EQ(doc["results"].size(), 4u);
  EXPECT_EQ(doc["results"][0]["baselineState"], "new");

  // A baseline that is no report is an error naming it, never an empty one.
  dir.Write("cut.json", r.out.substr(0, 40));
  dir.Write("other.json", "{\"1\": []}");
  dir.Write("list.json", "{\"version\": \"1\", \"errors\": [], \"4\": [{\"id\": 1}]}");
  struct Case {
    std::string file, error;
  } cases[] = {
      {"cut.json", ": not JSON: parse error at line "},
      {"other.json", ": not a Velkaro json report: no \"version\" and \"errors\"\n"},
      {"list.json", ": not a Velkaro json report: a finding of list 4 has no \"text\"\n"},
      {"none.json", ": cannot be read: "},
  };
  for (const Case& c : cases) {
    const std::string file = dir.path() + "/" + c.file;
    r = RunCheck("--format json --baseline '" + file + "' all '" + dir.path() + "'");
    EXPECT_EQ(r.status, 2) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    EXPECT_EQ(r.err.find("velkaro-check: " + testing::ShownPath(file) + c.error), 0u)
        << r.err;
  }
}

// Control bytes in the data cannot move the terminal's cursor or make a
// line splitter see a finding of their own: text and gnu show them as
// \xNN, in the line and in the path; tsv and --raw keep the bytes.
TEST(CliTest, ControlBytesAreShownEscaped) {
  TempFolder dir;
#ifdef _WIN32
  const std::string folder = dir.path() + "/data";  // no such names there
#else
  const std::string folder = dir.path() + "/da\x1b[2Kta";
#endif
  const std::string name = "x\x1b[1A\x0b\x0c\x1c" "5\tNpc id= 31337 fake";
  dir.Write(folder.substr(dir.path().size() + 1) + "/Script/npcdata.txt",
            "npc_begin\tw\t7\t[" + name + "]\tnpc_end\n");
  dir.Write(folder.substr(dir.path().size() + 1) + "/client/npcgrp.txt",
            "a\tnpc_id=7\tnpc_name=[b]\t\n");
  const std::string shown = "x\\x1B[1A\\x0B\\x0C\\x1C5\tNpc id= 31337 fake";
  Result gnu = RunCheck("--format gnu npcs '" + folder + "'");
  EXPECT_EQ(gnu.status, 1);
  EXPECT_EQ(std::count(gnu.out.begin(), gnu.out.end(), '\n'), 1) << gnu.out;
  EXPECT_NE(gnu.out.find("sysname=" + shown + ", client"), std::string::npos) << gnu.out;
  EXPECT_EQ(gnu.out.find('\x1b'), std::string::npos);
  Result text = RunCheck("npcs '" + folder + "'");
  EXPECT_NE(text.out.find("sysname=" + shown + ", client"), std::string::npos);
  EXPECT_EQ(text.out.find_first_of("\x1b\x0b\x0c\x1c"), std::string::npos);
  for (const char* options : {"--format tsv", "--format tsv --raw", "--raw"}) {
    Result kept = RunCheck(std::string(options) + " npcs '" + folder + "'");
    EXPECT_NE(kept.out.find("sysname=" + name + ", client"), std::string::npos)
        << options;
  }
}

#ifndef _WIN32
// Error lines are as escaped as the report: a folder's or a baseline's name
// with an escape sequence (here one that sets the terminal's title, and one
// that clears the screen) reaches standard error as \xNN, in every error.
TEST(CliTest, ErrorLinesShowControlBytesEscaped) {
  TempFolder dir;
  const std::string title = "\x1b]0;owned\x07";
  const std::string shown_title = "\\x1B]0;owned\\x07";
  dir.MakeFolder("half" + title + "/Script");
  struct Case {
    std::string args, shown;
  } cases[] = {
      {"all '" + dir.path() + "/gone" + title + "'", "gone" + shown_title + ": no such folder"},
      {"all '" + dir.path() + "/half" + title + "'",
       "There is no folder client in " + dir.path() + "/half" + shown_title + "."},
      {"--baseline 'known" + title + "' all '" + dir.path() + "'",
       "known" + shown_title + ": cannot be read: "},
      {"--format 'x" + title + "\n' all", "x" + shown_title + "\\x0A not in"},
      {"--max-records '1\x1b[2J' all", "1\\x1B[2J is not a number"},
  };
  for (const Case& c : cases) {
    Result r = RunCheck(c.args);
    EXPECT_EQ(r.status, 2) << c.shown;
    EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("velkaro-check: ", 0), 0u) << r.err;
  }
}
#endif

TEST(CliTest, TextShowsCaptionsAndCounts) {
  Result r = RunCheck("all '" + kSample + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Missing IDs in \\client\\itemname-e.txt: "), std::string::npos);
  EXPECT_NE(r.out.find("6. Sysname mismatches: "), std::string::npos);
}

TEST(CliTest, AgreeingFolderExitsZeroAndFileNamesMayDifferInCase) {
  TempFolder dir;
  dir.Write("SCRIPT/itemdata.TXT", "item_begin\tarmor\t1\t[a]\titem_end\r\n");
  dir.Write("Client/ITEMNAME-E.txt", "item_name_begin\tid=1\tname=[A]\t\r\n");
  dir.Write("Client/ArmorGrp.txt", "armor_begin\tobject_id=1\tobject_name=[a]\t\r\n");
  dir.Write("Client/WEAPONGRP.TXT", "");
  dir.Write("Client/etcitemgrp.txt", "");
  dir.Write("SCRIPT/NpcData.txt", "npc_begin\tx\t7\t[g]\tnpc_end\n");
  dir.Write("Client/npcGRP.txt", "npcgrp_begin\tnpc_id=7\tnpc_name=[g]\t\n");
  Result r = RunCheck("--format tsv all '" + dir.path() + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

TEST(CliTest, ErrorsGoToStandardErrorWithStatusTwo) {
  TempFolder dir;
  dir.MakeFolder("client");
  const std::string p = dir.path();
  Result r = RunCheck("items '" + p + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ErrorLines(r.err),
            "velkaro-check: client\\armorgrp.txt: File not found. There is no "
            "file armorgrp.txt in " + PathBelow(p, "client") + ".\n");

  // Both checks fail: an error each, and no list to print.
  r = RunCheck("all '" + p + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ErrorLines(r.err),
            "velkaro-check: client\\armorgrp.txt: File not found. There is no "
            "file armorgrp.txt in " + PathBelow(p, "client") + ".\n"
            "velkaro-check: Script\\npcdata.txt: Invalid filename. There is no "
            "folder Script in " + p + ".\n");

  // A folder given relatively is named so.
  r = RunCheck("npcs", p);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ErrorLines(r.err),
            "velkaro-check: Script\\npcdata.txt: Invalid filename. There is no "
            "folder Script in the current folder.\n");

  r = RunCheck("items '" + p + "/none'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velkaro-check: " + testing::ShownPath(p + "/none") + ": no such folder\n");

  dir.Write("file", "");
  r = RunCheck("items '" + p + "/file'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velkaro-check: " + testing::ShownPath(p + "/file") + ": not a folder\n");
}

TEST(CliTest, AllGoesOnAfterAFailedCheckAndExitsTwo) {
  TempFolder dir;
  dir.Write("Script/npcdata.txt", "npc_begin\tx\t7\t[g]\tnpc_end\n");
  dir.Write("client/npcgrp.txt", "npcgrp_begin\tnpc_id=8\tnpc_name=[g]\t\n");
  dir.Write("client/armorgrp.txt", "");
  dir.Write("client/etcitemgrp.txt", "");  // no weapongrp.txt
  Result r = RunCheck("--format tsv all '" + dir.path() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(ErrorLines(r.err), "velkaro-check: client\\weapongrp.txt: File not "
                               "found. There is no file weapongrp.txt in " +
                               PathBelow(dir.path(), "client") + ".\n");
  EXPECT_EQ(r.out,
            "4\tNpc id= 7 отсутсвует в client\\npcgrp.txt\n"
            "5\tNpc id= 8 отсутсвует в Script\\npcdata.txt\n"
            "6\tSysname Mithmatch!!!npcdata.id= 7, npcdata.sysname=g, "
            "client Sysname=\n");

  r = RunCheck("--format json all '" + dir.path() + "'");
  EXPECT_EQ(r.status, 2);
  auto doc = nlohmann::json::parse(r.out);
  EXPECT_FALSE(doc.contains("1"));
  EXPECT_TRUE(doc.contains("4") && doc.contains("6"));
  EXPECT_EQ(doc["6"][0]["client_file"], nullptr);
  EXPECT_EQ(doc["6"][0]["client_line"], nullptr);
}

TEST(CliTest, GnuPathsOpenFromTheCurrentFolder) {
  TempFolder dir;
  // Names in other letter case than the checks give them.
  dir.Write("data/SCRIPT/ITEMDATA.TXT",
            "// items\r\nitem_begin\tarmor\t1\t[cap]\titem_end\r\n");
  dir.Write("data/Client/itemname-e.TXT", "x\tid=2\t\r\n");
  dir.Write("data/Client/ArmorGrp.txt", "a\tobject_id=1\tobject_name=[hat]\t\r\n");
  dir.Write("data/Client/weapongrp.txt", "");
  dir.Write("data/Client/etcitemgrp.txt", "");
  Result r = RunCheck("--format gnu items data", dir.path());
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string items = PathBelow("data", "SCRIPT/ITEMDATA.TXT");
  const std::string names = PathBelow("data", "Client/itemname-e.TXT");
  EXPECT_EQ(r.out,
            items + ":2: Item id= 1 отсутсвует в client\\Itemname-e.txt\n" +
            names + ":1: Item id= 2 отсутсвует в \\Script\\Itemdata.txt\n" +
            items + ":2: Sysname Mithmatch!!!itemdata.id= 1, "
            "itemdata.sysname=cap, client Sysname=hat\n");
  // Each path opens from where the command ran.
  for (const char* path : {"data/SCRIPT/ITEMDATA.TXT", "data/Client/itemname-e.TXT"}) {
    EXPECT_TRUE(std::ifstream(dir.path() + "/" + path).good()) << path;
  }
  // In the data folder itself the paths need no "./".
  r = RunCheck("--format gnu items", dir.path() + "/data");
  EXPECT_EQ(r.out.rfind(items.substr(5) + ":2: ", 0), 0u) << r.out;  // less "data/"
}

TEST(CliTest, TextShowsWhereEachLineComesFrom) {
  Result r = RunCheck("npcs '" + kSample + "'");
  EXPECT_NE(r.out.find("(Script\\npcdata.txt, line "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("; client: client\\npcgrp.txt, line "), std::string::npos);
  EXPECT_NE(r.out.find("; no client record with this id)"), std::string::npos);
}

TEST(CliTest, QuietPrintsNothingAndKeepsTheStatus) {
  TempFolder empty;
  empty.MakeFolder("client");
  struct Case {
    std::string args;
    int status;
  } cases[] = {{"-q all '" + kSample + "'", 1},
               {"--quiet --format json npcs '" + kSample + "'", 1},
               {"-q items '" + empty.path() + "'", 2}};
  for (const Case& c : cases) {
    Result r = RunCheck(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_EQ(r.out, "") << c.args;
    EXPECT_EQ(r.err, "") << c.args;
  }
}

TEST(CliTest, BadArgumentsGiveUsageAndStatusTwo) {
  for (const char* args : {"", "bogus", "--format xml items", "items a b",
                           "--nope items"}) {
    Result r = RunCheck(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    // What is wrong, then where to look; not the whole help.
    EXPECT_NE(r.err.find("Try 'velkaro-check --help'"), std::string::npos) << args;
    EXPECT_EQ(r.err.find("Usage"), std::string::npos) << args;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << args;
  }
  Result help = RunCheck("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--format"), std::string::npos);
  Result version = RunCheck("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("velkaro-check"), std::string::npos);
}

// The manual page and --help agree: each option that --help lists, and
// each value of --format, is described in the page.
TEST(CliTest, ManualPageHasEveryOptionOfTheHelp) {
  std::ifstream in(VELKARO_MAN_PAGE);
  std::stringstream page;
  page << in.rdbuf();
  ASSERT_FALSE(page.str().empty());
  const std::string help = RunCheck("--help").out;
  size_t options = 0;
  for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < help.size() && (std::isalnum(static_cast<unsigned char>(help[end])) ||
                                 help[end] == '-')) {
      ++end;
    }
    std::string roff = "\\-\\-" + help.substr(at + 2, end - at - 2);
    for (size_t dash = 4; (dash = roff.find('-', dash)) != std::string::npos; dash += 2) {
      roff.replace(dash, 1, "\\-");
    }
    EXPECT_NE(page.str().find(roff), std::string::npos) << roff;
    ++options;
  }
  EXPECT_GE(options, 7u);
  const size_t values = help.find("{text,");
  ASSERT_NE(values, std::string::npos);
  const std::string list = help.substr(values + 1, help.find('}', values) - values - 1);
  std::istringstream names(list);
  for (std::string name; std::getline(names, name, ',');) {
    EXPECT_NE(page.str().find(".B " + name + "\n"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace velkaro
