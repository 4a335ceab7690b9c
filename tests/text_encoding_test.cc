/*
 * Tests the text layer NewTextFile puts in front of a file: byte order marks are dropped, UTF-16
 * becomes Windows-1251 bytes, and a character with no such byte raises TextEncodingError naming
 * its line. Each case is read through a MemoryFile at every size in kChunks, so marks, UTF-16
 * units and surrogate pairs fall across reads. The last tests write whole data folders in four
 * encodings and run the item and NPC checks over them.
 */
#include "checks/text_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks/line_reader.h"
#include "checks/record_tables.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using testing::Cp1251;
using testing::MemoryFile;
using testing::TempFolder;
using testing::Utf16;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// Sizes 1, 2, 3 and 5 split the two-byte UTF-16 mark, the three-byte UTF-8 mark and four-byte
// surrogate pairs at different offsets; 1 << 20 hands a whole file over in one read.
const size_t kChunks[] = {1, 2, 3, 5, 1 << 20};

// Everything the text file hands on, read `n` bytes at a time.
std::string Decoded(const std::string& bytes, size_t chunk, size_t n = 4096) {
  auto file = NewTextFile(std::make_unique<MemoryFile>(bytes, chunk),
                          "client\\npcgrp.txt");
  std::string out;
  std::string buf(n, '\0');
  while (size_t got = file->Read(buf.data(), n)) out.append(buf, 0, got);
  return out;
}

TEST(TextEncodingTest, MarksAreDroppedAndUtf16BecomesWindows1251) {
  const std::string le = "\xFF\xFE", be = "\xFE\xFF", utf8 = "\xEF\xBB\xBF";
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  // A lone FF, or EF BB without BF, is not a mark and passes as text; only a mark at the very
  // start is dropped, and UTF-8 after its mark stays as bytes.
  const Case cases[] = {
      {"plain bytes", "a\tb\r\n\xEE\xF2", "a\tb\r\n\xEE\xF2"},
      {"empty", "", ""},
      {"UTF-8 mark", utf8 + "item_begin\n", "item_begin\n"},
      {"UTF-8 mark alone", utf8, ""},
      {"only the first UTF-8 mark", utf8 + utf8, utf8},
      {"UTF-8 text is not converted", utf8 + "\xD0\x90", "\xD0\x90"},
      {"part of a mark is text", "\xEF\xBB", "\xEF\xBB"},
      {"part of a mark and more", "\xEF\xBBx\n", "\xEF\xBBx\n"},
      {"a mark later is text", "x" + utf8, "x" + utf8},
      {"one byte", "\xFF", "\xFF"},
      {"UTF-16 LE", Utf16("a\tб\r\n"), "a\t\xE1\r\n"},
      {"UTF-16 BE", Utf16("a\tб\r\n", false), "a\t\xE1\r\n"},
      {"UTF-16 mark alone", le, ""},
      {"Cyrillic and signs", Utf16("АЯаяЁё€№—“”\u00A0"),
       "\xC0\xDF\xE0\xFF\xA8\xB8\x88\xB9\x97\x93\x94\xA0"},
      {"NUL and 26 kept", le + "a\0\0\0\x1a\0"s, "a\0\x1a"s},
      {"lone CR kept", be + "\0\r\0x"s, "\rx"},
  };
  for (const Case& c : cases) {
    for (size_t chunk : kChunks) {
      EXPECT_EQ(Decoded(c.bytes, chunk), c.text) << c.what << ", chunk " << chunk;
      // With n = 1 the caller takes one byte a call, so a converted character must be handed out
      // across calls.
      EXPECT_EQ(Decoded(c.bytes, chunk, 1), c.text) << c.what << ", chunk " << chunk;
    }
  }
}

// The error that reading `bytes` to the end gives, with the lines read first.
struct Failure {
  Lines lines;
  std::string text;
  int64_t line = 0;
};
// Collects lines until the text layer throws; "no error" in text when the file reads to its end.
Failure ReadFailing(const std::string& bytes, size_t chunk) {
  LineReader reader(NewTextFile(std::make_unique<MemoryFile>(bytes, chunk),
                                "Script\\npcdata.txt"));
  Failure f;
  std::string_view line;
  try {
    while (reader.ReadLine(&line)) f.lines.emplace_back(line);
    f.text = "no error";
  } catch (const TextEncodingError& e) {
    f.text = e.what();
    f.line = e.line();
    EXPECT_EQ(e.file(), "Script\\npcdata.txt");
  }
  return f;
}

