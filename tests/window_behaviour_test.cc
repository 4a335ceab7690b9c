// What both windows share: the checks behind the buttons, the command
// table, the status, tool tip, error, report and save texts, and the
// editor command. Each front end's own tests check only its drawing and
// wiring of these.
#include "ui/window_behaviour.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "checks/errors.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "ui/window_layout.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

// The check of a button, run straight into its three lists.
void RunCheck(CheckKind check, Env& env, CheckTables& tables, ResultList& first,
              ResultList& second, ResultList& third) {
  // Every kind but kItems goes to RunNpcCheck; both checks fill the three lists in the order they
  // are passed.
  if (check == CheckKind::kItems) {
    RunItemCheck(env, tables, first, second, third);
  } else {
    RunNpcCheck(env, tables, first, second, third);
  }
}

TEST(WindowBehaviourTest, EachButtonRunsItsCheckIntoItsOwnLists) {
  testing::TempFolder folder;
  // The assertions below need this folder to give at least one finding in every list of both
  // checks, so that an empty list fails the ASSERT_FALSE and cannot pass unchecked.
  testing::WriteSixListsFolder(folder);
  auto env = NewDiskEnv(folder.path());
  for (const ButtonBehaviour& button : kButtons) {
    EXPECT_EQ(ControlNamed(button.control).name, button.control);
    EXPECT_EQ(ControlNamed(button.control).kind, ControlKind::kButton);
    // Each button gets fresh lists and tables, so no findings or tables from one check reach the
    // next button's comparison.
    FindingList lists[3];
    CheckTables tables;
    RunCheck(button.check, *env, tables, lists[0], lists[1], lists[2]);
    for (int i = 0; i < 3; ++i) {
      ASSERT_FALSE(lists[i].findings.empty()) << button.control;
      for (const StoredFinding& f : lists[i].findings) {
        // The i-th list passed to the check may hold only findings tagged with the button's i-th
        // list number, so the order of button.lists has to match the order of RunCheck's
        // arguments.
        EXPECT_EQ(f.list, button.lists[size_t(i)]) << button.control;
      }
    }
    // Each button's lists are those its list boxes show.
    for (int list : button.lists) {
      bool shown = false;
      for (const ControlSpec& c : kControls) {
        // A list counts as shown if any list box control names it; |= keeps a match once found
        // while the loop goes over every control.
        shown |= c.kind == ControlKind::kListBox && c.list == list;
      }
      EXPECT_TRUE(shown) << list;
    }
  }
}

TEST(WindowBehaviourTest, CommandTableIsWhole) {
  std::set<Command> seen;
  std::set<std::string_view> keys;
  for (const CommandSpec& spec : kCommands) {
    // insert's second is false when the command is already in the set, so each Command may fill
    // only one row.
    EXPECT_TRUE(seen.insert(spec.command).second) << spec.name;
    // CommandOf must return the table row itself, not a copy, so the address of the spec it finds
    // equals the row's address.
    EXPECT_EQ(&CommandOf(spec.command), &spec);
    EXPECT_FALSE(spec.does.empty()) << spec.name;
    // A command in a menu has a name there; a command of keys only has
    // none, so that no menu shows an entry of a key alone.
    EXPECT_EQ(spec.name.empty(), spec.menus == 0) << spec.does;
    EXPECT_EQ(spec.name.empty(), spec.menu_text.empty()) << spec.does;
    if (!spec.name.empty()) {
      std::string plain(spec.menu_text);
      // The menu text is the name with one '&' before the access key; erasing the first '&' must
      // give the name back, e.g. "Check &all" becomes "Check all".
      const size_t amp = plain.find('&');
      ASSERT_NE(amp, std::string::npos) << spec.name;
      plain.erase(amp, 1);
      EXPECT_EQ(plain, spec.name);
    }
    // Commands without keys are skipped, so only the key texts that are bound have to be distinct.
    if (!spec.keys.empty()) {
      EXPECT_TRUE(keys.insert(spec.keys).second) << spec.keys;
    }
  }
  // A few rows are pinned by value: F5 acts across the window, the copy keys only within a list,
  // and Watch files is a toggle.
  EXPECT_EQ(CommandOf(Command::kCheckAll).name, "Check all");
  EXPECT_EQ(CommandOf(Command::kCheckAll).keys, "F5");
  EXPECT_EQ(CommandOf(Command::kCheckAll).key_scope, KeyScope::kWindow);
  EXPECT_EQ(CommandOf(Command::kCopyLine).keys, "Ctrl+C");
  EXPECT_EQ(CommandOf(Command::kCopyAllLines).keys, "Ctrl+Shift+C");
  EXPECT_EQ(CommandOf(Command::kCopyLine).key_scope, KeyScope::kList);
  EXPECT_TRUE(CommandOf(Command::kWatchFiles).checkable);
}

