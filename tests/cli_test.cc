// velkaro-check as its users run it: the real program on real folders.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::TempFolder;

using Result = testing::ProgramResult;

// Runs velkaro-check with `args`, words split at spaces, a part in single
// quotes taken as it is (as a shell would, for folder paths).
Result RunCheck(const std::string& args) {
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
  return testing::RunProgram(VELKARO_CHECK_BIN, words);
}

const std::string kSample = VELKARO_SAMPLE_DIR;

std::vector<std::string> TsvLines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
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
  EXPECT_EQ(doc.size(), 3u);
  for (const char* n : {"1", "2", "3"}) {
    ASSERT_TRUE(doc.contains(n)) << n;
    EXPECT_FALSE(doc[n].empty()) << n;
  }
  EXPECT_NE(doc["1"][0].get<std::string>().find("отсутсвует"), std::string::npos);
}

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
  Result r = RunCheck("all '" + dir.path() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velkaro-check: client\\armorgrp.txt: File not found.\n");

  r = RunCheck("npcs '" + dir.path() + "'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velkaro-check: Script\\npcdata.txt: Invalid filename.\n");

  r = RunCheck("items '" + dir.path() + "/none'");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
}

TEST(CliTest, BadArgumentsGiveUsageAndStatusTwo) {
  for (const char* args : {"", "bogus", "--format xml items", "items a b",
                           "--nope items"}) {
    Result r = RunCheck(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_NE(r.err.find("Usage"), std::string::npos) << args;
  }
  Result help = RunCheck("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--format"), std::string::npos);
  Result version = RunCheck("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("velkaro-check"), std::string::npos);
}

}  // namespace
}  // namespace velkaro
