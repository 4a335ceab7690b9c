/*
 * Turns the view's commands into check runs over one data folder and keeps what they found, so the
 * view, menus, clipboard, saved files and the report can read it. At most one run lives in run_,
 * and its CheckWorker reads on a thread of its own. Once the worker is done, OnRunEnded moves the
 * results into lists_, outcomes_, warnings_ and failures_, or into further_ for the further
 * checks, tells the view, and then starts a run that was asked for meanwhile. SetFolder empties
 * all of that and marks a running run stale, so its lines go nowhere. With watching on,
 * OnFilesChanged and the settle timer start Check all runs again after the files have been quiet
 * for a while.
 */
#include "ui/window_controller.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <system_error>
#include <utility>

#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/warnings.h"
#include "ui/window_texts.h"

namespace velkaro {
namespace {

namespace fs = std::filesystem;

// Goes through u8string so the bytes are read as UTF-8 rather than in the platform's narrow
// encoding, which on Windows is a code page.
fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The reverse of PathOf: the path's text as UTF-8 bytes in a plain string.
std::string Utf8Of(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// False for an empty path and for any error; the error_code keeps fs::is_directory from throwing.
bool IsFolder(const std::string& path) {
  std::error_code error;
  return !path.empty() && fs::is_directory(PathOf(path), error);
}

// Absolute, without "." and "..", and without a separator at its end but
// where it is a root ("/", "C:\").
std::string AbsoluteFolder(const std::string& folder) {
  std::error_code error;
  // When absolute fails, the path as given is normalized instead.
  fs::path path = fs::absolute(PathOf(folder), error);
  if (error) path = PathOf(folder);
  path = path.lexically_normal();
  // "/d/game/./" normalizes to "/d/game/", which has no filename, so it becomes "/d/game". "/"
  // also has no filename, but it is its own root path and stays as it is.
  if (!path.has_filename() && path.has_parent_path() &&
      path != path.root_path()) {
    path = path.parent_path();
  }
  return Utf8Of(path);
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t c = text[i];
    // A high surrogate takes the next unit as its low half. For example 0xD83D 0xDE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written as four bytes. A unit that is not
    // joined this way is written by itself in three bytes.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string ClockText(const LocalTime& t) {
  char text[32];
  // Zero-padded year-month-day hour:minute:second; 32 bytes leave room for any int values.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year,
                t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// The place in kButtons of the button for `check`, or 0 when no button has it.
size_t CheckIndex(CheckKind check) {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    if (kButtons[i].check == check) return i;
  }
  return 0;
}

// The highest list number any button names. Built-in lists are numbered from 1, so the constructor
// sizes lists_ by it and list n is lists_[n - 1].
int ListCount() {
  int most = 0;
  for (const ButtonBehaviour& button : kButtons) {
    for (int list : button.lists) most = std::max(most, list);
  }
  return most;
}

// The check whose lists hold list `list`, and the list's place among them.
std::pair<size_t, size_t> ListPlace(int list) {
  // Gives {0, 0} when no button holds the list, the same answer as the first list of the first
  // button.
  for (size_t b = 0; b < kButtons.size(); ++b) {
    for (size_t i = 0; i < kButtons[b].lists.size(); ++i) {
      if (kButtons[b].lists[i] == list) return {b, i};
    }
  }
  return {0, 0};
}

std::string CaseFolded(std::string text) {
  for (char& c : text) {
    // Only ASCII letters are folded, which is enough for the two names DataFolderOf compares with.
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  return text;
}

bool HoldsData(const std::string& folder) {
  // A folder holds data when it has a Script or a client folder (one of them is enough). The names
  // are looked up through DiskPath of a disk Env made for that folder.
  if (!IsFolder(folder)) return false;
  const std::unique_ptr<Env> env = NewDiskEnv(folder);
  return IsFolder(env->DiskPath("Script")) || IsFolder(env->DiskPath("client"));
}

// The data folder a path given or dropped means: a folder as it is, a file
// the folder that holds it, a Script or client folder (that holds neither
// itself) the folder above it.
std::string DataFolderOf(const std::string& path) {
  // Example: "/d/game/Script" where /d/game has a Script folder and /d/game/Script has none. The
  // name folds to "script" and the parent holds data, so "/d/game" is used. A path that is no
  // folder, such as a file, first falls back to the folder above it.
  std::string folder = AbsoluteFolder(path);
  if (!IsFolder(folder)) folder = Utf8Of(PathOf(folder).parent_path());
  // Only a folder that does not hold data itself is moved up.
  if (!HoldsData(folder)) {
    const std::string name = CaseFolded(Utf8Of(PathOf(folder).filename()));
    const std::string parent = Utf8Of(PathOf(folder).parent_path());
    if ((name == "script" || name == "client") && HoldsData(parent)) return parent;
  }
  return folder;
}

// The limits remembered for data folders, one a line: the limit, a tab,
// the folder.
std::vector<std::pair<int, std::string>> RecordLimits(const std::string& text) {
  // "5000\t/d/game" gives {5000, "/d/game"}. A line without a tab, or whose limit RecordLimitOf
  // does not take, is skipped, and a last line without '\n' is still read.
  std::vector<std::pair<int, std::string>> limits;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) {
      if (const std::optional<int> n = RecordLimitOf(line.substr(0, tab))) {
        limits.emplace_back(*n, line.substr(tab + 1));
      }
    }
    start = end + 1;
  }
  return limits;
}

}  // namespace

struct WindowController::ActiveRun {
  // The button indexes in run order; OnTimer names the one being read, and OnRunEnded marks them
  // cancelled when the run gives no results.
  std::vector<size_t> checks;
  // Chooses in OnRunEnded whether the lists are replaced or added to, and whether the further
  // checks' lists are touched.
  bool check_all = false;
  // A run that the watch started names the failing file in the status line and shows no error box.
  bool watch_started = false;
  bool stale = false;  // the folder changed: its lines go nowhere
  // Borrows *tables_, so it is reset before the tables can go.
  std::unique_ptr<CheckWorker> worker;
};

Language StartLanguage(SettingsStore& settings,
                       const std::vector<std::string>& system_languages) {
  // The saved language choice, turned into a language with the system's list.
  return ChosenLanguage(LanguageChoiceFromSetting(settings.Text(kSettingLanguage)),
                        system_languages);
}

WindowController::WindowController(WindowView& view, SettingsStore& settings,
                                   ControllerOptions options)
    : view_(view),
      settings_(settings),
      options_(std::move(options)),
      texts_(StartLanguage(settings_, options_.system_languages)),
      further_(texts_) {
  // One HeldLines for each built-in list, and one outcome, warning list and failure text for each
  // button.
  lists_.resize(size_t(ListCount()));
  outcomes_.resize(kButtons.size());
  warnings_.resize(kButtons.size());
  failures_.resize(kButtons.size());
  // A saved limit that RecordLimitOf takes sets both the start's limit and the current limit;
  // otherwise the members keep their first values.
  if (const std::optional<std::string> n = settings_.Text(kSettingMaxRecords)) {
    if (const std::optional<int> limit = RecordLimitOf(*n)) {
      start_max_records_ = max_records_ = *limit;
    }
  }
  const std::optional<std::string> watch = settings_.Text(kSettingWatchFiles);
  // Watching is on only for the texts "true" and "1".
  watching_ = watch && (*watch == "true" || *watch == "1");
}

WindowController::~WindowController() {
  // The run's thread ends before the tables it borrows go.
  if (run_ != nullptr) run_->worker.reset();
}

void WindowController::Start(const WindowStartOptions& options,
                             const std::string& current_folder) {
  // The settings store's complaint is shown before anything is checked.
  if (const std::string refused = settings_.Refused(); !refused.empty()) {
    view_.ShowMessage(refused, std::string(texts_.Tr(kSettingsRefusedDetail)));
  }
  // Set before the folder, so that SetFolder's ApplyRecordLimit weighs this limit against the
  // folder's remembered one.
  if (options.max_records) SetMaxRecords(*options.max_records);
  if (options.folder) {
    // A path given that PathOnDisk does not find leaves the window without a folder and checks
    // nothing.
    if (!PathOnDisk(*options.folder)) {
      SetFolder("");
      view_.ShowMessage(NoSuchFolderText(texts_,
                                         ShownName(AbsoluteFolder(*options.folder))));
      return;
    }
    // A folder without Script and client is checked all the same: its
    // error box says what is missing.
    SetFolder(DataFolderOf(*options.folder));
  } else if (HoldsData(current_folder)) {
    SetFolder(current_folder);
  } else if (const std::optional<std::string> last =
                 settings_.Text(kSettingLastFolder);
             last && HoldsData(*last)) {
    SetFolder(*last);
  } else {
    // No folder found: the window starts empty and runs no check.
    SetFolder("");
    return;
  }
  CheckAll();
}

// ---- Checks ---------------------------------------------------------------

void WindowController::ClickButton(size_t button) {
  // A button out of range is ignored; a click checks that one button only, not as Check all.
  if (button < kButtons.size()) StartRun({button}, false, false);
}

void WindowController::CheckAll() {
  std::vector<size_t> all;
  for (size_t i = 0; i < kButtons.size(); ++i) all.push_back(i);
  StartRun(std::move(all), true, false);
}

void WindowController::StartRun(std::vector<size_t> checks, bool check_all,
                                bool watch_started) {
  if (run_ != nullptr) {
    // One run at a time. A run that was cancelled may still be stopping
    // its readers: the next one starts once they have all ended.
    if (run_->worker->Cancelling() && !close_when_ended_) {
      next_run_ = NextRun{std::move(checks), check_all, watch_started};
    }
    return;
  }
  if (folder_.empty()) {
    // Said once, as the error box of every check would say it.
    view_.ShowError(ErrorBox{std::string(texts_.Tr(kNoDataFolder)), {},
                             {}, {}, {}, {}});
    return;
  }
  // Made only when missing, with the limit in force, and kept for the next runs. ApplyRecordLimit
  // and OnRunEnded drop it when the limit has changed, so the next run makes it anew.
  if (tables_ == nullptr) tables_ = std::make_unique<RunTables>(max_records_);
  auto run = std::make_unique<ActiveRun>();
  // Copied before `checks` is moved to the worker: OnTimer and OnRunEnded need the list after
  // that.
  run->checks = checks;
  run->check_all = check_all;
  run->watch_started = watch_started;
  run_ = std::move(run);
  run_->worker = std::make_unique<CheckWorker>(
      std::move(checks), folder_, *tables_, options_.make_env,
      [this] { view_.WakeFromWorker(); }, check_all, &line_blocks_, texts_);
  view_.StartTimer(WindowTimer::kProgress, kProgressDelayMilliseconds);
  // Check all and Cancel are enabled by whether run_ is set.
  view_.CommandsChanged();
}

void WindowController::Cancel() {
  // Only asks the worker to stop. run_ stays until OnRunEnded has taken the worker's end.
  if (run_ != nullptr) run_->worker->Cancel();
}

void WindowController::OnTimer(WindowTimer timer) {
  switch (timer) {
    case WindowTimer::kProgress: {
      if (run_ == nullptr) return;
      const CheckWorker& worker = *run_->worker;
      const size_t built_in = run_->checks.size();
      const bool further = worker.Current() >= built_in;
      // Once the worker has gone past the built-in checks into the further checks, the last
      // built-in check is named instead.
      const size_t current = std::min(worker.Current(), built_in - 1);
      const uint64_t done = worker.BytesRead(), total = worker.BytesTotal();
      const Catalog& texts = texts_;
      std::string text = texts.Tr(
          "%1: %2",
          {further ? texts.Tr("More checks")
                   : texts.Tr(kButtons[run_->checks[current]].status_name),
           ProgressText(texts, done, total)});
      if (further) {
        // The further checks show only the share of their bytes read, in thousandths.
        const int per_mille = total == 0 ? 0 : int(done * 1000 / total);
        view_.ShowProgress(text, per_mille);
        view_.StartTimer(WindowTimer::kProgress, 100);
        return;
      }
      if (run_->checks.size() > 1) {
        text += " \u00b7 ";
        text += texts.Tr("check %1 of %2", {std::to_string(current + 1),
                                             std::to_string(run_->checks.size())});
      }
      // Each built-in check is an equal share. Example: 3 checks, the second (current 1), 50 of
      // 200 bytes read: (1 * 1000 + 250) / 3 = 416. With nothing to read the bar shows 0.
      const int per_mille =
          total == 0 ? 0
                     : int((current * 1000 + done * 1000 / total) /
                           run_->checks.size());
      view_.ShowProgress(text, per_mille);
      // Started again each time, so progress is looked at every 100 ms until OnRunEnded stops it.
      view_.StartTimer(WindowTimer::kProgress, 100);
      return;
    }
    case WindowTimer::kSettle: {
      if (!watching_) return;
      if (run_ != nullptr) {  // after the run that reads
        view_.StartTimer(WindowTimer::kSettle, kWatchSettleMilliseconds);
        return;
      }
      // Also when nothing was seen to change: a data folder renamed away
      // or gone with the folder above it may tell no watch. While it is
      // missing its lists say once that the check failed; it is checked
      // again when it is back.
      const bool missing = !folder_.empty() && !IsFolder(folder_);
      // Checks when the folder has gone or come back since the last look, or when a change is
      // waiting, but not while it stays missing. Example: gone now, there before, so one check,
      // whose lists say it failed. Later looks while it is still gone check nothing, even with
      // changes waiting. The look after it comes back checks again.
      const bool check = missing != folder_missing_ ||
                         (change_pending_ && !(missing && folder_missing_));
      // The waiting change is used up here, whether or not it leads to a check.
      change_pending_ = false;
      folder_missing_ = missing;
      // An editor that saves by renaming leaves the watch on the old file.
      if (check || missing) RefreshWatch();
      // Watch-started Check all: the error goes to the status line only, without a box.
      if (check && !folder_.empty()) {
        std::vector<size_t> all;
        for (size_t i = 0; i < kButtons.size(); ++i) all.push_back(i);
        StartRun(std::move(all), true, true);
      }
      // Looks again later even when nothing changes, which is how a folder that goes away without
      // a watch event is noticed.
      view_.StartTimer(WindowTimer::kSettle, kLookAgainMilliseconds);
      return;
    }
  }
}

void WindowController::OnRunEnded() {
  // Only when the worker is done, so a wake from the view before then does nothing.
  if (run_ == nullptr || !run_->worker->Done()) return;
  // run_ is emptied first, so the StartRun or CheckAll at the end can start the next run.
  std::unique_ptr<ActiveRun> run = std::move(run_);
  // No results means the run ended without them, and it is taken as cancelled.
  std::optional<RunResults> results = run->worker->Take();
  const bool further = results && results->read_check_file;
  run->worker.reset();
  view_.StopTimer(WindowTimer::kProgress);
  view_.HideProgress();
  // A limit changed during the run left the old tables in place for it; now that nothing borrows
  // them they go.
  if (tables_ != nullptr && tables_->max_records() != max_records_) {
    tables_.reset();  // made anew at the next run, with the new size
  }
  const LocalTime now = view_.Now();
  const ClockTime clock{now.hour, now.minute, now.second};
  std::optional<ErrorBox> first_error;
  // A stale run's results are dropped entirely: the lists already belong to another folder.
  if (!run->stale) {
    checked_at_ = now;
    if (!results) {
      // Each check of the run is marked cancelled. OutcomeOf keeps the counts from before, and the
      // added count goes.
      for (size_t check : run->checks) {
        CheckOutcome& outcome = OutcomeOf(check);
        outcome.end = CheckOutcome::End::kCancelled;
        outcome.time = clock;
        outcome.added.reset();
      }
      if (run->check_all) further_.Cancelled(clock);
    } else {
      for (CheckRunResult& result : results->results) {
        if (result.check >= kButtons.size()) continue;  // a further check
        const size_t check = result.check;
        const ButtonBehaviour& button = kButtons[check];
        CheckOutcome outcome;
        outcome.time = clock;
        int64_t added = 0;
        std::optional<ErrorBox> refused;
        // May set offered_records on the box; the question after the loop reads it.
        if (result.error_box) OfferRecordLimit(*result.error_box);
        // Stops at the first list the view refused, so that list's check ends there.
        for (size_t i = 0; i < button.lists.size() && !refused; ++i) {
          const int list = button.lists[i];
          HeldLines& lines = Lines(list);
          // Check all replaces the list's lines: the view is told at once,
          // without emptying it first, so a list box keeps its scroll bar.
          if (run->check_all) {
            lines = HeldLines();
          } else {
            // A single check adds its lines after those already in the list; only the old notice
            // lines are dropped, and `added` counts what it brought.
            DropNotice(list);
          }
          const size_t first = lines.size();
          // When a single check fails, the lines it read before the error are still added.
          if (result.error_box && run->check_all) {
            // In place of the lines read before the error, which are no
            // check's result.
            lines.AddNotice(list, FailedCheckLine(texts_, *result.error_box));
          } else {
            lines.Append(std::move(result.lists[i]));
            added += int64_t(lines.size() - first);
          }
          // A list that Check all left empty is cleared in the view. Otherwise the view is given
          // the list from row `first`, which is everything for Check all.
          if (lines.empty() && run->check_all) {
            view_.ClearList(list);
          } else if (lines.size() > first || run->check_all) {
            try {
              view_.ShowLines(list, lines, first);
            } catch (const CheckError& error) {
              // The list took none of them: the check ends there, as it
              // ends at a file it cannot read.
              added -= int64_t(lines.size() - first);
              lines.Truncate(first);
              refused = ErrorBox{WithFullStop(error.what()),
                                 texts_.Tr("Data folder: %1", {folder_}),
                                 {}, {}, {}, folder_};
            }
          }
          // Notices are not findings, so the count leaves them out.
          outcome.counts[i] = int64_t(FindingCount(list));
        }
        outcome.counted = true;
        if (refused) result.error_box = refused;
        // Kept for the report and for the tooltip of the list's notice line; an empty text means
        // the check did not fail.
        failures_[check] =
            result.error_box ? ErrorBoxText(*result.error_box) : std::string();
        // Only a single check says how many lines it added.
        if (!run->check_all) outcome.added = added;
        warnings_[check].clear();
        if (result.error_box) {
          outcome.end = CheckOutcome::End::kFailed;
          outcome.error = result.error_box->text;
          // Read while editing: the status line says which file.
          if (run->watch_started) outcome.error += " " + result.error_box->where;
          // Of several failing checks, the first in the results gives the box shown.
          if (!first_error) first_error = result.error_box;
        } else if (result.warnings) {
          warnings_[check] = std::move(*result.warnings);
          outcome.warnings = int64_t(warnings_[check].size());
        }
        outcomes_[check] = outcome;
      }
      if (further) {
        for (CheckRunResult& result : results->results) {
          // The further checks' failures may offer a larger limit too, before further_ takes their
          // results.
          if (result.check >= kButtons.size() && result.error_box) {
            OfferRecordLimit(*result.error_box);
          }
        }
        further_.Take(*results, clock, first_error, folder_);
      }
    }
    ShowStatus();
    view_.WarningsChanged();
    // Only Check all touches the further checks' lists.
    if (run->check_all) view_.MoreChecksChanged();
    // The files of the further checks may be others now.
    if (further) RefreshWatch();
    view_.CommandsChanged();
    // A run that the watch started says what went wrong in the status line
    // only, rather than in a box in the middle of an edit.
    if (first_error && !run->watch_started) {
      // A larger limit on offer, with the window not closing, turns the box into a question. If it
      // is taken, the limit is saved for the folder and a Check all follows once this handler
      // ends.
      const int offered = first_error->offered_records;
      if (offered > 0 && !close_when_ended_) {
        if (view_.AskAfterError(*first_error, RecordLimitQuestion(texts_, offered),
                                std::string(texts_.Tr(kCheckAgain)))) {
          RememberRecordLimit(folder_, offered);
          ApplyRecordLimit();
          check_all_when_ended_ = true;
        }
      } else {
        view_.ShowError(*first_error);
      }
    }
  } else {
    view_.CommandsChanged();
  }
  // Closing comes before any run that was waiting.
  if (close_when_ended_) {
    view_.CloseWindow();
    return;
  }
  if (check_all_when_ended_) {
    check_all_when_ended_ = false;
    // A waiting run is dropped, since Check all covers every check.
    next_run_.reset();
    CheckAll();
  } else if (std::optional<NextRun> next = std::exchange(next_run_, std::nullopt)) {
    StartRun(std::move(next->checks), next->check_all, next->watch_started);
  }
}

bool WindowController::CanClose() {
  // While a run lives the window does not close yet: the run is cancelled, and OnRunEnded closes
  // the window once it has ended.
  if (run_ == nullptr) return true;
  close_when_ended_ = true;
  next_run_.reset();
  run_->worker->Cancel();
  return false;
}

// ---- The data folder ----------------------------------------------------

void WindowController::OpenFolder(const std::string& path) {
  const std::string folder = DataFolderOf(path);
  // Unlike Start, an opened folder must hold Script or client.
  if (!HoldsData(folder)) {
    view_.ShowMessage(
        texts_.Tr("There is no folder Script or client in %1.", {ShownName(folder)}),
        std::string(texts_.Tr("Choose the folder that holds both.")));
    return;
  }
  SetFolder(folder);
  if (run_ != nullptr) {
    // SetFolder marked the running run stale and cancelled it; the check starts from OnRunEnded.
    check_all_when_ended_ = true;  // once the stale run has stopped
  } else {
    CheckAll();
  }
}

void WindowController::ChooseFolder() {
  std::string start = folder_;
  // The chooser starts at the current folder, or else at the last folder saved. An empty choice is
  // ignored.
  if (start.empty()) start = settings_.Text(kSettingLastFolder).value_or("");
  if (const std::optional<std::string> chosen = view_.ChooseFolder(start)) {
    if (!chosen->empty()) OpenFolder(*chosen);
  }
}

void WindowController::SetFolder(const std::string& folder) {
  // Compared in absolute form, so the same folder written differently keeps its lists.
  const std::string absolute = folder.empty() ? folder : AbsoluteFolder(folder);
  if (absolute != folder_) {
    if (run_ != nullptr) {
      // The run reads the folder it was given, through an Env of its own;
      // what it finds is for the lists of that folder only.
      run_->stale = true;
      run_->worker->Cancel();
    }
    // The view's list numbers are lists_ indexes plus one.
    for (size_t i = 0; i < lists_.size(); ++i) {
      lists_[i].clear();
      view_.ClearList(int(i + 1));
    }
    for (auto& outcome : outcomes_) outcome.reset();
    for (auto& warnings : warnings_) warnings.clear();
    for (auto& failure : failures_) failure.clear();
    checked_at_.reset();
    further_.Forget();
    view_.WarningsChanged();
    view_.MoreChecksChanged();
  }
  // The steps from here run on every call, also for the same folder: the Env is made anew, the
  // folder is saved as the last, and its limit, tooltips, watch and status are applied again.
  folder_ = absolute;
  folder_missing_ = false;
  folder_env_ = folder_.empty() ? nullptr : NewDiskEnv(folder_);
  if (!folder_.empty()) settings_.SetText(kSettingLastFolder, folder_);
  ApplyRecordLimit();
  ShowToolTips();
  RefreshWatch();
  ShowStatus();
  view_.CommandsChanged();
}

void WindowController::SetMaxRecords(int max_records) {
  // A limit below 1 is ignored.
  if (max_records < 1) return;
  start_max_records_ = max_records;
  ApplyRecordLimit();
}

void WindowController::ApplyRecordLimit() {
  // The larger of the start's limit and the folder's remembered one. Example: a start limit of
  // 1000 and a remembered 5000 give 5000. A folder with nothing remembered gives 0, so the start's
  // limit is used.
  const int limit =
      std::max(start_max_records_, RememberedRecordLimit(folder_));
  if (limit == max_records_) return;
  max_records_ = limit;
  // The tables of a run that reads stay until it has ended.
  if (run_ == nullptr) tables_.reset();
}

int WindowController::RememberedRecordLimit(const std::string& folder) const {
  // Matches the folder text exactly, the first line for it winning; folder_ is in AbsoluteFolder
  // form, which is also the form RememberRecordLimit saves.
  if (folder.empty()) return 0;
  for (const auto& [limit, where] :
       RecordLimits(settings_.Text(kSettingFolderRecordLimits).value_or(""))) {
    if (where == folder) return limit;
  }
  return 0;
}

void WindowController::RememberRecordLimit(const std::string& folder,
                                           int records) {
  if (folder.empty()) return;
  // The setting is written anew with every other folder's line kept, and this folder's single line
  // at the end with the new limit.
  std::string text;
  for (const auto& [limit, where] :
       RecordLimits(settings_.Text(kSettingFolderRecordLimits).value_or(""))) {
    if (where != folder) text += std::to_string(limit) + "\t" + where + "\n";
  }
  text += std::to_string(records) + "\t" + folder + "\n";
  settings_.SetText(kSettingFolderRecordLimits, text);
}

void WindowController::OfferRecordLimit(ErrorBox& box) const {
  // Only for a box whose text DropRecordLimitHint accepts.
  if (!DropRecordLimitHint(box.text)) return;
  // Ten times the limit in force, computed in long long so it cannot overflow an int, and capped
  // at kMostRecords. Example: 1000 offers 10000. No offer when the cap leaves nothing above the
  // current limit.
  box.offered_records = int(std::min<long long>(
      kMostRecords, std::max<long long>(max_records_, 1) * 10));
  if (box.offered_records <= max_records_) box.offered_records = 0;
}

void WindowController::ChooseRecordLimit() {
  const std::optional<int> chosen = view_.AskRecordLimit(max_records_);
  // A cancelled or out-of-range answer changes nothing. With no folder, the answer becomes the
  // start's limit.
  if (!chosen || *chosen < 1 || *chosen > kMostRecords) return;
  if (folder_.empty()) {
    SetMaxRecords(*chosen);
    return;
  }
  RememberRecordLimit(folder_, *chosen);
  // The folder's limit, also below this start's.
  max_records_ = *chosen;
  // The tables of a running run stay; OnRunEnded drops them once their size no longer matches.
  if (run_ == nullptr) tables_.reset();
}

// ---- Language -----------------------------------------------------------

LanguageChoice WindowController::LanguageChosen() const {
  // Read from the setting, not from texts_, so it shows the choice saved even before the next
  // start applies it.
  return LanguageChoiceFromSetting(settings_.Text(kSettingLanguage));
}

void WindowController::ChooseLanguage(LanguageChoice choice) {
  // texts_ is not changed here; the message tells the user about the new language.
  if (choice == LanguageChosen()) return;
  settings_.SetText(kSettingLanguage, std::string(LanguageChoiceSetting(choice)));
  view_.ShowMessage(
      LanguageChangedText(velkaro::ChosenLanguage(choice, options_.system_languages)));
  view_.CommandsChanged();
}

// ---- Watching -----------------------------------------------------------

void WindowController::SetWatching(bool on) {
  watching_ = on;
  settings_.SetText(kSettingWatchFiles, on ? "true" : "false");
  // A change seen before is dropped, so turning watching on does not check at once.
  change_pending_ = false;
  RefreshWatch();
  view_.CommandsChanged();
}

void WindowController::RefreshWatch() {
  // Watching off or no folder: the settle timer stops and nothing is watched.
  if (!watching_ || folder_.empty()) {
    view_.StopTimer(WindowTimer::kSettle);
    view_.WatchPaths({}, {});
    return;
  }
  // The look-again timer is not started while a change waits on the settle timer, so the wait for
  // that change is not replaced.
  if (!change_pending_) view_.StartTimer(WindowTimer::kSettle, kLookAgainMilliseconds);
  std::vector<std::string> paths;
  const auto add = [&paths](const std::string& path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
      paths.push_back(path);
    }
  };
  std::error_code error;
  if (!IsFolder(folder_)) {
    // A folder that is gone, or not yet made again: the nearest folder
    // above it that is there shows when it (or the way to it) comes back.
    fs::path above = PathOf(folder_).parent_path();
    // Climbs until a folder that is there, or the root, whose parent is itself.
    while (!above.empty() && !IsFolder(Utf8Of(above)) &&
           above != above.parent_path()) {
      above = above.parent_path();
    }
    add(Utf8Of(above));
  } else {
    add(folder_);
    // The data files and the further checks' files. Each one that exists is watched, and so is its
    // folder. `add` keeps a path that is named twice once.
    std::vector<std::string> files(kDataFiles.begin(), kDataFiles.end());
    for (std::string& file : further_.WatchedFiles()) files.push_back(std::move(file));
    for (const std::string& name : files) {
      const std::string path = folder_env_->DiskPath(name);
      if (fs::exists(PathOf(path), error)) add(path);
      // A file saved by renaming a new one in its place, or made anew,
      // shows as a change of its folder.
      const std::string parent = Utf8Of(PathOf(path).parent_path());
      if (IsFolder(parent)) add(parent);
    }
  }
  view_.WatchPaths(folder_, paths);
}