TEST(TextEncodingTest, ACharacterWithoutAByteStopsAtItsLine) {
  const std::string le = "\xFF\xFE";
  const std::string cannot = "has a character that Windows-1251 cannot hold";
  const std::string broken = "has a broken UTF-16 character";
  struct Case {
    const char* what;
    std::string bytes;
    Lines lines;     // read before the error
    int64_t line;    // 0: no error
    std::string problem;
  };
  const Case cases[] = {
      {"CJK on line 3", Utf16("a\r\nb\r\nc中d\r\ne\r\n"), {"a", "b"}, 3,
       cannot + " (U+4E2D)"},
      {"on the first line", Utf16("中"), {}, 1, cannot + " (U+4E2D)"},
      {"big endian", Utf16("x\n\n€ü", false), {"x", ""}, 3, cannot + " (U+00FC)"},
      {"beyond the BMP", Utf16("a\n😀"), {"a"}, 2, cannot + " (U+1F600)"},
      {"the code page's empty place", Utf16("a\n\u0098"), {"a"}, 2,
       cannot + " (U+0098)"},
      {"replacement character", Utf16("\uFFFD"), {}, 1, cannot + " (U+FFFD)"},
      {"a second mark", Utf16("a\uFEFF"), {}, 1, cannot + " (U+FEFF)"},
      {"lone CR ends no line", Utf16("a\rb中"), {}, 1, cannot + " (U+4E2D)"},
      {"lone low surrogate", le + "a\0\n\0\x00\xDC"s, {"a"}, 2, broken},
      {"high surrogate and no low", le + "\x3D\xD8" "a\0"s, {}, 1, broken},
      {"high surrogate at the end", le + "a\0\n\0\x3D\xD8"s, {"a"}, 2, broken},
      {"odd byte at the end", le + "a\0\n\0b"s, {"a"}, 2, broken},
      {"byte 26 before it ends the file", Utf16("a\n\x1a中"), {"a"}, 0, ""},
  };
  for (const Case& c : cases) {
    for (size_t chunk : kChunks) {
      Failure f = ReadFailing(c.bytes, chunk);
      EXPECT_EQ(f.lines, c.lines) << c.what << ", chunk " << chunk;
      EXPECT_EQ(f.line, c.line) << c.what << ", chunk " << chunk;
      // The message is "Line N of " plus the file name and the problem.
      EXPECT_EQ(f.text, c.line == 0 ? "no error"
                                     : "Line " + std::to_string(c.line) +
                                           " of Script\\npcdata.txt " + c.problem)
          << c.what << ", chunk " << chunk;
    }
  }
}

// Data folders as an editor might save them.
enum class Saved { kWindows1251, kUtf16Le, kUtf16Be, kUtf8WithMark };

// Lines are joined with CR LF. kUtf8WithMark puts the mark before Windows-1251 bytes, not UTF-8
// text, so once the mark is dropped it reads as the Windows-1251 folder does.
std::string Save(const Lines& utf8_lines, Saved form) {
  std::string text = testing::JoinLines(utf8_lines, "\r\n");
  switch (form) {
    case Saved::kWindows1251: return Cp1251(text);
    case Saved::kUtf16Le: return Utf16(text, true);
    case Saved::kUtf16Be: return Utf16(text, false);
    case Saved::kUtf8WithMark: return "\xEF\xBB\xBF" + Cp1251(text);
  }
  // Reached only for a value outside the four cases.
  return {};
}

// The same records in every form, with Cyrillic names: item 5 only in the script, NPC 30003 only
// in the client, and NPC 20002 named волк against волк_серый.
void WriteFolder(const TempFolder& dir, Saved form) {
  dir.Write("client/armorgrp.txt",
            Save({"armor_begin\tobject_id=1\tobject_name=[кожаная_куртка]\tarmor_end",
                  "armor_begin\tobject_id=2\tobject_name=[шлем]\tarmor_end"},
                 form));
  dir.Write("client/weapongrp.txt",
            Save({"weapon_begin\tobject_id=3\tobject_name=[меч]\tweapon_end"}, form));
  dir.Write("client/etcitemgrp.txt",
            Save({"etc_begin\tobject_id=4\tobject_name=[зелье]\tetc_end"}, form));
  dir.Write("Script/Itemdata.txt",
            Save({"item_begin\tarmor\t1\t[кожаная_куртка]\titem_end",
                  "item_begin\tarmor\t2\t[шлем_железный]\titem_end",
                  "item_begin\tweapon\t5\t[посох]\titem_end",
                  "item_begin\tetc\t4\t[зелье]\titem_end"},
                 form));
  dir.Write("client/Itemname-e.txt",
            Save({"item_name_begin\tid=1\tname=[Куртка]", "item_name_begin\tid=2\t",
                  "item_name_begin\tid=4\t", "item_name_begin\tid=9\t"},
                 form));
  dir.Write("Script/npcdata.txt",
            Save({"npc_begin\twarrior\t20001\t[гоблин]\tnpc_end",
                  "npc_begin\twarrior\t20002\t[волк]\tnpc_end"},
                 form));
  dir.Write("client/npcgrp.txt",
            Save({"npcgrp_begin\tnpc_id=20001\tnpc_name=[гоблин]\tnpcgrp_end",
                  "npcgrp_begin\tnpc_id=20002\tnpc_name=[волк_серый]\tnpcgrp_end",
                  "npcgrp_begin\tnpc_id=30003\tnpc_name=[олм]\tnpcgrp_end"},
                 form));
}

