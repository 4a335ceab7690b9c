// Every finding names the record it reports: the file and line that made
// it and, for a mismatch, the last client record with the id.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "checks/line_fields.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::TempFolder;

// Line `n` (from 1) of a file, as the checks split lines.
std::string LineOf(const TempFolder& dir, std::string name, int64_t n) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  std::ifstream in(dir.path() + "/" + name, std::ios::binary);
  std::string line;
  for (int64_t i = 0; i < n && std::getline(in, line); ++i) {
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

struct Expected {
  int list;
  std::string id;
  std::string file;
  int64_t line;
  std::string client_file;  // lists 3 and 6; empty for none
  int64_t client_line = 0;
};

void ExpectFindings(const TempFolder& dir, const std::vector<StoredFinding>& got,
                    const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const StoredFinding& f = got[i];
    SCOPED_TRACE(f.text);
    EXPECT_EQ(f.list, want[i].list);
    EXPECT_EQ(f.id, want[i].id);
    EXPECT_EQ(f.file, want[i].file);
    EXPECT_EQ(f.line, want[i].line);
    EXPECT_EQ(f.client_file, want[i].client_file);
    EXPECT_EQ(f.client_line, want[i].client_line);
    // The line read back is the one that holds the id.
    EXPECT_NE(LineOf(dir, f.file, f.line).find(f.id), std::string::npos);
    if (!f.client_file.empty()) {
      const std::string client = LineOf(dir, f.client_file, f.client_line);
      EXPECT_NE(client.find("id=" + f.id + "\t"), std::string::npos) << client;
      EXPECT_NE(client.find("name=[" + f.client_sysname + "]"), std::string::npos)
          << client;
    }
  }
}

std::vector<StoredFinding> All(const FindingList& a, const FindingList& b,
                               const FindingList& c) {
  std::vector<StoredFinding> all = a.findings;
  all.insert(all.end(), b.findings.begin(), b.findings.end());
  all.insert(all.end(), c.findings.begin(), c.findings.end());
  return all;
}

TEST(FindingSourcesTest, ItemFindingsPointAtTheirLines) {
  TempFolder dir;
  // Id 5 stands in all three group files; the last one, in etcitemgrp.txt,
  // is the one compared. Header and blank lines count as lines.
  dir.Write("client/armorgrp.txt",
            "// armor\r\n"
            "armor_begin\tobject_id=5\tobject_name=[cap]\t\r\n"
            "armor_begin\tobject_id=6\tobject_name=[vest]\t\r\n");
  dir.Write("client/weapongrp.txt",
            "\r\nweapon_begin\tobject_id=5\tobject_name=[axe]\t\r\n");
  dir.Write("client/etcitemgrp.txt",
            "etc_begin\tobject_id=7\tobject_name=[gem]\t\r\n"
            "etc_begin\tobject_id=5\tobject_name=[orb]\t\r\n");
  // Lines that make no record still count.
  dir.Write("Script/Itemdata.txt",
            "// items\n"
            "set_begin\tx\t5\t[orb]\tset_end\n"
            "item_begin\tetc\t5\t[cap]\titem_end\n"
            "\n"
            "item_begin\tetc\t6\t[vest]\titem_end\n"
            "item_begin\tetc\t8\t[wand]\titem_end\n");
  dir.Write("client/Itemname-e.txt",
            "item_name_begin\tid=5\t\n"
            "item_name_begin\tid=6\t\n"
            "item_name_begin\tid=9\t\n");
  FindingList a, b, c;
  CheckTables tables;
  auto env = NewDiskEnv(dir.path());
  RunItemCheck(*env, tables, a, b, c);
  ExpectFindings(dir, All(a, b, c),
                 {{1, "8", "Script\\Itemdata.txt", 6, ""},
                  {2, "9", "client\\Itemname-e.txt", 3, ""},
                  {3, "5", "Script\\Itemdata.txt", 3, "client\\etcitemgrp.txt", 2},
                  {3, "8", "Script\\Itemdata.txt", 6, ""}});
  EXPECT_EQ(c.findings[0].sysname, "cap");
  EXPECT_EQ(c.findings[0].client_sysname, "orb");
}

TEST(FindingSourcesTest, NpcFindingsPointAtTheirLines) {
  TempFolder dir;
  dir.Write("Script/npcdata.txt",
            "// npcs\n"
            "npc_begin\twarrior\t11\t[orc]\tnpc_end\n"
            "npc_begin\twarrior\t12\t[elf]\tnpc_end\n");
  dir.Write("client/npcgrp.txt",
            "npcgrp_begin\tnpc_id=11\tnpc_name=[orc]\t\n"
            "npcgrp_begin\tnpc_id=13\tnpc_name=[imp]\t\n"
            "npcgrp_begin\tnpc_id=11\tnpc_name=[ogre]\t\n");
  FindingList a, b, c;
  CheckTables tables;
  auto env = NewDiskEnv(dir.path());
  RunNpcCheck(*env, tables, a, b, c);
  // The header line makes a record too: its id is empty, as is its name.
  ExpectFindings(dir, All(a, b, c),
                 {{4, "12", "Script\\npcdata.txt", 3, ""},
                  {5, "13", "client\\npcgrp.txt", 2, ""},
                  {6, "11", "Script\\npcdata.txt", 2, "client\\npcgrp.txt", 3},
                  {6, "12", "Script\\npcdata.txt", 3, ""}});
}

TEST(FindingSourcesTest, ARecordKeepsItsLineAcrossRuns) {
  TempFolder dir;
  dir.Write("Script/npcdata.txt", "\n\nnpc_begin\tx\t1\t[a]\tnpc_end\n");
  dir.Write("client/npcgrp.txt", "");
  FindingList first, second, unused;
  CheckTables tables;
  auto env = NewDiskEnv(dir.path());
  RunNpcCheck(*env, tables, first, unused, unused);
  dir.Write("Script/npcdata.txt", "npc_begin\tx\t1\t[a]\tnpc_end\n");
  RunNpcCheck(*env, tables, second, unused, unused);
  ASSERT_EQ(first.findings.size(), 1u);
  ASSERT_EQ(second.findings.size(), 1u);
  EXPECT_EQ(first.findings[0].line, 3);
  EXPECT_EQ(second.findings[0].line, 1);
}

}  // namespace
}  // namespace velkaro