// Within a menu no two entries share an access key.
TEST(WindowBehaviourTest, AccessKeysDifferWithinAMenu) {
  // menus is a bit mask, so each menu is checked on its own and a command in both menus counts in
  // each.
  for (unsigned place : {unsigned(kListMenu), unsigned(kBackgroundMenu)}) {
    std::map<char, std::string_view> taken;
    for (const CommandSpec& spec : kCommands) {
      if ((spec.menus & place) == 0) continue;
      const size_t amp = spec.menu_text.find('&');
      ASSERT_LT(amp + 1, spec.menu_text.size()) << spec.name;
      char key = spec.menu_text[amp + 1];
      // Upper-case ASCII letters are folded to lower case, so "&A" and "&a" in one menu count as
      // the same key.
      if (key >= 'A' && key <= 'Z') key = char(key - 'A' + 'a');
      // On a clash emplace leaves the first entry in place and at points to it, so the message
      // names both commands.
      const auto [at, fresh] = taken.emplace(key, spec.name);
      EXPECT_TRUE(fresh) << spec.name << " and " << at->second << ": " << key;
    }
  }
}

// The key table both front ends bind: every key of kCommands, Enter as both
// Return and the keypad's Enter, the modifiers taken apart.
TEST(WindowBehaviourTest, KeyTableHoldsEveryCommandsKeys) {
  const std::vector<KeyBinding> table = KeyTable();
  // A linear search on the key and both modifiers; the cast gives the null return the same type as
  // a found pointer.
  const auto find = [&table](std::string_view key, bool ctrl, bool shift) {
    for (const KeyBinding& b : table) {
      if (b.key == key && b.ctrl == ctrl && b.shift == shift) return &b;
    }
    return static_cast<const KeyBinding*>(nullptr);
  };
  struct Case {
    std::string_view key;
    bool ctrl, shift;
    Command command;
    KeyScope scope;
    std::string_view text;
  };
  // Enter is bound twice, as "Return" and as the keypad's "Enter", both to kOpenAtLine in list
  // scope; Shift+F10 is the key "F10" with shift set.
  const Case cases[] = {
      {"F5", false, false, Command::kCheckAll, KeyScope::kWindow, "F5"},
      {"Return", false, false, Command::kOpenAtLine, KeyScope::kList, "Return"},
      {"Enter", false, false, Command::kOpenAtLine, KeyScope::kList, "Enter"},
      {"C", true, false, Command::kCopyLine, KeyScope::kList, "Ctrl+C"},
      {"C", true, true, Command::kCopyAllLines, KeyScope::kList, "Ctrl+Shift+C"},
      {"Esc", false, false, Command::kCancel, KeyScope::kWindow, "Esc"},
      {"F10", false, true, Command::kContextMenu, KeyScope::kWindow, "Shift+F10"},
  };
  for (const Case& c : cases) {
    const KeyBinding* found = find(c.key, c.ctrl, c.shift);
    ASSERT_NE(found, nullptr) << c.text;
    EXPECT_EQ(found->command, c.command) << c.text;
    EXPECT_EQ(found->scope, c.scope) << c.text;
    EXPECT_EQ(found->text, c.text);
  }
  // Each case was found above, so an equal size means the table holds these seven bindings and no
  // others.
  EXPECT_EQ(table.size(), std::size(cases));
}

