// What the window does, as both front ends do it: the checks each button
// runs and into which lists, the commands with their names, keys and what
// they do, the status line's text, the tool tips, the error box's text,
// what "Copy report" and "Save lines as…" make, how the editor command is
// filled in, and the keys under which settings are kept. Plain C++: the Qt
// window and the Win32 window draw these texts and wire these commands; the
// texts themselves are made only here.
//
// Every text made here is UTF-8. Data bytes (result lines, the names the
// checks give their files, the checks' error texts) are Windows-1251 and are
// decoded here, where they meet a person.
#ifndef VELKARO_UI_WINDOW_BEHAVIOUR_H_
#define VELKARO_UI_WINDOW_BEHAVIOUR_H_

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_description.h"
#include "checks/check_progress.h"
#include "checks/env.h"
#include "checks/finding.h"
#include "checks/warnings.h"
#include "ui/catalog.h"

namespace velkaro {

// ---- The checks --------------------------------------------------------

enum class CheckKind { kItems, kNpcs };

struct ButtonBehaviour {
  std::string_view control;   // "Button1", as in kControls
  CheckKind check;
  std::array<int, 3> lists;   // the result lists it appends to
  std::string_view status_name;  // "Items": names the check in the status
  // What each list's count means in the status line: for one, for more
  // (the catalog's plural entry, %1 the count).
  std::array<std::array<std::string_view, 2>, 3> count_names;
};

inline constexpr std::array<ButtonBehaviour, 2> kButtons = {{
    {"Button1", CheckKind::kItems, {1, 2, 3}, TrMark("Items"),
     {{TrNMark("%1 missing in client", "%1 missing in client"),
       TrNMark("%1 missing in script", "%1 missing in script"),
       TrNMark("%1 name differs", "%1 names differ")}}},
    {"Button2", CheckKind::kNpcs, {4, 5, 6}, TrMark("NPCs"),
     {{TrNMark("%1 missing in client", "%1 missing in client"),
       TrNMark("%1 missing in script", "%1 missing in script"),
       TrNMark("%1 name differs", "%1 names differ")}}},
}};

const ButtonBehaviour& ButtonFor(CheckKind check);

// A line of the warnings list: "client\Itemname-e.txt, line 4: no id= in
// this line: its id is empty".
std::string WarningListLine(const Catalog& texts, const Warning& warning);
// What a warning of `kind` means, in one sentence of the catalog's
// language: a warning's own words are the checks' and stay in English, as
// velkaro-check writes them, so its tool tip explains it in the window's.
std::string_view WarningKindDescription(const Catalog& texts, WarningKind kind);

// The button's tool tip: what it compares, in `folder`.
std::string ButtonToolTip(const Catalog& texts, CheckKind check,
                          std::string_view folder);

// ---- Commands ----------------------------------------------------------

enum class Command {
  kCheckAll,
  kCopyLine,
  kCopyAllLines,
  kSaveLinesAs,
  kClearList,
  kOpenAtLine,
  kOpenClientRecord,
  kCopyReport,
  kShowWarnings,
  kMoreChecks,
  kOpenDataFolder,
  kWatchFiles,
  kSetEditorCommand,
  kSetRecordLimit,
  kAbout,
  kCancel,       // keys only: stops the run that reads
  kContextMenu,  // keys only: the front end opens the focused widget's menu
};

// Where a command is offered: in each list's context menu, in the context
// menu of the window's background, or both. Its keys work anywhere in the
// window (kWindow) or in the list that has the focus (kList).
enum MenuPlace : unsigned { kListMenu = 1, kBackgroundMenu = 2 };
enum class KeyScope { kWindow, kList };

struct CommandSpec {
  Command command;
  std::string_view name;   // UTF-8 ("Save lines as…"); empty: keys only
  std::string_view keys;   // "Ctrl+Shift+C", "F5", "Enter"; empty: none
  KeyScope key_scope;
  unsigned menus;          // MenuPlace bits; 0: in no menu
  bool separator_before;   // a separator above it in a menu
  bool checkable;          // an on/off setting rather than an action
  std::string_view does;   // one sentence, for help and tests
  // The menu text: the name with "&" before its access key.
  std::string_view menu_text;
};

// In menu order.
inline constexpr std::array<CommandSpec, 17> kCommands = {{
    {Command::kCheckAll, TrMark("Check all"), "F5", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, false, false,
     "Runs the item check, then the NPC check, then the data folder's "
     "further checks; each check's lists get its lines in place of theirs "
     "once all have ended.",
     TrMark("Chec&k all")},
    {Command::kOpenAtLine, TrMark("Open at the line"), "Enter", KeyScope::kList,
     kListMenu, true, false,
     "Opens the selected line's file at its line in the editor, or with the "
     "desktop's default program.",
     TrMark("&Open at the line")},
    {Command::kOpenClientRecord, TrMark("Open the client's record"), "",
     KeyScope::kList, kListMenu, false, false,
     "Opens the client's record of a name mismatch at its line.",
     TrMark("Open the c&lient's record")},
    {Command::kCopyLine, TrMark("Copy line"), "Ctrl+C", KeyScope::kList, kListMenu,
     false, false, "Puts the selected line on the clipboard.", TrMark("&Copy line")},
    {Command::kCopyAllLines, TrMark("Copy all lines"), "Ctrl+Shift+C",
     KeyScope::kList, kListMenu, false, false,
     "Puts every line of the list on the clipboard, one a line.",
     TrMark("Copy &all lines")},
    {Command::kSaveLinesAs, TrMark("Save lines as\u2026"), "", KeyScope::kList,
     kListMenu, false, false,
     "Writes the list's lines to a UTF-8 text file, each followed by LF.",
     TrMark("&Save lines as\u2026")},
    {Command::kClearList, TrMark("Clear list"), "", KeyScope::kList, kListMenu, false,
     false, "Empties the list.", TrMark("Clea&r list")},
    {Command::kCopyReport, TrMark("Copy report"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, true, false,
     "Puts all six lists on the clipboard as plain text, each line with its "
     "file and line, with the folder, the time and the version.",
     TrMark("Copy re&port")},
    {Command::kShowWarnings, TrMark("Show warnings\u2026"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, false, false,
     "Lists the warnings of the files the last checks read, each with its "
     "file and line.",
     TrMark("Show &warnings\u2026")},
    {Command::kMoreChecks, TrMark("More checks\u2026"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, false, false,
     "Shows the lists of the further checks that the data folder's "
     "velkaro.toml describes, as Check all last ran them.",
     TrMark("&More checks\u2026")},
    {Command::kOpenDataFolder, TrMark("Open data folder\u2026"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, true, false,
     "Asks for the folder that holds Script and client; the lists are "
     "emptied.",
     TrMark("Open data &folder\u2026")},
    {Command::kWatchFiles, TrMark("Check again when files change"), "",
     KeyScope::kWindow, kListMenu | kBackgroundMenu, false, true,
     "When one of the seven files is saved, runs Check all once the writes "
     "have settled.",
     TrMark("Check again when files c&hange")},
    {Command::kSetEditorCommand, TrMark("Editor command\u2026"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, false, false,
     "Sets the command that opens a file at a line, with %f for the file and "
     "%l for the line (\"gvim +%l %f\"); empty: the desktop's default "
     "program.",
     TrMark("&Editor command\u2026")},
    {Command::kSetRecordLimit, TrMark("Record limit\u2026"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, false, false,
     "Sets how many records a table of the data folder holds; the folder "
     "keeps it for the next start.",
     TrMark("Record limi&t\u2026")},
    {Command::kAbout, TrMark("About Velkaro"), "", KeyScope::kWindow,
     kListMenu | kBackgroundMenu, true, false,
     "Says what the program is, with its version.", TrMark("A&bout Velkaro")},
    {Command::kCancel, "", "Esc", KeyScope::kWindow, 0, false, false,
     "Stops the check that runs.", ""},
    {Command::kContextMenu, "", "Shift+F10", KeyScope::kWindow, 0, false,
     false, "Opens the context menu of the control that has the focus.", ""},
}};

const CommandSpec& CommandOf(Command command);

// The list of the warnings window, numbered for the commands for lists as
// the result lists are (1 to 6, then the further checks' from 7): its lines
// are the warnings list's (WindowController::WarningLines).
inline constexpr int kWarningsList = -1;

// Whether the context menu of list `list` offers `command`, which its keys
// follow too: each of the six lists every command of kListMenu; a further
// check's list in "More checks…" the commands for a list's lines
// (KeyScope::kList); the warnings list Open at the line, Copy line and
// Copy all lines.
bool ListOffers(int list, Command command);

// One key of a command, as both front ends bind it. `key` is "F5", "F10",
// "Return" (the main Enter key), "Enter" (the keypad's), "Esc", or a
// letter; `text` is the whole chord in the form "Ctrl+Shift+C", which Qt's
// QKeySequence reads.
struct KeyBinding {
  Command command;
  KeyScope scope;
  std::string_view key;
  bool ctrl = false;
  bool shift = false;
  std::string text;
};

// Every key of kCommands: each command's keys, "Enter" as both Return and
// the keypad's Enter.
std::vector<KeyBinding> KeyTable();

// How long the files must be left alone after a change before "Check again
// when files change" runs Check all.
inline constexpr int kWatchSettleMilliseconds = 400;
// How often the watch looks whether the data folder has gone or come back,
// which a watch of the folder itself does not always see.
inline constexpr int kLookAgainMilliseconds = 2000;
// A check that has run this long shows its progress and can be cancelled.
inline constexpr int kProgressDelayMilliseconds = 500;

// The built-in checks' data files, as the checks name them: the ones a
// watch looks at.
inline constexpr auto kDataFiles = BuiltInFiles();

// ---- Status ------------------------------------------------------------

struct ClockTime {
  int hour = 0, minute = 0, second = 0;
};

// How a check ended, for the status line.
struct CheckOutcome {
  enum class End { kDone, kCancelled, kFailed };
  End end = End::kDone;
  ClockTime time;
  std::array<int64_t, 3> counts{};  // the lines each of its lists holds
  std::optional<int64_t> added;     // a click that appended: lines added
  std::optional<int64_t> warnings;  // once warnings are known
  std::string error;                // kFailed: the error box's first line
  // Whether `counts` are those of the lists shown, which a cancelled run
  // left as they were.
  bool counted = false;
};

// "Items 12:03:04: 2 missing in client · 1 missing in script · 3 names
// differ · 4 warnings", "NPCs 12:03:05: no findings"; after a click that
// appended, "Items 12:03:04: 4 lines added · …"; "Items 12:03:04: cancelled,
// the lists are as they were · 2 missing in client · …" (their counts when
// they are counted); "Items 12:03:04: File not found.".
std::string CheckStatus(const Catalog& texts, CheckKind check,
                        const CheckOutcome& outcome);
// The same for a check named `status_name` ("skills 12:03:04: …").
std::string CheckStatus(const Catalog& texts, std::string_view status_name,
                        const CheckOutcome& outcome);

// The status line in parts, so that a front end can lay it out on more
// than one line: the folder first, then each check that has run in it, then
// a velkaro.toml error. A front end shows every part but the folder whole
// (it may break a check's part after a " · "); the folder's path may give
// way, shortened in its middle.
struct StatusPart {
  enum class Kind { kFolder, kCheck, kCheckFileError };
  Kind kind = Kind::kCheck;
  std::string text;  // UTF-8, "Folder /srv/game", "Items 12:03:04: …"
};

// The parts of the status line of the built-in checks: the folder ("No data
// folder" without one), then each check that has run in this folder.
std::vector<StatusPart> StatusLineParts(const Catalog& texts,
                                        std::string_view folder,
                                        const std::optional<CheckOutcome>& items,
                                        const std::optional<CheckOutcome>& npcs);
// The parts on one line, four spaces between them.
std::string JoinedStatus(const std::vector<StatusPart>& parts);

// The whole status line on one line.
std::string StatusLine(const Catalog& texts, std::string_view folder,
                       const std::optional<CheckOutcome>& items,
                       const std::optional<CheckOutcome>& npcs);

// While a long check runs: "Reading the files: 12.5 of 46.1 MB (27 %)".
std::string ProgressText(const Catalog& texts, uint64_t done, uint64_t total);

// ---- Lines -------------------------------------------------------------

// A list line as a list box shows it: Windows-1251 decoded, up to its first
// byte 0, every other control byte (below 0x20 but tab, and 0x7F) shown as
// its visible mark (U+2401 to U+241F, U+2421), so that no byte of the data
// breaks or hides a line.
std::u16string ShownLine(std::string_view bytes);
// The one byte `byte` as ShownLine shows it.
std::u16string ShownByte(unsigned char byte);

// A line as a list box and a line's tool tip show it: ShownLine, but a line
// of more than kListLineMost characters (a name of megabytes) is cut there,
// followed by "… (10,485,771 characters)", the length of the whole line, so
// that measuring and drawing it costs no more than a line a person reads.
// Copy line, Save and the report take the whole line (ShownLine).
inline constexpr size_t kListLineMost = 1000;
// What a list box needs to keep of a line: its bytes up to the first byte 0,
// at most kListLineMost of them.
std::string_view ListLinePart(std::string_view bytes);
// The characters of the whole line as shown, up to its first byte 0.
size_t ShownLength(std::string_view bytes);
// From the part kept and the whole line's length.
std::u16string ListBoxLine(const Catalog& texts, std::string_view part,
                           size_t whole_length);
inline std::u16string ListBoxLine(const Catalog& texts, std::string_view bytes) {
  return ListBoxLine(texts, ListLinePart(bytes), ShownLength(bytes));
}

// A path or name as the system gave its bytes, made fit to show: UTF-8 as
// it is, each byte that is no part of UTF-8 (a folder named in
// Windows-1251 by an old archive tool) marked as U+FFFD. The bytes
// themselves stay as they are for opening the files.
std::string ShownName(std::string_view bytes);

// "Script\Itemdata.txt, line 12" (`file` as the check names it).
std::string SourceText(const Catalog& texts, std::string_view file, int64_t line);

inline constexpr std::string_view kNoClientRecord =
    TrMark("No client record has this id.");

// A line's tool tip below the line itself: where it comes from, for a
// mismatch the client's record or kNoClientRecord, then each warning of its
// record ("Warning: …"), one a line. `client_file` empty with `mismatch`
// means no client record has the id.
std::string LineSourceToolTip(const Catalog& texts, const RecordSource& source,
                              bool mismatch,
                              const RecordSource& client,
                              std::string_view warnings);

// ---- Error box ---------------------------------------------------------

// The error box of an error that stopped a check: its first line, then
// `where`, then `missing` when known. The Win32 window shows the system's
// words for the error's code as the second line.
// The parts after the text may be left out: ErrorBox{.text = "..."}.
struct ErrorBox {
  std::string text;   // the error's own text, with its full stop
  std::string where = {};  // "client\armorgrp.txt in /data" or "Data folder: /data"
  std::string system_message = {};  // Windows only; else empty
  std::string missing = {};  // "There is no folder client in /data."; else empty
  std::string file = {};     // "client\armorgrp.txt", UTF-8; empty when none
  std::string folder = {};   // the data folder
  // Too many records: the larger limit "Check again" would set; else 0.
  int offered_records = 0;
};

// From DescribeCheckError (checks/error_report.h), which looks at the disk
// through `env` for what is missing.
ErrorBox ErrorBoxFor(const Catalog& texts, Env& env, const std::exception& error,
                     std::string_view folder);

// The one line that each list of a check that failed in Check all shows in
// place of its findings, so that it cannot pass for a check that found
// nothing: "The check failed: File not found. client\npcgrp.txt". As a
// line's bytes (Windows-1251, a character the code page lacks as '?'); the
// folder, which the status line names, is left out.
std::string FailedCheckLine(const Catalog& texts, const ErrorBox& box);
// The error box's lines, one a line: the tool tip of that line and its
// entry in the report.
std::string ErrorBoxText(const ErrorBox& box);
// What an error box shows below its first line (box.text), one a line: the
// system's words, where (the file and its folder, the data folder, or
// "The further checks did not run; data folder: …"), what is missing.
std::string ErrorBoxDetail(const ErrorBox& box);
// The same for a box that asks `question` after it (AskAfterError): the
// detail, a blank line, the question.
std::string ErrorBoxDetail(const ErrorBox& box, std::string_view question);

// The error of a button pressed while no data folder is set.
inline constexpr std::string_view kNoDataFolder = TrMark(
    "No data folder: choose one with \u201cOpen data folder\u2026\u201d.");
// The start-up message for a folder that does not exist.
std::string NoSuchFolderText(const Catalog& texts, std::string_view folder);
// When nothing opens a line's file.
std::string CannotOpenText(const Catalog& texts, std::string_view path,
                           bool tried_editor);
// Saving: the first line of the box, then the file and the system's reason.
inline constexpr std::string_view kCannotSave =
    TrMark("The lines could not be saved.");
std::string NotARegularFileText(const Catalog& texts, std::string_view path);
// That first line, the file and the system's `reason` for error `code`
// (its number where the system gives no reason).
std::string CannotSaveText(const Catalog& texts, std::string_view path, unsigned long code,
                           std::string_view reason);

// ---- Copy report and Save ----------------------------------------------

struct ReportLine {
  std::string text;    // UTF-8, as shown
  RecordSource source;
  bool mismatch = false;
  RecordSource client;
};

// All six lists under their captions, with their counts, each line followed
// by its file and line; above them the folder, the time and the version.
// `lists[0]` is list 1. `time` is the clock text ("2026-12-16 12:03:04").
std::string ReportText(const Catalog& texts, std::string_view folder,
                       std::string_view time,
                       const std::array<std::vector<ReportLine>, 6>& lists);

// "velkaro-list-3.txt".
std::string ProposedSaveName(int list);
// `path` with ".txt" added when its file name has no extension.
std::string WithTextExtension(std::string_view path);

// ---- Editor ------------------------------------------------------------

// The editor command's words with %f the file and %l the line filled in
// ("%%" is a "%"), split at spaces outside double quotes. A command without
// %f gets the file as its last word. Empty for an empty command.
std::vector<std::string> EditorArguments(std::string_view command,
                                         std::string_view file, int64_t line);

// ---- Settings ----------------------------------------------------------

// Settings are read and written only through a regular file: in its place
// a symbolic link would have its target replaced, a pipe would hold up the
// start for ever, a device would be overwritten.
std::string SettingsRefusedText(const Catalog& texts, std::string_view path);
inline constexpr std::string_view kSettingsRefusedDetail =
    TrMark("The window goes on with the default settings and keeps none.");

inline constexpr std::string_view kSettingEditorCommand = "editor/command";
inline constexpr std::string_view kSettingWatchFiles = "checks/watchFiles";
inline constexpr std::string_view kSettingLastFolder = "folder/last";
inline constexpr std::string_view kSettingMaxRecords = "checks/maxRecords";
// The record limits set for data folders, one a line: "1000000\t/srv/game".
inline constexpr std::string_view kSettingFolderRecordLimits =
    "checks/folderMaxRecords";

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_BEHAVIOUR_H_