void WindowController::OnFilesChanged() {
  // Each change, also a file saved in several writes, starts the wait anew.
  if (!watching_) return;
  change_pending_ = true;
  view_.StartTimer(WindowTimer::kSettle, kWatchSettleMilliseconds);
}

// ---- Lines ----------------------------------------------------------------

HeldLines& WindowController::Lines(int list) {
  // Numbers from kFirstFurtherList up go to further_; a number it does not know throws.
  if (list >= kFirstFurtherList) {
    HeldLines* lines = further_.Lines(list);
    if (lines == nullptr) throw std::out_of_range("no such list");
    return *lines;
  }
  // at() throws for 0 and for numbers past the built-in lists.
  return lists_.at(size_t(list - 1));
}

const HeldLines& WindowController::Lines(int list) const {
  if (list >= kFirstFurtherList) {
    const HeldLines* lines = further_.Lines(list);
    if (lines == nullptr) throw std::out_of_range("no such list");
    return *lines;
  }
  return lists_.at(size_t(list - 1));
}

size_t WindowController::FindingCount(int list) const {
  const HeldLines& lines = Lines(list);
  // Lines that are not notices.
  return lines.size() - lines.NoticeCount();
}

void WindowController::DropNotice(int list) {
  HeldLines& lines = Lines(list);
  if (lines.NoticeCount() == 0) return;
  lines.EraseNotices();
  // The rows have moved, so the view gets the whole list again from row 0.
  if (lines.empty()) {
    view_.ClearList(list);
  } else {
    view_.ShowLines(list, lines, 0);
  }
}