// The window may grow: at its start size and below, every control keeps
// the table's place; larger, the lists share the room and nothing overlaps.
TEST(WindowBehaviourTest, ControlsGrowWithTheWindow) {
  // At the start size (0, 0) and at 400 by 300 smaller, every control keeps exactly its table
  // place, so shrinking the window moves nothing.
  for (const auto& [dw, dh] : {std::pair{0, 0}, std::pair{-400, -300}}) {
    for (const ControlSpec& c : kControls) {
      EXPECT_EQ(GrownPlace(c, kCanvasWidth + dw, kCanvasHeight + dh),
                (ControlPlace{c.left, c.top, c.width, c.height}))
          << c.name;
    }
  }
  // The window grows by 301 in width and 402 in height; the canvas takes the new size, while a
  // size below the start, such as 10 by 10, gives back the start canvas.
  const int w = kCanvasWidth + 301, h = kCanvasHeight + 402;
  EXPECT_EQ(GrownCanvas(w, h), (ControlPlace{0, 0, w, h}));
  EXPECT_EQ(GrownCanvas(10, 10), (ControlPlace{0, 0, kCanvasWidth, kCanvasHeight}));
  const auto place = [&](std::string_view name) {
    return GrownPlace(ControlNamed(name), w, h);
  };
  int list_area = 0;
  for (const ControlSpec& c : kControls) {
    const ControlPlace p = GrownPlace(c, w, h);
    // Every grown control must still end inside the window on both axes.
    EXPECT_LE(p.left + p.width, w) << c.name;
    EXPECT_LE(p.top + p.height, h) << c.name;
    if (c.kind == ControlKind::kListBox) list_area += p.width * p.height;
  }
  // Side by side, the two share the width and still meet as in the table.
  EXPECT_EQ(place("ListBox1").left + place("ListBox1").width - 1,
            place("ListBox2").left);
  // ListBox2 ends at the right edge, and by the check above ListBox1's last pixel column is
  // ListBox2's first, as in the table.
  EXPECT_EQ(place("ListBox2").left + place("ListBox2").width, w);
  // ListBox3 spans the whole row, so it takes all 301 extra pixels of width.
  EXPECT_EQ(place("ListBox3").width, ControlNamed("ListBox3").width + 301);
  // The four rows take all the extra height between them.
  EXPECT_EQ(place("ListBox6").top + place("ListBox6").height, h);
  int heights = 0;
  for (std::string_view name : {"ListBox1", "ListBox3", "ListBox4", "ListBox6"}) {
    // Each row's height above 97 is its share of the growth; the four shares must add up to all
    // 402 extra pixels, and ListBox6 must end at the bottom edge.
    heights += place(name).height - 97;
  }
  EXPECT_EQ(heights, 402);
  // A label stays just above its list, a button between its lists, centred.
  for (int list = 1; list <= 6; ++list) {
    const std::string n = std::to_string(list);
    // Each label stays 16 pixels above its list at the grown size, for lists 1 to 6.
    EXPECT_EQ(place("ListBox" + n).top - place("Label" + n).top, 16) << list;
  }
  EXPECT_LT(place("ListBox3").top + place("ListBox3").height, place("Button2").top);
  EXPECT_LT(place("Button2").top + 25, place("Label4").top);
  EXPECT_EQ(place("Button1").left + place("Button1").width / 2,
            ControlNamed("Button1").left + 577 / 2 + 150);
  EXPECT_GT(list_area, 0);
}