// Both checks share one CheckTables; the six lists come back in the order l1 to l6 and are
// compared whole.
std::vector<Lines> RunBoth(Env& env) {
  LineList l1, l2, l3, l4, l5, l6;
  CheckTables tables;
  RunItemCheck(env, tables, l1, l2, l3);
  RunNpcCheck(env, tables, l4, l5, l6);
  return {l1.lines, l2.lines, l3.lines, l4.lines, l5.lines, l6.lines};
}

TEST(TextEncodingTest, FoldersSavedAsUnicodeGiveTheSameLists) {
  TempFolder cp1251;
  WriteFolder(cp1251, Saved::kWindows1251);
  auto env = NewDiskEnv(cp1251.path());
  std::vector<Lines> expected = RunBoth(*env);
  // 5 and 9 missing on either side, two item names and one NPC name differ.
  std::vector<size_t> sizes;
  for (const Lines& list : expected) sizes.push_back(list.size());
  // ASSERT, so that expected[2][0] below exists.
  ASSERT_EQ(sizes, (std::vector<size_t>{1, 1, 2, 0, 1, 1}));
  // The third list holds the name as Windows-1251 bytes, so Cyrillic reached the lists as that
  // code page.
  EXPECT_NE(expected[2][0].find(Cp1251("шлем_железный")), std::string::npos);
  for (Saved form : {Saved::kUtf16Le, Saved::kUtf16Be, Saved::kUtf8WithMark}) {
    TempFolder dir;
    WriteFolder(dir, form);
    auto saved = NewDiskEnv(dir.path());
    // Each Unicode form must give exactly the Windows-1251 lists; a failure prints the form as its
    // enum number.
    EXPECT_EQ(RunBoth(*saved), expected) << static_cast<int>(form);
  }
}

TEST(TextEncodingTest, AUtf8MarkNoLongerHidesTheFirstItem) {
  TempFolder dir;
  WriteFolder(dir, Saved::kWindows1251);
  // The mark is followed at once by item_begin; the table must hold one record with id "1" and
  // sysname "a", so the mark is not part of the first field.
  dir.Write("Script/Itemdata.txt",
            "\xEF\xBB\xBFitem_begin\tarmor\t1\t[a]\titem_end\r\n");
  auto env = NewDiskEnv(dir.path());
  LineList l1, l2, l3;
  CheckTables tables;
  RunItemCheck(*env, tables, l1, l2, l3);
  ASSERT_EQ(tables.itemdata().size(), 1);
  EXPECT_EQ(tables.itemdata().slot(1).id, "1");
  EXPECT_EQ(tables.itemdata().slot(1).sysname, "a");
}

TEST(TextEncodingTest, AFileWithACharacterWithoutAByteStopsTheCheck) {
  TempFolder dir;
  WriteFolder(dir, Saved::kUtf16Le);
  dir.Write("client/npcgrp.txt",
            Utf16("npcgrp_begin\tnpc_id=1\tnpc_name=[a]\r\n"
                  "npcgrp_begin\tnpc_id=2\tnpc_name=[龍]\r\n"));
  auto env = NewDiskEnv(dir.path());
  LineList l4, l5, l6;
  CheckTables tables;
  try {
    RunNpcCheck(*env, tables, l4, l5, l6);
    FAIL() << "no error";
  } catch (const TextEncodingError& e) {
    EXPECT_STREQ(e.what(), "Line 2 of client\\npcgrp.txt has a character that "
                           "Windows-1251 cannot hold (U+9F8D)");
  }
  // The error leaves all three NPC lists empty.
  EXPECT_TRUE(l4.lines.empty() && l5.lines.empty() && l6.lines.empty());
}

}  // namespace
}  // namespace velkaro