size_t WindowController::LineCount(int list) const {
  // All warnings of the built-in and further checks make one list.
  if (list == kWarningsList) {
    size_t count = 0;
    for (const std::vector<Warning>& warnings : warnings_) count += warnings.size();
    for (const std::vector<Warning>& warnings : further_.Warnings()) {
      count += warnings.size();
    }
    return std::max<size_t>(count, 1);  // else the line that says there are none
  }
  if (list >= kFirstFurtherList) {
    const HeldLines* lines = further_.Lines(list);
    // A number that no list has counts 0 lines rather than throwing.
    return lines != nullptr ? lines->size() : 0;
  }
  return list >= 1 && size_t(list) <= lists_.size() ? Lines(list).size() : 0;
}

HeldFinding WindowController::Line(int list, size_t row) const {
  return Lines(list).at(row);
}

std::string_view WindowController::LineBytes(int list, size_t row) const {
  // The warnings list has no bytes of its own, and a row past the end gives nothing.
  if (list == kWarningsList || row >= LineCount(list)) return {};
  return Lines(list).Text(row);
}

std::string WindowController::LineText(int list, size_t row) const {
  if (row >= LineCount(list)) return {};
  if (list == kWarningsList) {
    // With no warnings, the one line (row 0) says so.
    const Warning* warning = WarningAt(row);
    return warning != nullptr
               ? WarningListLine(texts_, *warning)
               : std::string(texts_.Tr("No warnings in the files the last checks read."));
  }
  return Utf16ToUtf8(ShownLine(Line(list, row).text));
}