TEST(WindowBehaviourTest, StatusTexts) {
  CheckOutcome done;
  // The time {12, 3, 4} is written zero-padded as 12:03:04, and the counts {2, 1, 3} read as
  // missing in client, missing in script and names that differ, in that order.
  done.time = {12, 3, 4};
  done.counts = {2, 1, 3};
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kItems, done),
            "Items 12:03:04: 2 missing in client \u00b7 1 missing in script "
            "\u00b7 3 names differ");
  // Warnings come last, with the singular "warning" for one.
  done.warnings = 1;
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kItems, done),
            "Items 12:03:04: 2 missing in client \u00b7 1 missing in script "
            "\u00b7 3 names differ \u00b7 1 warning");
  // A click that appended says how many lines it added.
  done.added = 1;
  // A non-zero added count comes first, right after the time, as "1 line added".
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kItems, done),
            "Items 12:03:04: 1 line added \u00b7 2 missing in client \u00b7 "
            "1 missing in script \u00b7 3 names differ \u00b7 1 warning");

  CheckOutcome clean;
  clean.time = {9, 0, 59};
  // All-zero counts read "no findings"; zero warnings add nothing, while four add a plural part.
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kNpcs, clean), "NPCs 09:00:59: no findings");
  clean.warnings = 0;
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kNpcs, clean), "NPCs 09:00:59: no findings");
  clean.warnings = 4;
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kNpcs, clean),
            "NPCs 09:00:59: no findings \u00b7 4 warnings");

  CheckOutcome cancelled;
  cancelled.end = CheckOutcome::End::kCancelled;
  cancelled.counts = {5, 5, 5};
  // A cancel says nothing of the counts {5, 5, 5}, and a default outcome's time prints as
  // 00:00:00.
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kItems, cancelled),
            "Items 00:00:00: cancelled, the lists are as they were");
  CheckOutcome failed;
  failed.end = CheckOutcome::End::kFailed;
  failed.error = "File not found.";
  // A failure shows its error text in place of any counts.
  EXPECT_EQ(CheckStatus(Catalog(), CheckKind::kNpcs, failed),
            "NPCs 00:00:00: File not found.");

  // An empty folder gives "No data folder"; otherwise the parts are the folder, then the item
  // outcome, then the NPC outcome, joined by four spaces, and absent outcomes are left out.
  EXPECT_EQ(StatusLine(Catalog(), "", std::nullopt, std::nullopt), "No data folder");
  EXPECT_EQ(StatusLine(Catalog(), "/data", std::nullopt, std::nullopt), "Folder /data");
  EXPECT_EQ(StatusLine(Catalog(), "/data", std::nullopt, clean),
            "Folder /data    NPCs 09:00:59: no findings \u00b7 4 warnings");
  EXPECT_EQ(StatusLine(Catalog(), "/d", failed, clean),
            "Folder /d    Items 00:00:00: File not found.    "
            "NPCs 09:00:59: no findings \u00b7 4 warnings");

  // A total of zero bytes reads as 100 % rather than dividing by zero; 3 << 20 of 12 << 20 bytes
  // is 3.0 of 12.0 MB, which is 25 %.
  EXPECT_EQ(ProgressText(Catalog(), 0, 0), "Reading the files: 0.0 of 0.0 MB (100 %)");
  EXPECT_EQ(ProgressText(Catalog(), 3 << 20, 12 << 20),
            "Reading the files: 3.0 of 12.0 MB (25 %)");
}

TEST(WindowBehaviourTest, ToolTips) {
  // The button tip names the files each check compares and ends with the folder exactly as given.
  EXPECT_EQ(ButtonToolTip(Catalog(), CheckKind::kItems, "/home/me/data"),
            "Compares the item ids and names of Script\\Itemdata.txt with "
            "client\\Itemname-e.txt and the item group files in /home/me/data");
  EXPECT_EQ(ButtonToolTip(Catalog(), CheckKind::kNpcs, "/d"),
            "Compares the NPC ids and names of Script\\npcdata.txt with "
            "client\\npcgrp.txt in /d");

  const RecordSource script{"Script\\Itemdata.txt", 12};
  const RecordSource client{"client\\weapongrp.txt", 7};
  const RecordSource none;
  // With no source and no warnings the tip is empty; the boolean adds a client line, which names
  // the client record or says there is none.
  EXPECT_EQ(LineSourceToolTip(Catalog(), none, false, none, ""), "");
  EXPECT_EQ(LineSourceToolTip(Catalog(), script, false, none, ""),
            "Script\\Itemdata.txt, line 12");
  EXPECT_EQ(LineSourceToolTip(Catalog(), script, true, client, ""),
            "Script\\Itemdata.txt, line 12\nclient\\weapongrp.txt, line 7");
  EXPECT_EQ(LineSourceToolTip(Catalog(), script, true, none, ""),
            "Script\\Itemdata.txt, line 12\nNo client record has this id.");
  // Warnings are data bytes, Windows-1251.
  EXPECT_EQ(LineSourceToolTip(Catalog(), script, false, none,
                              "no [name] in this line\nid \"\xEC\" is odd"),
            "Script\\Itemdata.txt, line 12\n"
            "Warning: no [name] in this line\n"
            "Warning: id \"\xD0\xBC\" is odd");
}

