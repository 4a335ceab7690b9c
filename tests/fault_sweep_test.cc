// Every open, read and close that a check makes fails in turn, with reads
// cut to 1 to 7 bytes: each failure must end the run with its own error and
// no line, and a good run on a shortened folder afterwards must give that
// folder's lines only, whatever the failed run left in the tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/errors.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::FaultEnv;
using testing::TempFolder;
using Lines = std::vector<std::string>;
using Check = void (*)(Env&, CheckTables&, ResultList&, ResultList&,
                       ResultList&, CheckProgress*);

// `count` records for each file: ids 1 to count, with a finding of each kind
// every few records (ids missing on one side, names that differ).
void WriteFolder(const TempFolder& dir, int count, bool utf16) {
  Lines armor, weapon, etc, script, names, npcs, npcgrp;
  for (int i = 1; i <= count; ++i) {
    std::string id = std::to_string(i);
    std::string name = "name" + id;
    std::string group = "\tobject_id=" + id + "\tobject_name=[" +
                        (i % 4 == 0 ? "other" : name) + "]\tend";
    (i % 3 == 0 ? armor : i % 3 == 1 ? weapon : etc).push_back("g" + group);
    if (i % 5 != 0) script.push_back("item_begin\tx\t" + id + "\t[" + name + "]");
    script.push_back("// comment " + id);
    if (i % 6 != 0) names.push_back("item_name_begin\tid=" + id + "\tname=[N]");
    if (i % 7 != 0) npcs.push_back("npc_begin\tx\t" + id + "\t[" + name + "]");
    if (i % 5 != 1) {
      npcgrp.push_back("npcgrp_begin\tnpc_id=" + id + "\tnpc_name=[" +
                       (i % 4 == 0 ? "other" : name) + "]\tend");
    }
  }
  names.push_back("item_name_begin\tid=999\tname=[only on the client]");
  auto save = [&](const std::string& file, const Lines& lines) {
    std::string text = testing::JoinLines(lines, "\r\n");
    dir.Write(file, utf16 ? testing::Utf16(text) : text);
  };
  save("client/armorgrp.txt", armor);
  save("client/weapongrp.txt", weapon);
  save("client/etcitemgrp.txt", etc);
  save("Script/Itemdata.txt", script);
  save("client/Itemname-e.txt", names);
  save("Script/npcdata.txt", npcs);
  save("client/npcgrp.txt", npcgrp);
}

std::vector<Lines> Lists(Check check, Env& env, CheckTables& tables) {
  LineList a, b, c;
  check(env, tables, a, b, c, nullptr);
  return {a.lines, b.lines, c.lines};
}

std::vector<size_t> Sizes(const std::vector<Lines>& lists) {
  std::vector<size_t> sizes;
  for (const Lines& list : lists) sizes.push_back(list.size());
  return sizes;
}

size_t Total(const std::vector<Lines>& lists) {
  size_t total = 0;
  for (const Lines& list : lists) total += list.size();
  return total;
}

TEST(FaultSweepTest, EveryFailureEndsTheRunAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    Check check;
    std::vector<size_t> short_sizes;  // list sizes of the shortened folder
  };
  // Records 1 to 6: item 6 lacks a client name, 5 and 999 a script line,
  // item 4 has another client name; NPCs 1 and 6 lack a client line, and so
  // a client name, and 4 has another name.
  const Case cases[] = {
      {"items", RunItemCheck, {1, 2, 1}},
      {"NPCs", RunNpcCheck, {2, 0, 3}},
  };
  for (bool utf16 : {false, true}) {
    TempFolder full, shortened;
    WriteFolder(full, 12, utf16);
    WriteFolder(shortened, 6, utf16);
    auto full_env = NewDiskEnv(full.path());
    auto short_env = NewDiskEnv(shortened.path());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (utf16 ? ", UTF-16" : ", Windows-1251"));
      CheckTables tables;
      std::vector<Lines> short_lists = Lists(c.check, *short_env, tables);
      ASSERT_EQ(Sizes(short_lists), c.short_sizes);

      FaultEnv counting(*full_env, 0);
      std::vector<Lines> full_lists = Lists(c.check, counting, tables);
      ASSERT_GT(Total(full_lists), Total(short_lists));
      long operations = counting.operations();
      ASSERT_GT(operations, 100);  // reads were cut small

      for (long k = 1; k <= operations; ++k) {
        FaultEnv failing(*full_env, k);
        LineList a, b, c3;
        try {
          c.check(failing, tables, a, b, c3, nullptr);
          ADD_FAILURE() << "operation " << k << " failed and the run went on";
        } catch (const IoError& e) {
          EXPECT_EQ(e.code(), FaultEnv::CodeOf(k)) << "operation " << k;
          EXPECT_EQ(e.file(), failing.failed_file()) << "operation " << k;
        }
        EXPECT_TRUE(a.lines.empty() && b.lines.empty() && c3.lines.empty())
            << "operation " << k;

        FaultEnv good(*short_env, 0);
        EXPECT_EQ(Lists(c.check, good, tables), short_lists)
            << "after operation " << k;
      }
    }
  }
}

}  // namespace
}  // namespace velkaro