std::string WindowController::LineToolTip(int list, size_t row) const {
  if (row >= LineCount(list)) return {};
  if (list == kWarningsList) {
    const Warning* warning = WarningAt(row);
    if (warning == nullptr) return LineText(list, row);
    return LineText(list, row) + "\n" +
           std::string(WarningKindDescription(texts_, warning->kind));
  }
  // The line's text as the list box shows it, then, on the next lines, where it came from.
  std::string tip = Utf16ToUtf8(ListBoxLine(texts_, Lines(list).Text(row)));
  const std::string below = LineSource(list, row);
  if (!below.empty()) tip += "\n" + below;
  return tip;
}

std::string WindowController::LineSource(int list, size_t row) const {
  const HeldFinding& line = Line(list, row);
  // A notice in a built-in list gives its check's failure text.
  if (line.notice && list < kFirstFurtherList) {
    return failures_[ListPlace(list).first];
  }
  // The warnings of the line's check at its file and line, and for a mismatch also at the client
  // record's place.
  const std::vector<Warning>& warnings =
      list >= kFirstFurtherList ? *further_.WarningsOf(list)
                                : warnings_[ListPlace(list).first];
  std::string words = WarningsAt(warnings, line.file, line.line);
  if (line.mismatch && !line.client_file.empty()) {
    const std::string client =
        WarningsAt(warnings, line.client_file, line.client_line);
    if (!words.empty() && !client.empty()) words += '\n';
    words += client;
  }
  return LineSourceToolTip(texts_, {line.file, line.line}, line.mismatch,
                           {line.client_file, line.client_line}, words);
}

