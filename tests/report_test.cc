// Each output form of velkaro-check on small findings of its own.

#include "cli/report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/finding_store.h"
#include "cli/json_writer.h"
#include "cli/output.h"
#include "tests/testing/fixture.h"

namespace velkaro {
namespace {

using testing::Cp1251;

// A store with one finding in list 1 and two mismatches in list 3, one
// without a client record; lists 2 is empty.
class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    report_.folder = "data";
    report_.version = "1.2.3";
    report_.findings = &store_;
    // Lists select what each form writes, so list 2 is printed even though it holds nothing.
    report_.lists = {1, 2, 3};
    Add(1, "Item id= 7" + Cp1251(" отсутсвует в client\\Itemname-e.txt"), "7",
        "Script\\Itemdata.txt", 4);
    Add(3, "Sysname Mithmatch!!!itemdata.id= 8, itemdata.sysname=cap, client "
           "Sysname=hat", "8", "Script\\Itemdata.txt", 5, "cap", "hat",
        "client\\armorgrp.txt", 2);
    Add(3, "Sysname Mithmatch!!!itemdata.id= 9, itemdata.sysname=x, client "
           "Sysname=", "9", "Script\\Itemdata.txt", 6, "x", "");
    // files() holds one SourceFile per file name the appends used, the client file included. Each
    // gets a disk path under data/ with backslashes turned to slashes, which gnu and the json path
    // fields print.
    for (SourceFile& f : store_.files()) {
      f.path = "data/" + f.name;
      std::replace(f.path.begin(), f.path.end(), '\\', '/');
    }
  }

  // An empty client_file with client_line 0 marks a finding without a client record. The text form
  // then says so, and json gives nulls.
  void Add(int list, const std::string& text, const std::string& id,
           const std::string& file, int64_t line, const std::string& sysname = "",
           const std::string& client_sysname = "", const std::string& client_file = "",
           int64_t client_line = 0) {
    Finding f;
    f.list = list;
    f.text = text;
    f.id = id;
    f.source = {file, line};
    f.sysname = sysname;
    f.client_sysname = client_sysname;
    f.client = {client_file, client_line};
    store_.list(list).append(f);
  }

  // Runs one form writer into a string and expects Finish to report success.
  std::string Write(FormWriter form) {
    std::string text;
    // This sink never fails, so Output writes everything.
    Output out([&text](std::string_view piece) {
      text += piece;
      return true;
    });
    form(report_, out);
    EXPECT_TRUE(out.Finish());
    return text;
  }

  FindingStore store_;
  Report report_;
};

TEST_F(ReportTest, Text) {
  // Texts are stored in Cp1251 and shown here as UTF-8. Each list gets its number, a title and its
  // line count ("1 line", "0 lines"), then each finding indented four spaces with its source.
  // Mismatches also show the client record or its absence.
  EXPECT_EQ(Write(WriteText),
            "1. Missing IDs in \\client\\itemname-e.txt: 1 line\n"
            "    Item id= 7 отсутсвует в client\\Itemname-e.txt  "
            "(Script\\Itemdata.txt, line 4)\n"
            "\n"
            "2. Missing IDs in \\script\\itemdata.txt: 0 lines\n"
            "\n"
            "3. Sysname mismatches (require \\client\\armorgrp.txt, "
            "\\client\\weapongrp.txt, \\client\\etcitemgrp.txt): 2 lines\n"
            "    Sysname Mithmatch!!!itemdata.id= 8, itemdata.sysname=cap, client "
            "Sysname=hat  (Script\\Itemdata.txt, line 5; client: "
            "client\\armorgrp.txt, line 2)\n"
            "    Sysname Mithmatch!!!itemdata.id= 9, itemdata.sysname=x, client "
            "Sysname=  (Script\\Itemdata.txt, line 6; no client record with this "
            "id)\n"
            "\n"
            "Items: 1 missing in client, 2 names differ\n");
  // A baseline adds a line with the left-out and gone counts, and the left-out count is added to
  // the summary line.
  report_.baseline = BaselineSummary{"old.json", 12, 1};
  const std::string text = Write(WriteText);
  EXPECT_TRUE(text.ends_with(
            "\n\n12 known findings left out; 1 in the baseline no longer occur\n"
            "\n"
            "Items: 1 missing in client, 2 names differ; 12 known left out\n"))
      << text;
}

