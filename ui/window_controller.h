// The window's controller: the state and the flow of the one window, written
// once for both front ends. It owns the data folder, the tables, the run of
// checks that reads (ui/check_worker.h), how the last checks ended, their
// warnings, and the lines of the lists with the records they come from; it
// decides what a button, Check all, a folder change or drop, a file change,
// Cancel and closing do at each moment, and what the status line, tool tips,
// boxes, the report and the warnings list say. A front end draws, forwards
// its widgets' events here and does what WindowView asks (ui/window_view.h).
//
// Everything here runs on the window's thread; a run's end arrives through
// WindowView::WakeFromWorker, which the front end turns into a call of
// OnRunEnded on that thread. No call waits for a check.
//
// Checks are addressed by their place in kButtons (ui/window_behaviour.h),
// lists by their number: 1 to 6, then the further checks' as the checks in
// use number them (checks/checks_in_use.h), which every line command takes
// as well.
#ifndef VELKARO_UI_WINDOW_CONTROLLER_H_
#define VELKARO_UI_WINDOW_CONTROLLER_H_

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "checks/check_tables.h"
#include "ui/check_worker.h"
#include "ui/command_line.h"
#include "ui/further_checks.h"
#include "ui/language_menu.h"
#include "ui/window_behaviour.h"
#include "ui/window_view.h"

namespace velkaro {

struct ControllerOptions {
  // Saved lists: UTF-8 with a byte order mark and CR LF (what Notepad reads
  // on Windows) rather than UTF-8 with LF.
  bool windows_text = false;
  EnvMaker make_env = DiskEnvMaker();
  // The system's interface languages (BCP 47 tags, in order of
  // preference): the window's texts are in the first one it has, unless
  // the "Language" menu chose one (ui/catalog.h, ui/language_menu.h).
  std::vector<std::string> system_languages;
};

// The language the windows start in: the "Language" menu's choice that
// `settings` keep, else the system's. The window's --help is in it too.
Language StartLanguage(SettingsStore& settings,
                       const std::vector<std::string>& system_languages);

class WindowController {
 public:
  WindowController(WindowView& view, SettingsStore& settings,
                   ControllerOptions options = {});
  ~WindowController();
  WindowController(const WindowController&) = delete;
  WindowController& operator=(const WindowController&) = delete;

  // The program's start: the folder given (a Script or client folder, or a
  // file, meaning the folder that holds it) is checked at once; without
  // one, the current folder when it holds Script or client, else the last
  // data folder remembered, is checked at once too.
  void Start(const WindowStartOptions& options,
             const std::string& current_folder);

  // ---- Commands, decided here for both windows
  // `list` is the list whose menu or keys it is (0 for the window's),
  // `row` its selected line (kNoRow for none).
  static constexpr size_t kNoRow = size_t(-1);
  // Whether the command can run now: a front end greys out the others in
  // its menus and passes their keys on. WindowView::CommandsChanged says
  // when this may have changed but for the selection.
  bool Enabled(Command command, int list = 0, size_t row = kNoRow) const;
  // A checkable command's state ("Check again when files change").
  bool Checked(Command command) const;
  // Does the command, where Enabled; kContextMenu is the front end's.
  void Run(Command command, int list = 0, size_t row = kNoRow);

  // ---- Checks
  // Appends the check's lines to its three lists.
  void ClickButton(size_t button);
  // Runs every check; each check's lists get its lines in place of theirs
  // once the whole run has ended, so a cancelled Check all leaves them.
  void CheckAll();
  // Stops the run that reads (Escape, the Cancel button): the check and
  // the read of its warnings. A check asked for before they have both
  // ended starts once they have.
  void Cancel();
  bool Running() const { return run_ != nullptr; }
  // From the worker, on the window's thread.
  void OnRunEnded();
  void OnTimer(WindowTimer timer);
  // False while a run reads: it is cancelled, and CloseWindow follows once
  // it has ended.
  bool CanClose();

  // ---- The data folder
  // A folder (or a file, or a Script or client folder, meaning the folder
  // that holds it) becomes the data folder and is checked at once; a folder
  // that holds neither Script nor client is refused with a message.
  void OpenFolder(const std::string& path);
  void Drop(const std::string& path) { OpenFolder(path); }
  void ChooseFolder();
  // Sets the folder as it is ("" for none), without a check; another one
  // empties the lists.
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }

  // The record limit of this start (the command line's or the settings'),
  // which a data folder that remembers a larger one raises for itself.
  void SetMaxRecords(int max_records);
  int MaxRecords() const { return max_records_; }
  // Asks for the data folder's record limit and remembers it for the
  // folder ("Record limit…").
  void ChooseRecordLimit();

  // ---- Watching the files
  void SetWatching(bool on);
  bool Watching() const { return watching_; }
  void OnFilesChanged();

  // ---- Lines
  // Each takes kWarningsList too, whose lines are WarningLines.
  size_t LineCount(int list) const;
  // A result list's line and its records.
  HeldFinding Line(int list, size_t row) const;
  // The lines of a result list, as a front end shows them.
  const HeldLines& ListLines(int list) const { return Lines(list); }
  // The bytes of the line's text; none past the end, none of kWarningsList.
  std::string_view LineBytes(int list, size_t row) const;
  // The line as shown, UTF-8.
  std::string LineText(int list, size_t row) const;
  // The line's whole tool tip: the line as shown, then where it comes
  // from, its client record and their warnings, one a line; for the notice
  // of a failed check, its error box's lines; for a warning, its line.
  std::string LineToolTip(int list, size_t row) const;
  bool CanOpen(int list, size_t row, bool client_record = false) const;
  void OpenAtLine(int list, size_t row, bool client_record = false);
  void CopyLine(int list, size_t row);
  void CopyAllLines(int list);
  void SaveLines(int list);
  void ClearList(int list);