bool WindowController::CanOpen(int list, size_t row, bool client_record) const {
  if (row >= LineCount(list)) return false;
  // A warning opens at its own place only; it has no client record.
  if (list == kWarningsList) return !client_record && WarningAt(row) != nullptr;
  const HeldFinding& line = Line(list, row);
  return !(client_record ? line.client_file : line.file).empty();
}

void WindowController::OpenAtLine(int list, size_t row, bool client_record) {
  if (!CanOpen(list, row, client_record)) return;
  if (list == kWarningsList) {
    OpenWarning(row);
    return;
  }
  const HeldFinding& line = Line(list, row);
  if (client_record) {
    OpenFile(line.client_file, line.client_line);
  } else {
    OpenFile(line.file, line.line);
  }
}

void WindowController::OpenFile(std::string_view file, int64_t line) {
  if (folder_env_ == nullptr) return;
  // With the system's own separators, for any program.
  const std::string path =
      Utf8Of(PathOf(folder_env_->DiskPath(std::string(file))).make_preferred());
  std::string command = EditorCommand();
  // Spaces and tabs are trimmed at both ends; a command of blanks only becomes empty.
  command.erase(0, command.find_first_not_of(" \t"));
  command.erase(command.find_last_not_of(" \t") + 1);
  if (!command.empty()) {
    const std::vector<std::string> words = EditorArguments(command, path, line);
    // A command that gives no words or does not start is reported, and then the desktop is tried.
    if (!words.empty() && view_.StartProgram(words)) return;
    // Said first, so that a mistyped command is not hidden by whatever
    // the desktop opens instead.
    view_.ShowMessage(
        texts_.Tr("The editor command could not be started: %1", {command}),
        std::string(texts_.Tr("Set it with \u201cEditor command\u2026\u201d.")));
  }
  if (view_.OpenWithDesktop(path)) return;
  // Says whether an editor command was set, as the message differs.
  view_.ShowMessage(CannotOpenText(texts_, ShownName(path), !command.empty()));
}