TEST_F(ReportTest, TsvAndGnu) {
  // tsv is the list number, a tab and the text, converted as in the text form.
  EXPECT_EQ(Write(WriteTsv),
            "1\tItem id= 7 отсутсвует в client\\Itemname-e.txt\n"
            "3\tSysname Mithmatch!!!itemdata.id= 8, itemdata.sysname=cap, "
            "client Sysname=hat\n"
            "3\tSysname Mithmatch!!!itemdata.id= 9, itemdata.sysname=x, "
            "client Sysname=\n");
  // gnu puts the disk path set in SetUp and the source line before each text.
  EXPECT_EQ(Write(WriteGnu),
            "data/Script/Itemdata.txt:4: Item id= 7 отсутсвует в "
            "client\\Itemname-e.txt\n"
            "data/Script/Itemdata.txt:5: Sysname Mithmatch!!!itemdata.id= 8, "
            "itemdata.sysname=cap, client Sysname=hat\n"
            "data/Script/Itemdata.txt:6: Sysname Mithmatch!!!itemdata.id= 9, "
            "itemdata.sysname=x, client Sysname=\n");
  // With raw, the Cp1251 bytes are written unconverted.
  report_.raw = true;
  const std::string raw = Write(WriteTsv);
  EXPECT_EQ(raw.substr(0, raw.find('\n') + 1),
            "1\tItem id= 7" + Cp1251(" отсутсвует в client\\Itemname-e.txt\n"));
}

// Bytes that move a terminal's cursor or that line splitters take for line
// ends are shown as \xNN in text and gnu, in the line and in the path; tsv
// and --raw keep what the files hold.
TEST_F(ReportTest, ControlBytesAreShownEscaped) {
  // ESC, VT, FF, FS and DEL are to be escaped; the tab is kept in every form.
  const std::string controls = "a\x1b[1A\x0b\x0c\x1c\x7f\tb";
  FindingStore store;
  report_.findings = &store;
  report_.lists = {4};
  Finding f;
  f.text = "Npc id= " + controls;
  f.id = controls;
  f.source = {"client\\npcgrp.txt", 3};
  store.list(4).append(f);
  // A newline in the disk path is escaped too.
  store.files().front().path = "da\nta/client/npcgrp.txt";
  EXPECT_EQ(Write(WriteGnu),
            "da\\x0Ata/client/npcgrp.txt:3: Npc id= a\\x1B[1A\\x0B\\x0C\\x1C\\x7F\tb\n");
  EXPECT_NE(Write(WriteText).find("    Npc id= a\\x1B[1A\\x0B\\x0C\\x1C\\x7F\tb  ("),
            std::string::npos);
  // tsv keeps the control bytes even without raw.
  EXPECT_EQ(Write(WriteTsv), "4\tNpc id= " + controls + "\n");
  report_.raw = true;
  // raw leaves the text as it is, but the path is still escaped.
  EXPECT_EQ(Write(WriteGnu),
            "da\\x0Ata/client/npcgrp.txt:3: Npc id= " + controls + "\n");
  EXPECT_NE(Write(WriteText).find("    Npc id= " + controls + "  ("), std::string::npos);
  auto doc = nlohmann::json::parse(Write(WriteJson));
  EXPECT_EQ(doc["4"][0]["id"], controls);
}