TEST(WindowBehaviourTest, ShownLineMarksControlBytes) {
  // A tab is kept; other control bytes and DEL become Unicode control pictures (0x1B gives U+241B,
  // DEL gives U+2421), a NUL byte ends the line, and bytes above 0x7F are decoded as Windows-1251.
  struct Case {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"plain\tline", u"plain\tline"},
      {"a\nb\rc", u"a\u240Ab\u240Dc"},
      {"\x1b[1A\x0b\x0c\x1c\x1d\x1e\x7f", u"\u241B[1A\u240B\u240C\u241C\u241D\u241E\u2421"},
      {"\x01\x1f", u"\u2401\u241F"},
      {std::string("cut\0here", 8), u"cut"},
      {"\xEC\xE8\xF0", u"\u043C\u0438\u0440"},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownLine(c.bytes), c.shown) << c.bytes;
}

// A list box shows a line of megabytes only as far as a person reads it,
// and says how long the whole line is.
TEST(WindowBehaviourTest, ListBoxLinesAreCutToAReadableLength) {
  const std::string most(kListLineMost, 'a');
  const std::u16string most_shown(kListLineMost, u'a');
  // Lines of up to kListLineMost characters are shown whole, and the "one more" case, shown as
  // 1,001, makes that limit 1000. Longer lines are cut there and get an ellipsis and the full
  // length with thousands separators (10 MiB is 10,485,760). Characters after a NUL byte do not
  // count, and 999 a's plus two newlines make 1,001 characters, with the first newline shown as a
  // mark.
  struct Case {
    const char* name;
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"short", "a\x01\xEC", u"a\u2401\u043C"},
      {"just as long as shown whole", most, most_shown},
      {"one more", most + "b", most_shown + u"\u2026 (1,001 characters)"},
      {"ten megabytes", most + std::string(10 * 1024 * 1024 - kListLineMost, 'b'),
       most_shown + u"\u2026 (10,485,760 characters)"},
      {"long only past its byte 0", most + std::string("\0bbbb", 5), most_shown},
      {"control bytes cut as marks",
       std::string(kListLineMost - 1, 'a') + "\n\n",
       std::u16string(kListLineMost - 1, u'a') + u"\u240A\u2026 (1,001 characters)"},
      {"a million", most + std::string(999000, 'b'),
       most_shown + u"\u2026 (1,000,000 characters)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ListBoxLine(Catalog(), c.bytes), c.shown);
    // The part a box keeps is never longer than kListLineMost bytes, and ListBoxLine given that
    // part and ShownLength gives the same text, so a box can draw the line without keeping all of
    // it.
    EXPECT_LE(ListLinePart(c.bytes).size(), kListLineMost);
    // From what a box keeps, the same.
    EXPECT_EQ(ListBoxLine(Catalog(), std::string(ListLinePart(c.bytes)), ShownLength(c.bytes)),
              c.shown);
  }
}