void WindowController::CopyLine(int list, size_t row) {
  if (row < LineCount(list)) view_.PutOnClipboard(LineText(list, row));
}

std::string WindowController::ListText(int list) const {
  std::string text;
  // Every line ends with '\n', the last one too.
  for (size_t row = 0; row < LineCount(list); ++row) {
    text += LineText(list, row);
    text += '\n';
  }
  return text;
}

void WindowController::CopyAllLines(int list) { view_.PutOnClipboard(ListText(list)); }

void WindowController::SaveLines(int list) {
  // With no folder, the proposed name is in the current folder.
  const std::string base = folder_.empty() ? std::string(".") : folder_;
  const std::string proposed =
      Utf8Of(PathOf(base) / PathOf(ProposedSaveName(list)));
  const std::optional<std::string> chosen = view_.ChooseSaveFile(proposed);
  if (!chosen || chosen->empty()) return;
  // Before the question whether to replace, so that it names the file that
  // will be written.
  const std::string path = WithTextExtension(*chosen);
  std::error_code error;
  const fs::file_status status = fs::status(PathOf(path), error);
  if (fs::exists(status)) {
    // Saving puts a new file in the target's place: a device or a pipe
    // there would be replaced by a file rather than written to.
    if (!fs::is_regular_file(status)) {
      view_.ShowMessage(std::string(texts_.Tr(kCannotSave)),
                        NotARegularFileText(texts_, path));
      return;
    }
    if (!view_.AskReplace(path)) return;
  }
  std::string bytes;
  // The Windows form begins with a UTF-8 byte order mark and ends every line with CR LF.
  if (options_.windows_text) {
    bytes = "\xEF\xBB\xBF";
    for (size_t row = 0; row < LineCount(list); ++row) {
      bytes += LineText(list, row) + "\r\n";
    }
  } else {
    bytes = ListText(list);
  }
  const std::string reason = view_.WriteFileSafely(path, bytes);
  if (!reason.empty()) {
    view_.ShowMessage(std::string(texts_.Tr(kCannotSave)),
                      reason.rfind(path, 0) == 0 ? reason : path + ": " + reason);
  }
}