TEST_F(ReportTest, Json) {
  const std::string text = Write(WriteJson);
  // Laid out as nlohmann's dump(2), which it used to be written by.
  auto doc = nlohmann::ordered_json::parse(text);
  // The output must match nlohmann's dump(2) of the same document byte for byte, plus a final
  // newline.
  EXPECT_EQ(doc.dump(2) + "\n", text);
  EXPECT_EQ(doc["1"][0]["text"], "Item id= 7 отсутсвует в client\\Itemname-e.txt");
  EXPECT_EQ(doc["1"][0]["id"], "7");
  EXPECT_EQ(doc["1"][0]["file"], "Script\\Itemdata.txt");
  EXPECT_EQ(doc["1"][0]["line"], 4);
  // An empty sysname leaves the key out, while a finding without a client record gets null client
  // fields.
  EXPECT_FALSE(doc["1"][0].contains("sysname"));
  EXPECT_EQ(doc["2"], nlohmann::ordered_json::array());
  EXPECT_EQ(doc["3"][0]["sysname"], "cap");
  EXPECT_EQ(doc["3"][0]["client_sysname"], "hat");
  EXPECT_EQ(doc["3"][0]["client_file"], "client\\armorgrp.txt");
  EXPECT_EQ(doc["3"][0]["client_line"], 2);
  EXPECT_EQ(doc["3"][1]["client_file"], nullptr);
  EXPECT_EQ(doc["3"][1]["client_line"], nullptr);
  EXPECT_EQ(doc["3"][0]["path"], "data/Script/Itemdata.txt");
  EXPECT_EQ(doc["3"][0]["client_path"], "data/client/armorgrp.txt");
  EXPECT_EQ(doc["3"][1]["client_path"], nullptr);
  EXPECT_EQ(doc["folder"], "data");
  EXPECT_EQ(doc["version"], "1.2.3");
  EXPECT_EQ(doc["errors"], nlohmann::ordered_json::array());
  EXPECT_FALSE(doc.contains("warnings"));
  EXPECT_FALSE(doc.contains("baseline"));

  CheckFailure failure;
  failure.check = "npcs";
  failure.path = "data/Script/npcdata.txt";
  failure.code = 2;
  failure.description = {"Script\\npcdata.txt", "File not found.", "",
                         "There is no file npcdata.txt in data/Script."};
  report_.failures.push_back(failure);
  report_.baseline = BaselineSummary{"old.json", 4, 2};
  doc = nlohmann::ordered_json::parse(Write(WriteJson));
  // The first description item becomes "file". The rest, with the empty one skipped, are joined by
  // single spaces into "text".
  EXPECT_EQ(doc["errors"][0].dump(),
            R"({"check":"npcs","file":"Script\\npcdata.txt","path":"data/Script/npcdata.txt",)"
            R"("code":2,"text":"File not found. There is no file npcdata.txt in data/Script."})");
  EXPECT_EQ(doc["baseline"].dump(), R"({"file":"old.json","left_out":4,"gone":2})");
}

// Warnings come after the lists, or alone, in each form's own way.
TEST_F(ReportTest, Warnings) {
  // Only the empty list 2 is written, so the warnings follow it. They are grouped by file in order
  // of first appearance.
  report_.lists = {2};
  report_.with_warnings = true;
  report_.warnings = {
      {WarningKind::kNoKey, "client\\Itemname-e.txt", 3, "", "no id= in this line"},
      {WarningKind::kOddId, "client\\Itemname-e.txt", 5, "012", "id \"012\""},
      {WarningKind::kDuplicateId, "Script\\Itemdata.txt", 9, "8", "id 8 again"},
  };
  // Registers the warnings' client file so it gets a path; Script\Itemdata.txt is already in the
  // store from SetUp.
  store_.File("client\\Itemname-e.txt");
  for (SourceFile& f : store_.files()) f.path = "d/" + f.name;
  EXPECT_EQ(Write(WriteText),
            "2. Missing IDs in \\script\\itemdata.txt: 0 lines\n"
            "\n"
            "Warnings in client\\Itemname-e.txt: 2\n"
            "    line 3: no id= in this line (no-key)\n"
            "    line 5: id \"012\" (odd-id)\n"
            "\n"
            "Warnings in Script\\Itemdata.txt: 1\n"
            "    line 9: id 8 again (duplicate-id)\n"
            "\n"
            "3 warnings\n");
  EXPECT_EQ(Write(WriteTsv),
            "w\tno-key\tclient\\Itemname-e.txt\t3\tno id= in this line\n"
            "w\todd-id\tclient\\Itemname-e.txt\t5\tid \"012\"\n"
            "w\tduplicate-id\tScript\\Itemdata.txt\t9\tid 8 again\n");
  // These paths were set without turning backslashes into slashes, and gnu prints them as set.
  EXPECT_EQ(Write(WriteGnu),
            "d/client\\Itemname-e.txt:3: warning: no id= in this line\n"
            "d/client\\Itemname-e.txt:5: warning: id \"012\"\n"
            "d/Script\\Itemdata.txt:9: warning: id 8 again\n");
  auto doc = nlohmann::ordered_json::parse(Write(WriteJson));
  EXPECT_EQ(doc["warnings"][1].dump(),
            R"({"kind":"odd-id","text":"id \"012\"","file":"client\\Itemname-e.txt",)"
            R"("line":5,"id":"012","path":"d/client\\Itemname-e.txt"})");
  // With lint on and nothing to report, text prints one line and gnu prints nothing.
  report_.lists = {};
  report_.with_warnings = false;
  report_.lint = true;
  report_.warnings.clear();
  EXPECT_EQ(Write(WriteText), "No warnings\n");
  EXPECT_EQ(Write(WriteGnu), "");
}

