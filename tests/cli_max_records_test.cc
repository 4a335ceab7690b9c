// velkaro-check --max-records: the number of slots of every table for a run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/testing/fixture.h"
#include "tests/testing/run_program.h"

namespace velkaro {
namespace {

using testing::TempFolder;

testing::ProgramResult RunCheck(std::vector<std::string> args) {
  return testing::RunProgram(VELKARO_CHECK_BIN, args, ".");
}

// 12,000 NPCs on each side: 20001 only in the script, 40001 only on the
// client, and 31000's names differ.
void WriteTwelveThousand(const TempFolder& dir) {
  std::string script, client;
  for (int i = 1; i <= 12000; ++i) {
    const std::string id = std::to_string(20000 + i);
    const std::string client_id = i == 1 ? "40001" : id;
    script += "npc_begin\twarrior\t" + id + "\t[npc" + id + "]\tnpc_end\n";
    client += "npcgrp_begin\tnpc_id=" + client_id + "\tnpc_name=[npc" +
              (i == 11000 ? "other" : id) + "]\tnpcgrp_end\n";
  }
  dir.Write("Script/npcdata.txt", script);
  dir.Write("client/npcgrp.txt", client);
}

TEST(CliMaxRecordsTest, MoreSlotsCheckAFolderThatTheDefaultRefuses) {
  TempFolder dir;
  WriteTwelveThousand(dir);

  testing::ProgramResult refused = RunCheck({"--format", "tsv", "npcs", dir.path()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err,
            "velkaro-check: More than 10000 records in Script\\npcdata.txt. A "
            "larger --max-records lets the tables hold more.\n");

  testing::ProgramResult fewer =
      RunCheck({"--max-records", "11999", "--format", "tsv", "npcs", dir.path()});
  EXPECT_EQ(fewer.status, 2);
  EXPECT_EQ(fewer.err,
            "velkaro-check: More than 11999 records in Script\\npcdata.txt. A "
            "larger --max-records lets the tables hold more.\n");

  // 12,000 slots are exactly full: no unwritten slot, so no empty id.
  for (const char* n : {"20000", "12000"}) {
    testing::ProgramResult r =
        RunCheck({"--max-records", n, "--format", "tsv", "npcs", dir.path()});
    EXPECT_EQ(r.status, 1) << n << ": " << r.err;
    EXPECT_EQ(r.err, "") << n;
    EXPECT_EQ(r.out,
              "4\tNpc id= 20001 \xD0\xBE\xD1\x82\xD1\x81\xD1\x83\xD1\x82\xD1\x81"
              "\xD0\xB2\xD1\x83\xD0\xB5\xD1\x82 \xD0\xB2 client\\npcgrp.txt\n"
              "5\tNpc id= 40001 \xD0\xBE\xD1\x82\xD1\x81\xD1\x83\xD1\x82\xD1\x81"
              "\xD0\xB2\xD1\x83\xD0\xB5\xD1\x82 \xD0\xB2 Script\\npcdata.txt\n"
              "6\tSysname Mithmatch!!!npcdata.id= 20001, npcdata.sysname=npc20001, "
              "client Sysname=\n"
              "6\tSysname Mithmatch!!!npcdata.id= 31000, npcdata.sysname=npc31000, "
              "client Sysname=npcother\n")
        << n;
  }
}

// The number is read in decimal whatever its leading zeros, as the window
// reads it: with nine records, "010" holds them all (read in octal it would
// be 8 and refuse them) and "09" fills the table exactly.
TEST(CliMaxRecordsTest, ANumberWithLeadingZerosIsDecimal) {
  TempFolder dir;
  std::string script, client;
  for (int i = 1; i <= 9; ++i) {
    const std::string id = std::to_string(100 + i);
    script += "npc_begin\tw\t" + id + "\t[n" + id + "]\tnpc_end\n";
    client += "a\tnpc_id=" + id + "\tnpc_name=[n" + id + "]\t\n";
  }
  dir.Write("Script/npcdata.txt", script);
  dir.Write("client/npcgrp.txt", client);
  for (const char* n : {"010", "09", "0000000000000000000009"}) {
    testing::ProgramResult r =
        RunCheck({"--max-records", n, "--format", "tsv", "npcs", dir.path()});
    EXPECT_EQ(r.status, 0) << n << ": " << r.err;
    EXPECT_EQ(r.out, "") << n;
  }
  testing::ProgramResult r =
      RunCheck({"--max-records", "08", "--format", "tsv", "npcs", dir.path()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.find("velkaro-check: More than 8 records"), 0u) << r.err;
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// Blank lines are records, but with room for millions of them they must not
// cost memory in millions: 10 MB of them check within 100 MB of address
// space (they once took 45 bytes of memory for each byte of the file).
TEST(CliMaxRecordsTest, BlankLinesCostLittleWhateverTheRoom) {
  TempFolder dir;
  dir.Write("Script/npcdata.txt", "npc_begin\tw\t1\t[a]\tnpc_end\n\n\n");
  dir.Write("client/npcgrp.txt", std::string(10 << 20, '\n') + "a\tnpc_id=2\tnpc_name=[b]\t\n");
  testing::ProgramResult r = testing::RunProgram(
      "/bin/sh", {"-c", "ulimit -v 100000 && exec \"$0\" --max-records 20000000 "
                        "--format tsv npcs \"$1\"",
                  VELKARO_CHECK_BIN, dir.path()});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out,
            "4\tNpc id= 1 \xD0\xBE\xD1\x82\xD1\x81\xD1\x83\xD1\x82\xD1\x81"
            "\xD0\xB2\xD1\x83\xD0\xB5\xD1\x82 \xD0\xB2 client\\npcgrp.txt\n"
            "5\tNpc id= 2 \xD0\xBE\xD1\x82\xD1\x81\xD1\x83\xD1\x82\xD1\x81"
            "\xD0\xB2\xD1\x83\xD0\xB5\xD1\x82 \xD0\xB2 Script\\npcdata.txt\n"
            "6\tSysname Mithmatch!!!npcdata.id= 1, npcdata.sysname=a, client Sysname=\n");
}
#endif

TEST(CliMaxRecordsTest, ANumberOfSlotsIsAPositiveNumber) {
  for (const char* n : {"0", "-5", "ten", "", "0x10", "-1", "+5", "1e3", " 5",
                        "5 ", "1073741825", "99999999999999999999999"}) {
    testing::ProgramResult r = RunCheck({"--max-records", n, "npcs", "."});
    EXPECT_EQ(r.status, 2) << n;
    EXPECT_EQ(r.out, "") << n;
    EXPECT_NE(r.err.find("--max-records"), std::string::npos) << n << r.err;
  }
}

}  // namespace
}  // namespace velkaro