  // ---- More checks
  // "More checks…": the window with the further checks' lists, or a message
  // that says why there are none.
  void MoreChecks();
  // What that window shows, each check's lists under their captions.
  std::vector<MoreCheckSection> MoreCheckSections() const {
    return further_.Sections();
  }

  // ---- The rest of the window
  // The status line, in parts (StatusPart) and on one line.
  std::vector<StatusPart> StatusParts() const;
  std::string StatusText() const;
  // "About Velkaro".
  std::string AboutText() const;
  // The language of the window's texts, for what the front end shows
  // itself (menus, dialogs, its own boxes).
  const Catalog& Texts() const { return texts_; }

  // ---- The "Language" menu (ui/language_menu.h)
  // What it chose, as the settings keep it.
  LanguageChoice LanguageChosen() const;
  // Keeps the choice; the window's texts follow it from the next start,
  // which a box says in the language chosen.
  void ChooseLanguage(LanguageChoice choice);
  std::string ButtonToolTipText(size_t button) const;
  std::string ReportText() const;
  void CopyReport();
  // The warnings list: one line each, or one that says there are none.
  std::vector<std::string> WarningLines() const;
  // The warnings of the last run of check `check` that ended well.
  const std::vector<Warning>& Warnings(size_t check) const {
    return warnings_.at(check);
  }
  void OpenWarning(size_t index);
  void CopyWarnings();
  std::string EditorCommand();
  void ChooseEditorCommand();

 private:
  struct ActiveRun;
  void StartRun(std::vector<size_t> checks, bool check_all, bool watch_started);
  void ShowStatus();
  void ShowToolTips();
  void RefreshWatch();
  HeldLines& Lines(int list);
  // The lines of the list but its notice of a failed check.
  size_t FindingCount(int list) const;
  // Takes the notice of a failed check out of the list, before a click
  // appends to it.
  void DropNotice(int list);
  const HeldLines& Lines(int list) const;
  // The warning of the warnings list's line `row`; null for the line that
  // says there are none.
  const Warning* WarningAt(size_t row) const;
  // Below the line in its tool tip.
  std::string LineSource(int list, size_t row) const;
  void OpenFile(std::string_view file, int64_t line);
  std::string ListText(int list) const;
  CheckOutcome& OutcomeOf(size_t check);
  // The limit remembered for `folder`, 0 for none.
  int RememberedRecordLimit(const std::string& folder) const;
  void RememberRecordLimit(const std::string& folder, int records);
  // The limit for the data folder: this start's, or the folder's larger one.
  void ApplyRecordLimit();
  // An error the window can mend says so (ErrorBox::offered_records).
  void OfferRecordLimit(ErrorBox& box) const;

  WindowView& view_;
  SettingsStore& settings_;
  ControllerOptions options_;
  const Catalog texts_;  // made once, from the settings and the system
  std::string folder_;
  std::unique_ptr<Env> folder_env_;  // for paths on disk; no run reads it
  // The memory of the lists' lines, kept from one run to the next; before
  // the run and the lists, which give it back as they go.
  LineBlocks line_blocks_;
  int start_max_records_ = kDefaultMaxRecords;  // the command line's
  int max_records_ = kDefaultMaxRecords;        // the data folder's
  // One set per check in use, lent to the run that reads and kept for the
  // next, as the lines' memory is.
  std::unique_ptr<RunTables> tables_;
  std::unique_ptr<ActiveRun> run_;
  bool close_when_ended_ = false;
  bool check_all_when_ended_ = false;  // a folder changed during a run
  // Asked for while a cancelled run was still stopping.
  struct NextRun {
    std::vector<size_t> checks;
    bool check_all = false;
    bool watch_started = false;
  };
  std::optional<NextRun> next_run_;
  bool watching_ = false;
  bool folder_missing_ = false;  // the watch found the data folder gone
  bool change_pending_ = false;  // a change seen, its files not yet settled
  std::vector<HeldLines> lists_;
  std::vector<std::optional<CheckOutcome>> outcomes_;  // by check
  std::vector<std::vector<Warning>> warnings_;         // by check
  // By check: the error box's text when its last run failed, else empty.
  std::vector<std::string> failures_;
  std::optional<LocalTime> checked_at_;  // when the last run ended
  FurtherChecks further_;  // what the last Check all gave
};

// One entry of a context menu, as the window decides it; a front end only
// draws the entries in their order and gives back the one chosen.
struct MenuEntry {
  bool separator = false;
  // An item of the "Language" menu that ends the menu, else a command.
  bool language = false;
  std::string text;  // UTF-8, translated, its access key marked by "&"
  std::string keys;  // the command's keys as shown, or empty
  bool enabled = true, checked = false;
  Command command = Command::kContextMenu;
  LanguageChoice choice = LanguageChoice::kSystem;
};

// The context menu of list `list` (0: the window's background): the
// commands the list offers (ListOffers), separated where kCommands says,
// each disabled where it cannot run on `row` and checked where it is on; in
// the main window's menus then a separator and the "Language" items
// (LanguageMenuTitle names their menu), the chosen one checked. Which
// entries there are depends on `list` and the language only, so that an
// entry's place names it from the menu's making to its choice.
std::vector<MenuEntry> MenuEntries(const WindowController& controller, int list, size_t row);

// Does what `entry` is: runs its command on `row` of `list`, or keeps its
// language for the next start.
void RunMenuEntry(WindowController& controller, const MenuEntry& entry, int list, size_t row);

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_CONTROLLER_H_