void WindowController::ClearList(int list) {
  // A further list is cleared in further_, and its status part may change.
  if (list >= kFirstFurtherList) {
    if (further_.Lines(list) == nullptr) return;
    further_.ClearList(list);
    view_.MoreChecksChanged();
    ShowStatus();
    view_.CommandsChanged();
    return;
  }
  // Numbers out of the built-in range are ignored.
  if (list < 1 || size_t(list) > lists_.size()) return;
  Lines(list).clear();
  view_.ClearList(list);
  view_.CommandsChanged();
  const auto [check, place] = ListPlace(list);
  // The check's count for this list goes to 0, so the status line agrees with the empty list.
  if (outcomes_[check]) {
    outcomes_[check]->counts[place] = 0;
    ShowStatus();
  }
}

// ---- The rest -------------------------------------------------------------

CheckOutcome& WindowController::OutcomeOf(size_t check) {
  // An empty outcome is made the first time a check needs one.
  if (!outcomes_[check]) outcomes_[check].emplace();
  return *outcomes_[check];
}

std::vector<StatusPart> WindowController::StatusParts() const {
  // Only the items and NPC outcomes go into the status line, then the further checks' parts.
  std::vector<StatusPart> parts =
      StatusLineParts(texts_, ShownName(folder_),
                      outcomes_[CheckIndex(CheckKind::kItems)],
                      outcomes_[CheckIndex(CheckKind::kNpcs)]);
  for (StatusPart& part : further_.StatusParts()) parts.push_back(std::move(part));
  return parts;
}

std::string WindowController::StatusText() const {
  return JoinedStatus(StatusParts());
}

void WindowController::ShowStatus() { view_.ShowStatusParts(StatusParts()); }

std::string WindowController::AboutText() const {
  return velkaro::AboutText(texts_);
}

// ---- Commands -------------------------------------------------------------

bool WindowController::Enabled(Command command, int list, size_t row) const {
  // A command for lines works only where the list offers it.
  if (list != 0 && CommandOf(command).key_scope == KeyScope::kList &&
      !ListOffers(list, command)) {
    return false;
  }
  const bool has_list = list != 0 && LineCount(list) > 0;
  switch (command) {
    case Command::kCheckAll:
      // Check all is off while a run lives, and Cancel is on only then.
      return !folder_.empty() && run_ == nullptr;
    case Command::kOpenAtLine:
      return CanOpen(list, row);
    case Command::kOpenClientRecord:
      return CanOpen(list, row, true);
    case Command::kCopyLine:
      return has_list && row < LineCount(list);
    case Command::kCopyAllLines:
    case Command::kSaveLinesAs:
    case Command::kClearList:
      return has_list;
    case Command::kCancel:
      return run_ != nullptr;
    case Command::kCopyReport:
    case Command::kShowWarnings:
    case Command::kMoreChecks:
    case Command::kOpenDataFolder:
    case Command::kWatchFiles:
    case Command::kSetEditorCommand:
    case Command::kSetRecordLimit:
    case Command::kAbout:
    case Command::kContextMenu:
      return true;
  }
  return false;
}

bool WindowController::Checked(Command command) const {
  return command == Command::kWatchFiles && watching_;
}

void WindowController::Run(Command command, int list, size_t row) {
  // Enabled is asked again, so a key cannot run a command that its menu shows as off.
  if (!Enabled(command, list, row)) return;
  switch (command) {
    case Command::kCheckAll: CheckAll(); break;
    case Command::kOpenAtLine: OpenAtLine(list, row); break;
    case Command::kOpenClientRecord: OpenAtLine(list, row, true); break;
    case Command::kCopyLine: CopyLine(list, row); break;
    case Command::kCopyAllLines: CopyAllLines(list); break;
    case Command::kSaveLinesAs: SaveLines(list); break;
    case Command::kClearList: ClearList(list); break;
    case Command::kCopyReport: CopyReport(); break;
    case Command::kShowWarnings: view_.ShowWarnings(); break;
    case Command::kMoreChecks: MoreChecks(); break;
    case Command::kOpenDataFolder: ChooseFolder(); break;
    case Command::kWatchFiles: SetWatching(!watching_); break;
    case Command::kSetEditorCommand: ChooseEditorCommand(); break;
    case Command::kSetRecordLimit: ChooseRecordLimit(); break;
    case Command::kAbout: view_.ShowAbout(AboutText()); break;
    case Command::kCancel: Cancel(); break;
    case Command::kContextMenu: break;  // the front end's own
  }
}

std::string WindowController::ButtonToolTipText(size_t button) const {
  // at() throws for a button out of range.
  return ButtonToolTip(texts_, kButtons.at(button).check, ShownName(folder_));
}