// Each string kind JSON knows, escaped as nlohmann escapes it; bytes that
// are no UTF-8 (a path on a POSIX disk) become U+FFFD.
TEST(JsonWriterTest, EscapesAndNesting) {
  std::string text;
  Output out([&text](std::string_view piece) {
    text += piece;
    return true;
  });
  JsonWriter json(out);
  json.BeginObject();
  json.Key("s");
  // These escapes must come out exactly as nlohmann's dump writes them, which the equality below
  // checks.
  json.String("q\" b\\ \b\f\n\r\t \x01\x1f\x7f ü €");
  json.Key("bad");
  // 0xff and a final lone 0xc3 are not valid UTF-8, and each becomes U+FFFD.
  json.String("a\xff" "b\xc3");
  json.Key("cp");
  // Cp1251String converts from Cp1251 before escaping, as the last check shows.
  json.Cp1251String("\xcf\xf0\xe8");
  json.Key("empty");
  json.BeginObject();
  json.EndObject();
  json.Key("list");
  json.BeginArray();
  json.Number(-5);
  json.Bool(true);
  json.Null();
  json.BeginArray();
  json.EndArray();
  json.EndArray();
  json.EndObject();
  json.End();
  ASSERT_TRUE(out.Finish());
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text);
  EXPECT_EQ(doc.dump(2) + "\n", text);
  EXPECT_EQ(doc["s"], "q\" b\\ \b\f\n\r\t \x01\x1f\x7f ü €");
  EXPECT_EQ(doc["bad"], "a\uFFFDb\uFFFD");
  EXPECT_EQ(doc["cp"], "При");
}

// Pieces go on in blocks; after a failed write nothing more is written.
TEST(OutputTest, BlocksAndFailure) {
  // The sink accepts the first two writes and fails from the third on.
  int writes = 0;
  std::string text;
  Output out([&](std::string_view piece) {
    ++writes;
    text += piece;
    return writes < 3;
  });
  // 10,000 short bytes stay buffered, so nothing is written yet.
  for (int i = 0; i < 1000; ++i) out.Put("0123456789");
  EXPECT_EQ(writes, 0);
  out.Put(std::string(200000, 'x'));  // a long piece goes on at once
  // The long piece brings the count to 2: both the buffered bytes and the piece reach the sink.
  EXPECT_EQ(writes, 2);
  out.Put("y");
  EXPECT_TRUE(out.ok());
  out.PutShown(std::string(300000, 'z'), false, true);
  // The third write fails, so ok() turns false.
  EXPECT_FALSE(out.ok());
  const size_t size = text.size();
  out.Put(std::string(100000, 'w'));
  EXPECT_FALSE(out.Finish());
  // After the failure, Put and Finish write nothing more, and writes stays at 3.
  EXPECT_EQ(text.size(), size);
  EXPECT_EQ(writes, 3);
}

// A finding's id and names are kept as pieces of its line, not once more.
TEST(FindingStoreTest, KeepsEachFindingOnce) {
  FindingStore store;
  Finding f;
  const std::string name(1000, 'n');
  f.text = "Sysname Mithmatch!!!npcdata.id= 1, npcdata.sysname=" + name +
           ", client Sysname=other";
  f.id = "1";
  f.sysname = name;
  f.client_sysname = "different";  // not in the line: kept after it
  f.source = {"Script\\npcdata.txt", 2};
  store.list(6).append(f);
  f.source = {"Script\\npcdata.txt", 3};
  store.list(6).append(f);
  const auto& kept = store.findings(6);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].text(), f.text);
  EXPECT_EQ(kept[0].id(), "1");
  EXPECT_EQ(kept[0].sysname(), name);
  EXPECT_EQ(kept[0].client_sysname(), "different");
  // No client file was given, so client_file() is null.
  EXPECT_EQ(kept[0].client_file(), nullptr);
  // Both findings share the one stored SourceFile for the same name, so the store holds a single
  // file.
  EXPECT_EQ(&kept[0].file(), &kept[1].file());
  EXPECT_EQ(kept[1].line(), 3);
  EXPECT_EQ(store.files().size(), 1u);
}

}  // namespace
}  // namespace velkaro