TEST(WindowBehaviourTest, ShownNameMarksEachByteThatIsNoUtf8) {
  struct Case {
    // Valid UTF-8, four-byte sequences included, passes unchanged; each byte of an invalid
    // sequence becomes its own U+FFFD, so an overlong pair gives two marks, a three-byte surrogate
    // three, and a cut-off sequence two.
    std::string bytes, shown;
  } cases[] = {
      {"/home/me/data", "/home/me/data"},
      {"/tmp/\xD0\x94\xD0\xB0", "/tmp/\xD0\x94\xD0\xB0"},           // "Да" in UTF-8
      {"/tmp/\xC4\xE0", "/tmp/\xEF\xBF\xBD\xEF\xBF\xBD"},           // in Windows-1251
      {"a\xC0\x80z", "a\xEF\xBF\xBD\xEF\xBF\xBDz"},                 // overlong
      {"a\xED\xA0\x80", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},   // a surrogate
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                     // four bytes
      {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},               // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(ShownName(c.bytes), c.shown) << c.bytes;
}

TEST(WindowBehaviourTest, ErrorBoxNamesTheFileTheFolderAndWhatIsMissing) {
  testing::TempFolder folder;
  testing::WriteSixListsFolder(folder);
  auto env = NewDiskEnv(folder.path());
  const struct {
    std::string removed;
    CheckKind check;
    std::string text, where, missing;
  } cases[] = {
      {"client\\npcgrp.txt", CheckKind::kNpcs, "File not found.",
       "client\\npcgrp.txt in " + folder.path(),
       "There is no file npcgrp.txt in " + testing::PathBelow(folder.path(), "client") + "."},
      {"client", CheckKind::kItems, "Invalid filename.",
       "client\\armorgrp.txt in " + folder.path(),
       "There is no folder client in " + folder.path() + "."},
  };
  for (const auto& c : cases) {
    // The folder is written again before each case, so the previous case's removal does not carry
    // over.
    testing::WriteSixListsFolder(folder);
    folder.Remove(c.removed);
    LineList lists[3];
    try {
      CheckTables tables;
      RunCheck(c.check, *env, tables, lists[0], lists[1], lists[2]);
      // Reached only when the check did not throw, which the case counts as a failure.
      ADD_FAILURE() << c.removed << ": no error";
    } catch (const std::exception& error) {
      // The box is built from the caught error, the Env and the folder: a missing file gives "File
      // not found." and a missing folder gives "Invalid filename.", each naming the file the check
      // failed on and what is missing.
      const ErrorBox box = ErrorBoxFor(Catalog(), *env, error, folder.path());
      EXPECT_EQ(box.text, c.text) << c.removed;
      EXPECT_EQ(box.where, c.where) << c.removed;
      EXPECT_EQ(box.missing, c.missing) << c.removed;
    }
  }
  // An error tied to no file names the data folder instead and has an empty missing line.
  const ErrorBox other =
      ErrorBoxFor(Catalog(), *env, CheckError(kUnableToInsertLine), "/data");
  EXPECT_EQ(other.text, "Unable to insert a line.");
  EXPECT_EQ(other.where, "Data folder: /data");
  EXPECT_EQ(other.missing, "");
}

TEST(WindowBehaviourTest, CannotSaveNamesTheFileAndTheReasonOrItsNumber) {
  const Catalog texts;
  EXPECT_EQ(CannotSaveText(texts, "C:\\out\\lines.txt", 112, "There is not enough space."),
            "The lines could not be saved.\n\nFile: C:\\out\\lines.txt\n"
            "There is not enough space.");
  // An empty reason falls back to "Error" followed by the number, here 29.
  EXPECT_EQ(CannotSaveText(texts, "lines.txt", 29, ""),
            "The lines could not be saved.\n\nFile: lines.txt\nError 29");
}

TEST(WindowBehaviourTest, ReportHoldsEveryListWithSources) {
  std::array<std::vector<ReportLine>, 6> lists;
  // The six lists are numbered 1 to 6 in the report, and empty ones show "0 lines"; each line
  // carries its script source and, when the flag is set, its client source or a note that no
  // client record has this id.
  lists[0].push_back({"Item id= 3 \xD0\xBE", {"Script\\Itemdata.txt", 3}, false, {}});
  lists[2].push_back({"Sysname Mithmatch!!!a", {"Script\\Itemdata.txt", 1}, true,
                      {"client\\weapongrp.txt", 1}});
  lists[5].push_back({"Sysname Mithmatch!!!b", {"Script\\npcdata.txt", 2}, true, {}});
  EXPECT_EQ(
      ReportText(Catalog(), "/data", "2026-12-16 12:03:04", lists),
      "Velkaro " VELKARO_VERSION "\n"
      "Folder: /data\n"
      "Time: 2026-12-16 12:03:04\n"
      "\n1. Missing IDs in \\client\\itemname-e.txt: 1 line\n"
      "    Item id= 3 \xD0\xBE  (Script\\Itemdata.txt, line 3)\n"
      "\n2. Missing IDs in \\script\\itemdata.txt: 0 lines\n"
      "\n3. Sysname mismatches (require \\client\\armorgrp.txt, "
      "\\client\\weapongrp.txt, \\client\\etcitemgrp.txt): 1 line\n"
      "    Sysname Mithmatch!!!a  (Script\\Itemdata.txt, line 1; client: "
      "client\\weapongrp.txt, line 1)\n"
      "\n4. Missing IDs in \\client\\npcgrp.txt: 0 lines\n"
      "\n5. Missing IDs in \\script\\npcdata.txt: 0 lines\n"
      "\n6. Sysname mismatches: 1 line\n"
      "    Sysname Mithmatch!!!b  (Script\\npcdata.txt, line 2; no client "
      "record with this id)\n");
}

TEST(WindowBehaviourTest, SaveNameAndExtension) {
  EXPECT_EQ(ProposedSaveName(3), "velkaro-list-3.txt");
  // ".txt" is added only when the last path part has no extension; a trailing dot is replaced,
  // dots in folder names are ignored with either separator, and a name that starts with a dot gets
  // ".txt" too.
  const std::pair<std::string, std::string> cases[] = {
      {"/d/lines", "/d/lines.txt"},
      {"/d/lines.", "/d/lines.txt"},
      {"/d/lines.csv", "/d/lines.csv"},
      {"/d/lines.txt", "/d/lines.txt"},
      {"/d.old/lines", "/d.old/lines.txt"},
      {"C:\\d.old\\lines", "C:\\d.old\\lines.txt"},
      {"/d/.hidden", "/d/.hidden.txt"},
  };
  for (const auto& [given, saved] : cases) {
    EXPECT_EQ(WithTextExtension(given), saved) << given;
  }
}

TEST(WindowBehaviourTest, EditorCommandGetsFileAndLine) {
  const std::string file = "/my data/Script/Itemdata.txt";
  // %f is the file and %l the line, %% a literal %; quotes keep spaces inside one word and ""
  // gives an empty word, runs of spaces split words, a file path with a space stays one word, a
  // command without %f gets the file added at the end, and an empty command gives no words.
  struct Case {
    std::string command;
    std::vector<std::string> words;
  } cases[] = {
      {"code -g %f:%l", {"code", "-g", file + ":12"}},
      {"notepad++ -n%l %f", {"notepad++", "-n12", file}},
      {"gvim +%l %f", {"gvim", "+12", file}},
      {"  kate   --line %l  ", {"kate", "--line", "12", file}},
      {"\"/opt/My Editor/ed\" %f#%l 100%%", {"/opt/My Editor/ed", file + "#12", "100%"}},
      {"ed \"\" %f", {"ed", "", file}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditorArguments(c.command, file, 12), c.words) << c.command;
  }
}

TEST(WindowBehaviourTest, WarningsOfEachCheckAndTheirLines) {
  testing::TempFolder folder;
  testing::WriteSixListsFolder(folder);
  // One warning on each side: an item name file line without id=, an NPC
  // script line with too few fields.
  folder.Write("client\\Itemname-e.txt",
               "id=1\tname=[Sword]\nname=[Nothing]\nid=2\tname=[Shield]\n");
  folder.Write("Script\\npcdata.txt",
               "npc_begin\twarrior\t1001\t[goblin]\tnpc_end\nnpc_begin 1002\n");
  auto env = NewDiskEnv(folder.path());
  // Each lint returns the warnings of its own check's files: item warnings never name npcdata.txt,
  // and NPC warnings name only npcdata.txt or npcgrp.txt.
  const std::vector<Warning> items = LintItemFiles(*env);
  const std::vector<Warning> npcs = LintNpcFiles(*env);
  ASSERT_FALSE(items.empty());
  ASSERT_FALSE(npcs.empty());
  for (const Warning& w : items) EXPECT_NE(w.file, "Script\\npcdata.txt");
  for (const Warning& w : npcs) {
    EXPECT_TRUE(w.file == "Script\\npcdata.txt" || w.file == "client\\npcgrp.txt");
  }
  EXPECT_EQ(items.front().file, "client\\Itemname-e.txt");
  // Line numbers start at 1: the name file's second line, name=[Nothing], is the one without id=.
  EXPECT_EQ(items.front().line, 2);
  // A warnings-list line is the file, ", line", the number, a colon, then the warning's own text.
  EXPECT_EQ(WarningListLine(Catalog(), items.front()),
            "client\\Itemname-e.txt, line 2: " + items.front().text);
  // A finding of that record says so in its tool tip.
  EXPECT_EQ(LineSourceToolTip(Catalog(), {"client\\Itemname-e.txt", 2}, false, {},
                              WarningsAt(items, "client\\Itemname-e.txt", 2)),
            "client\\Itemname-e.txt, line 2\nWarning: " + items.front().text);
}

}  // namespace
}  // namespace velkaro