void WindowController::ShowToolTips() {
  for (size_t i = 0; i < kButtons.size(); ++i) {
    view_.SetButtonToolTip(i, ButtonToolTipText(i));
  }
}

std::string WindowController::ReportText() const {
  std::array<std::vector<ReportLine>, 6> lists;
  // At most the first six built-in lists go into the report's lists.
  for (int list = 1; list <= int(std::min<size_t>(lists_.size(), 6)); ++list) {
    for (size_t row = 0; row < LineCount(list); ++row) {
      const HeldFinding& finding = Line(list, row);
      if (finding.notice) continue;  // the failure is said below the lists
      ReportLine line;
      line.text = LineText(list, row);
      line.source = {finding.file, finding.line};
      line.mismatch = finding.mismatch;
      line.client = {finding.client_file, finding.client_line};
      lists[size_t(list - 1)].push_back(std::move(line));
    }
  }
  const Catalog& texts = texts_;
  const std::string time = checked_at_ ? ClockText(*checked_at_)
                                       : std::string(texts.Tr("no check has run"));
  std::string text = velkaro::ReportText(texts, ShownName(folder_), time, lists);
  // The further checks' lists after the six, in the same form.
  for (const MoreCheckSection& section : further_.Sections()) {
    // Three lists in each section, each headed by its key, caption and line count, with each
    // line's source after it.
    for (size_t k = 0; k < 3; ++k) {
      const int list = section.lists[k];
      const size_t count = LineCount(list);
      text += "\n" + section.keys[k] + ". " + section.captions[k] + ": " +
              texts.TrN("%1 line", "%1 lines", count) + "\n";
      for (size_t row = 0; row < count; ++row) {
        const HeldFinding& finding = Line(list, row);
        text += "    " + LineText(list, row);
        if (!finding.file.empty()) {
          text += "  (" + SourceText(texts, finding.file, finding.line);
          if (finding.mismatch) {
            text += !finding.client_file.empty()
                        ? texts.Tr("; client: %1",
                                   {SourceText(texts, finding.client_file,
                                               finding.client_line)})
                        : std::string(texts.Tr("; no client record with this id"));
          }
          text += ")";
        }
        text += "\n";
      }
    }
  }
  for (size_t check = 0; check < kButtons.size(); ++check) {
    if (failures_[check].empty()) continue;
    text += "\n";
    text += texts.Tr("%1: the check failed", {texts.Tr(kButtons[check].status_name)});
    text += "\n";
    size_t start = 0;
    // The failure text is indented line by line, like the lists.
    while (start < failures_[check].size()) {
      size_t end = failures_[check].find('\n', start);
      if (end == std::string::npos) end = failures_[check].size();
      text += "    " + failures_[check].substr(start, end - start) + "\n";
      start = end + 1;
    }
  }
  text += "\n";
  text += texts.Tr("Warnings");
  text += "\n";
  for (const std::string& line : WarningLines()) text += "    " + line + "\n";
  return text;
}

void WindowController::CopyReport() { view_.PutOnClipboard(ReportText()); }

std::vector<std::string> WindowController::WarningLines() const {
  std::vector<std::string> lines;
  for (size_t row = 0; row < LineCount(kWarningsList); ++row) {
    lines.push_back(LineText(kWarningsList, row));
  }
  return lines;
}

const Warning* WindowController::WarningAt(size_t row) const {
  // The built-in checks' warnings, then the further checks'.
  for (const std::vector<Warning>& warnings : warnings_) {
    if (row < warnings.size()) return &warnings[row];
    row -= warnings.size();
  }
  for (const std::vector<Warning>& warnings : further_.Warnings()) {
    if (row < warnings.size()) return &warnings[row];
    row -= warnings.size();
  }
  return nullptr;
}

void WindowController::OpenWarning(size_t index) {
  if (const Warning* warning = WarningAt(index)) OpenFile(warning->file, warning->line);
}

void WindowController::MoreChecks() {
  // With no further checks, a message says why there are none.
  if (further_.Count() > 0) {
    view_.ShowMoreChecks();
    return;
  }
  const auto [text, detail] = further_.NoChecksText();
  view_.ShowMessage(text, detail);
}

void WindowController::CopyWarnings() { CopyAllLines(kWarningsList); }

std::string WindowController::EditorCommand() {
  return settings_.Text(kSettingEditorCommand).value_or("");
}

void WindowController::ChooseEditorCommand() {
  if (const std::optional<std::string> command =
          view_.AskEditorCommand(EditorCommand())) {
    settings_.SetText(kSettingEditorCommand, *command);
  }
}

std::vector<MenuEntry> MenuEntries(const WindowController& controller, int list, size_t row) {
  std::vector<MenuEntry> entries;
  MenuEntry separator;
  separator.separator = true;
  for (const CommandSpec& spec : kCommands) {
    const bool offered =
        list == 0 ? (spec.menus & kBackgroundMenu) != 0 : ListOffers(list, spec.command);
    if (!offered) continue;
    // A separator comes only between entries, never first.
    if (spec.separator_before && !entries.empty()) entries.push_back(separator);
    MenuEntry& entry = entries.emplace_back();
    entry.text = controller.Texts().Tr(spec.menu_text);
    entry.keys = spec.keys;
    entry.enabled = controller.Enabled(spec.command, list, row);
    entry.checked = spec.checkable && controller.Checked(spec.command);
    entry.command = spec.command;
  }
  // The language choices follow the commands, after a separator.
  if (HasLanguageMenu(list)) {
    entries.push_back(separator);
    for (const LanguageMenuItem& item : LanguageMenuItems(controller.Texts())) {
      MenuEntry& entry = entries.emplace_back();
      entry.language = true;
      entry.text = item.text;
      entry.checked = item.choice == controller.LanguageChosen();
      entry.choice = item.choice;
    }
  }
  return entries;
}

void RunMenuEntry(WindowController& controller, const MenuEntry& entry, int list, size_t row) {
  // Separators do nothing.
  if (entry.separator) return;
  if (entry.language) {
    controller.ChooseLanguage(entry.choice);  // kept for the next start, which a box says
  } else {
    controller.Run(entry.command, list, row);
  }
}

}  // namespace velkaro
