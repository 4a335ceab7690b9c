#include "checks/record_tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "checks/check_tables.h"
#include "tests/testing/table_scan.h"

namespace velkaro {
namespace {

TEST(RecordTableTest, UnwrittenSlotsHoldTheEmptyId) {
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  EXPECT_TRUE(table->HasId(""));
  EXPECT_FALSE(table->HasId("1"));
  table->Append("1", "one");
  table->Append("", "named but no id");
  EXPECT_TRUE(table->HasId("1"));
  EXPECT_EQ(table->LookupSysname("1"), "one");
  // Slot 10,000 is unwritten and is the last with the empty id.
  EXPECT_EQ(table->LookupSysname(""), "");
}

TEST(RecordTableTest, FullTableHasNoUnwrittenSlot) {
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  for (int i = 0; i < kDefaultMaxRecords; ++i) {
    std::string id = std::to_string(i);
    ASSERT_TRUE(table->Append(id, id + "n"));
  }
  EXPECT_TRUE(table->full());
  EXPECT_FALSE(table->Append("extra", "x"));
  EXPECT_FALSE(table->HasId("extra"));
  EXPECT_FALSE(table->HasId(""));
  EXPECT_EQ(table->slot(kDefaultMaxRecords).id, std::to_string(kDefaultMaxRecords - 1));
}

TEST(RecordTableTest, LastMatchWinsAndClearEmptiesEverySlot) {
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  table->Append("7", "first");
  table->Append("8", "other");
  table->Append("7", "last");
  EXPECT_EQ(table->LookupSysname("7"), "last");
  table->Clear();
  EXPECT_EQ(table->size(), 0);
  EXPECT_FALSE(table->HasId("7"));
  EXPECT_EQ(table->LookupSysname("7"), "");
  EXPECT_EQ(table->slot(1).id, "");
  EXPECT_EQ(table->slot(3).sysname, "");
}

TEST(RecordTableTest, IdsCompareAsBytes) {
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  table->Append("12", "twelve");
  table->Append("Ab", "x");
  for (const char* other : {"012", "12 ", " 12", "ab", "AB"}) {
    EXPECT_FALSE(table->HasId(other)) << other;
  }
  table->Append(std::string("1\0" "2", 3), "nul");
  EXPECT_EQ(table->LookupSysname(std::string("1\0" "2", 3)), "nul");
  EXPECT_EQ(table->LookupSysname("12"), "twelve");
}

// The index must answer exactly as the scan over all 10,000 slots does, for
// tables of every fill: ids from a small pool (many duplicates), empty ids,
// and a full table.
TEST(RecordTableTest, IndexAgreesWithTheScan) {
  std::mt19937 rng(20261215);
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  const int fills[] = {0, 1, 2, 17, 500, 9999, kDefaultMaxRecords, kDefaultMaxRecords,
                       3000};
  for (int fill : fills) {
    table->Clear();
    int pool = 1 + static_cast<int>(rng() % 4000);
    for (int i = 0; i < fill; ++i) {
      int n = static_cast<int>(rng() % pool);
      std::string id = n % 97 == 0 ? "" : std::to_string(n);
      table->Append(id, "name" + std::to_string(rng() % 50));
    }
    for (int q = -1; q < pool + 5; q += 1 + q / 50) {
      std::string id = q < 0 ? "" : std::to_string(q);
      ASSERT_EQ(table->HasId(id), ScanHasId(*table, id)) << fill << " " << id;
      ASSERT_EQ(table->LookupSysname(id), ScanLookupSysname(*table, id))
          << fill << " " << id;
    }
  }
}

// Queries between appends: the index catches up with the slots written
// since, also when it has to grow to hold them.
TEST(RecordTableTest, IndexFollowsAppendsAfterQueries) {
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  for (int i = 0; i < 3000; ++i) {
    std::string name = "n";  // built in two steps: gcc 12 misjudges "n" + s
    name += std::to_string(i);
    table->Append(std::to_string(i % 700), name);
    if (i % 211 == 0 || i == 2999) {
      for (int q = 0; q < 720; q += 7) {
        std::string id = std::to_string(q);
        ASSERT_EQ(table->HasId(id), ScanHasId(*table, id)) << i << " " << id;
        ASSERT_EQ(table->LookupSysname(id), ScanLookupSysname(*table, id))
            << i << " " << id;
      }
    }
  }
}

// Each record comes back whole whatever the sizes of its parts: numbers and
// names of every length, bytes from 0x80 that look like the numbers' own,
// line numbers past 32 bits.
// Records with an empty id and name (blank lines) are kept as runs, not
// slot by slot; every answer is still that of a table of plain slots: slot
// contents, lines, HasId and the last match, at every fill up to full.
TEST(RecordTableTest, BlankRecordsAnswerAsSlotsOfTheirOwn) {
  struct Record {
    std::string id, sysname;
    int64_t line;
  };
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    const int capacity = 1 + static_cast<int>(random() % 40);
    RecordTable table(capacity);
    std::vector<Record> model;
    int64_t line = 0;
    const int fill = static_cast<int>(random() % (capacity + 1));
    for (int n = 0; n < fill; ++n) {
      line += random() % 4 == 0 ? 2 : 1;  // now and then a line that makes no record
      const unsigned kind = random() % 6;
      Record r{kind < 3 ? "" : std::to_string(random() % 4),
               kind == 1 || kind == 4 ? "name" + std::to_string(n) : "", line};
      if (kind == 5) r.id = std::to_string(random() % 4);
      model.push_back(r);
      if (random() % 9 == 0) table.HasId("1");  // queries between appends
      ASSERT_TRUE(table.Append(r.id, r.sysname, r.line));
    }
    ASSERT_EQ(table.size(), fill);
    ASSERT_EQ(table.full(), fill == capacity);
    for (int n = 1; n <= capacity; ++n) {
      const Record empty{"", "", 0};
      const Record& want = n <= fill ? model[static_cast<size_t>(n - 1)] : empty;
      ASSERT_EQ(table.slot(n).id, want.id) << round << " " << n;
      ASSERT_EQ(table.slot(n).sysname, want.sysname) << round << " " << n;
      if (n <= fill) {
        ASSERT_EQ(table.Source(n).line, want.line) << round << " " << n;
      }
    }
    for (const std::string id : {"", "0", "1", "2", "3", "9"}) {
      int last = 0;  // the last slot with the id, written or not
      for (int n = 1; n <= capacity; ++n) {
        const std::string& at = n <= fill ? model[static_cast<size_t>(n - 1)].id : "";
        if (at == id) last = n;
      }
      ASSERT_EQ(table.HasId(id), last != 0) << round << " " << id;
      ASSERT_EQ(table.LookupSlot(id), last <= fill ? last : 0) << round << " " << id;
      ASSERT_EQ(table.LookupSysname(id), ScanLookupSysname(table, id)) << round << " " << id;
    }
  }
}

TEST(RecordTableTest, RecordsComeBackWholeWhateverTheirSize) {
  struct Case {
    std::string id;
    std::string sysname;
    int64_t line;
  };
  const std::string high("\x80\xff\x81\x7f\x80", 5);
  const Case cases[] = {
      {"1", "one", 1},
      {"", "", 0},
      {"", "no id", 127},
      {"2", "", 128},
      {high, high, 16383},
      {std::string(127, 'a'), "b", 16384},
      {std::string(128, 'c'), std::string(300, 'd'), 2'097'151},
      {std::string(20000, 'e'), high, 2'097'152},
      {std::string("\0", 1), std::string("\0\0", 2), 4'294'967'296},
      {"3", "three", INT64_MAX},
  };
  auto table = std::make_unique<RecordTable>(kDefaultMaxRecords);
  table->BeginFile("client\\npcgrp.txt");
  for (const Case& c : cases) ASSERT_TRUE(table->Append(c.id, c.sysname, c.line));
  for (int n = 1; n <= table->size(); ++n) {
    const Case& c = cases[n - 1];
    EXPECT_EQ(table->slot(n).id, c.id) << n;
    EXPECT_EQ(table->slot(n).sysname, c.sysname) << n;
    EXPECT_EQ(table->Source(n).line, c.line) << n;
    EXPECT_EQ(table->Source(n).file, "client\\npcgrp.txt") << n;
  }
  EXPECT_EQ(table->LookupSysname(std::string(20000, 'e')), high);
  EXPECT_EQ(table->LookupSlot(std::string(128, 'c')), 7);
  EXPECT_FALSE(table->HasId(std::string(127, 'c')));
}

// An emptied table keeps its memory for the next load, and answers only
// from its own records, as does another table loaded meanwhile.
TEST(RecordTableTest, AnEmptiedTableAnswersFromItsNewRecordsOnly) {
  auto first = std::make_unique<RecordTable>(kDefaultMaxRecords);
  auto second = std::make_unique<RecordTable>(kDefaultMaxRecords);
  for (int i = 0; i < 5000; ++i) first->Append(std::to_string(i), "first");
  ASSERT_TRUE(first->HasId("4999"));  // builds the index
  first->Clear();
  EXPECT_EQ(first->size(), 0);
  EXPECT_TRUE(first->HasId(""));
  EXPECT_FALSE(first->HasId("4999"));

  for (int i = 0; i < 300; ++i) second->Append(std::to_string(i * 3), "second");
  first->Append("7", "again");
  for (const RecordTable* table : {first.get(), second.get()}) {
    for (int q = -1; q < 1000; ++q) {
      const std::string id = q < 0 ? "" : std::to_string(q);
      ASSERT_EQ(table->HasId(id), ScanHasId(*table, id)) << id;
      ASSERT_EQ(table->LookupSysname(id), ScanLookupSysname(*table, id)) << id;
    }
  }
  EXPECT_EQ(second->slot(300).id, "897");
  EXPECT_EQ(first->slot(1).sysname, "again");
}

// Queries that go from table to table, a table written to after another was
// queried, a table emptied and loaded again, and a new table where a
// destroyed one stood all answer from their own records.
TEST(RecordTableTest, QueriesFromTableToTableAnswerFromEach) {
  auto a = std::make_unique<RecordTable>(kDefaultMaxRecords);
  auto b = std::make_unique<RecordTable>(kDefaultMaxRecords);
  for (int i = 0; i < 400; ++i) {
    a->Append(std::to_string(i), 'a' + std::to_string(i));
    b->Append(std::to_string(i * 2), 'b' + std::to_string(i));
  }
  const auto agree = [](const RecordTable& t, const std::string& id) {
    return t.HasId(id) == ScanHasId(t, id) &&
           t.LookupSysname(id) == ScanLookupSysname(t, id);
  };
  for (int q = 0; q < 900; ++q) {
    const std::string id = std::to_string(q);
    ASSERT_TRUE(agree(*a, id)) << id;
    ASSERT_TRUE(agree(*b, id)) << id;
  }

  ASSERT_TRUE(b->HasId("798"));  // b has the index
  a->Append("798", "late");      // a changes meanwhile
  EXPECT_EQ(a->LookupSysname("798"), "late");
  EXPECT_EQ(a->LookupSlot("798"), 401);

  a->Clear();
  a->Append("5", "reloaded");
  EXPECT_FALSE(a->HasId("6"));
  EXPECT_EQ(a->LookupSysname("5"), "reloaded");

  a.reset();  // the new table may well take the old one's place
  a = std::make_unique<RecordTable>(kDefaultMaxRecords);
  a->Append("9", "new");
  EXPECT_FALSE(a->HasId("5"));
  EXPECT_EQ(a->LookupSysname("9"), "new");
  EXPECT_EQ(b->LookupSysname("798"), "b399");
}

}  // namespace
}  // namespace velkaro
