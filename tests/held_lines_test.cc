#include "ui/held_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velkaro {
namespace {

Finding MakeFinding(int list, const std::string& text, std::string_view id,
                    std::string_view file, int64_t line) {
  Finding f;
  f.list = list;
  f.text = text;
  f.id = id;
  f.source = {file, line};
  return f;
}

// Every part of a line comes back as it went in, and stays where it is
// while the list is moved and grows by many more lines and other lists.
TEST(HeldLinesTest, KeepsEveryPartOfEachLineThroughMovesAndAppends) {
  HeldLines lines;
  Finding mismatch = MakeFinding(3, "Mithmatch 7 [a] [b]", "7", "Script/Itemdata.txt", 12);
  mismatch.sysname = "a";
  mismatch.client_sysname = "b";
  mismatch.client = {"client/Itemname-e.txt", 40};
  lines.Add(mismatch, true);
  lines.Add(MakeFinding(3, std::string(1, '\0') + "\xff", "", "", 0), false);
  const HeldFinding first = lines[0];

  for (int i = 0; i < 50000; ++i) {
    lines.Add(MakeFinding(3, "line " + std::to_string(i), std::to_string(i),
                          i % 2 ? "Script/Itemdata.txt" : "client/weapongrp.txt", i),
              false);
  }
  HeldLines other;
  other.Add(MakeFinding(3, "from another run", "99", "client/armorgrp.txt", 5), false);
  other.Add(MakeFinding(3, "and its second line", "98", "Script/Itemdata.txt", 6), false);
  HeldLines moved = std::move(lines);
  moved.Append(std::move(other));
  EXPECT_TRUE(other.empty());

  // A view taken before stays valid.
  EXPECT_EQ(first.text, "Mithmatch 7 [a] [b]");
  EXPECT_EQ(first.client_file, "client/Itemname-e.txt");

  ASSERT_EQ(moved.size(), 50004u);
  const HeldFinding m = moved.at(0);
  EXPECT_EQ(m.list, 3);
  EXPECT_EQ(m.text, "Mithmatch 7 [a] [b]");
  EXPECT_EQ(m.id, "7");
  EXPECT_EQ(m.file, "Script/Itemdata.txt");
  EXPECT_EQ(m.line, 12);
  EXPECT_EQ(m.sysname, "a");
  EXPECT_EQ(m.client_sysname, "b");
  EXPECT_EQ(m.client_file, "client/Itemname-e.txt");
  EXPECT_EQ(m.client_line, 40);
  EXPECT_TRUE(m.mismatch);
  EXPECT_FALSE(m.notice);

  const HeldFinding bytes = moved[1];
  EXPECT_EQ(bytes.text, std::string_view("\0\xff", 2));
  EXPECT_TRUE(bytes.file.empty());
  EXPECT_TRUE(bytes.client_file.empty());
  EXPECT_FALSE(bytes.mismatch);

  for (int i : {0, 1, 25000, 49999}) {
    const HeldFinding l = moved[size_t(i) + 2];
    EXPECT_EQ(l.text, "line " + std::to_string(i));
    EXPECT_EQ(l.id, std::to_string(i));
    EXPECT_EQ(l.file, i % 2 ? "Script/Itemdata.txt" : "client/weapongrp.txt");
    EXPECT_EQ(l.line, i);
  }
  // The appended lines keep their own files, also one this list had not.
  EXPECT_EQ(moved[50002].file, "client/armorgrp.txt");
  EXPECT_EQ(moved[50003].file, "Script/Itemdata.txt");
  EXPECT_EQ(moved.Text(50003), "and its second line");
  EXPECT_THROW(moved.at(50004), std::out_of_range);
}

TEST(HeldLinesTest, LongLinesNoticesAndTruncation) {
  HeldLines lines;
  const std::string long_text(1 << 20, 'x');  // larger than a block
  lines.Add(MakeFinding(1, long_text, "1", "Script/Itemdata.txt", 1), false);
  lines.AddNotice(1, "The check failed");
  lines.Add(MakeFinding(1, "after", "2", "Script/Itemdata.txt", 2), false);
  EXPECT_EQ(lines[0].text, long_text);
  EXPECT_TRUE(lines[1].notice);
  EXPECT_EQ(lines[1].text, "The check failed");
  EXPECT_EQ(lines.NoticeCount(), 1u);

  lines.EraseNotices();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "after");
  EXPECT_EQ(lines.NoticeCount(), 0u);

  lines.Truncate(1);
  ASSERT_EQ(lines.size(), 1u);
  lines.Add(MakeFinding(1, "again", "3", "client/Itemname-e.txt", 3), false);
  EXPECT_EQ(lines[1].text, "again");
  EXPECT_EQ(lines[1].file, "client/Itemname-e.txt");

  // Into an empty list, the other's lines are taken whole.
  HeldLines empty;
  empty.Append(std::move(lines));
  EXPECT_EQ(empty.size(), 2u);
  EXPECT_EQ(empty[0].text.size(), long_text.size());
  empty.clear();
  EXPECT_TRUE(empty.empty());
}

// Lines that go give their memory back for the next ones, also lines that
// moved to a list of no pool or were cut short; long lines are not kept.
TEST(HeldLinesTest, MemoryGoesBackToItsPoolForTheNextLines) {
  LineBlocks blocks(8);
  const std::string text(100, 'x');
  const auto fill = [&](HeldLines& lines, int count) {
    for (int i = 0; i < count; ++i) {
      lines.Add(MakeFinding(1, text + std::to_string(i), "1", "Script/Itemdata.txt", i), false);
    }
  };
  {
    HeldLines lines(&blocks);
    fill(lines, 5000);  // about two blocks of bytes and one of entries
    lines.Add(MakeFinding(1, std::string(LineBlocks::kBlockSize, 'y'), "2", "", 0), false);
    EXPECT_EQ(blocks.Kept(), 0u);
  }
  const size_t kept = blocks.Kept();
  EXPECT_GE(kept, 3u);
  EXPECT_LE(kept, 8u);

  HeldLines first(&blocks);
  fill(first, 10);
  EXPECT_EQ(blocks.Kept(), kept - 2);  // a block of bytes, one of entries
  HeldLines plain;
  fill(plain, 10);
  // Its bytes go with its lines; its entries are copied, their block back.
  plain.Append(std::move(first));
  EXPECT_EQ(blocks.Kept(), kept - 1);
  plain.Truncate(15);
  EXPECT_EQ(plain[14].text, text + "4");
  plain.clear();
  EXPECT_EQ(blocks.Kept(), kept - 1) << "a list of no pool frees what it holds";

  HeldLines second(&blocks);
  fill(second, 10);
  HeldLines third;
  third.Append(std::move(second));  // into an empty list: taken whole, pool and all
  EXPECT_EQ(third[9].text, text + "9");
  third.clear();
  EXPECT_EQ(blocks.Kept(), kept - 1);
}

}  // namespace
}  // namespace velkaro
