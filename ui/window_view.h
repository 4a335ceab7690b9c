// What the window's controller (ui/window_controller.h) asks of a front end:
// the few things only a window toolkit or the desktop can do. The Qt window
// and the Win32 window each implement it; the controller's tests use a fake.
// Every call comes on the window's thread, but WakeFromWorker. Texts are
// UTF-8; paths are UTF-8 as the platform's file names are shown.
#ifndef VELKARO_UI_WINDOW_VIEW_H_
#define VELKARO_UI_WINDOW_VIEW_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/check_worker.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// The timers the controller runs through the view.
enum class WindowTimer {
  kSettle,    // the watched files have been left alone long enough
  kProgress,  // time to show or update the progress of a running check
};

// The clock, as the status line and the report give it.
struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

class WindowView {
 public:
  virtual ~WindowView() = default;

  // ---- The lists and the status line
  // List `list` (1 to 6) shows `lines`, each as ListBoxLine of its text (a
  // line of megabytes cut to kListLineMost characters); the controller
  // keeps the whole lines. It showed lines[0, first) before, so the lines
  // from `first` on are new; from 0, they replace whatever it showed, as
  // if it had been emptied first. A list that cannot take them shows
  // lines[0, first) and throws CheckError(kUnableToInsertLine), which ends
  // the check.
  virtual void ShowLines(int list, const HeldLines& lines, size_t first) = 0;
  virtual void ClearList(int list) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // The status line in its parts (WindowController::StatusParts), for a
  // front end that lays them out on more than one line; by default the
  // parts on one line through ShowStatus.
  virtual void ShowStatusParts(const std::vector<StatusPart>& parts) {
    ShowStatus(JoinedStatus(parts));
  }
  // What WindowController::Enabled or Checked says may have changed: a run
  // started or ended, the folder or a list's lines changed, the watch was
  // turned on or off. A front end greys out its menu items and buttons
  // anew; a line's commands it asks again when the selection moves.
  virtual void CommandsChanged() {}
  // The button's tool tip (`button` indexes kButtons).
  virtual void SetButtonToolTip(size_t button, const std::string& text) = 0;
  // Shows the progress with a Cancel button, or hides it (`text` empty).
  virtual void ShowProgress(const std::string& text, int per_mille) = 0;
  virtual void HideProgress() = 0;
  // Refills the warnings list where it is open.
  virtual void WarningsChanged() = 0;
  // Opens the "More checks…" window, or brings it up, and fills it from
  // WindowController::MoreCheckSections and the lines of those lists.
  virtual void ShowMoreChecks() = 0;
  // Refills the "More checks…" window where it is open.
  virtual void MoreChecksChanged() = 0;

  // ---- Boxes and dialogs
  // The text box.text, below it ErrorBoxDetail(box), an error icon, OK.
  virtual void ShowError(const ErrorBox& box) = 0;
  // The same box with a second button `offer` ("Check again") beside OK,
  // for an error that a larger record limit mends; true when it was chosen.
  // `question` goes below the detail.
  virtual bool AskAfterError(const ErrorBox& box, const std::string& question,
                             const std::string& offer) {
    (void)question, (void)offer;
    ShowError(box);
    return false;
  }
  // "About Velkaro": `text` (WindowController::AboutText) in a box with an
  // information icon.
  virtual void ShowAbout(const std::string& text) { ShowMessage(text); }
  // "Show warnings…": the list of the warnings (WindowController::
  // WarningLines), opened or brought up.
  virtual void ShowWarnings() {}
  // The record limit the user typed (from 1 to kMostRecords, starting at
  // `current`), or nothing when cancelled.
  virtual std::optional<int> AskRecordLimit(int current) {
    (void)current;
    return std::nullopt;
  }
  // A message box with a warning icon: `text`, then `detail` below it.
  virtual void ShowMessage(const std::string& text,
                           const std::string& detail = {}) = 0;
  // Asks whether to replace an existing file; true for yes.
  virtual bool AskReplace(const std::string& path) = 0;
  // A folder chosen, starting in `start`; nothing when cancelled.
  virtual std::optional<std::string> ChooseFolder(const std::string& start) = 0;
  // A file to save to, proposing `proposed`; the dialog itself asks nothing
  // about an existing file. Nothing when cancelled.
  virtual std::optional<std::string> ChooseSaveFile(
      const std::string& proposed) = 0;
  // The editor command the user typed, or nothing when cancelled.
  virtual std::optional<std::string> AskEditorCommand(
      const std::string& current) = 0;

  // ---- The desktop
  virtual void PutOnClipboard(const std::string& text) = 0;
  // Starts words[0] with the other words as its arguments, not waiting for
  // it; false when it did not start.
  virtual bool StartProgram(const std::vector<std::string>& words) = 0;
  // Opens a file with the desktop's default program; false when nothing did.
  virtual bool OpenWithDesktop(const std::string& path) = 0;
  // Writes `bytes` to `path` so that a failure leaves an existing file as it
  // was; the system's reason on failure, else empty.
  virtual std::string WriteFileSafely(const std::string& path,
                                      const std::string& bytes) = 0;
  virtual LocalTime Now() = 0;

  // ---- Timers, the watch, the worker
  // A single-shot timer: OnTimer(timer) after `milliseconds`, restarted by
  // a second start.
  virtual void StartTimer(WindowTimer timer, int milliseconds) = 0;
  virtual void StopTimer(WindowTimer timer) = 0;
  // Watches these files and folders (the data folder among them), calling
  // OnFilesChanged on a change; an empty list stops the watch.
  virtual void WatchPaths(const std::string& folder,
                          const std::vector<std::string>& paths) = 0;
  // Called on the worker's thread when a run has ended: the view has the
  // window's thread call WindowController::OnRunEnded (a queued call, a
  // posted message).
  virtual void WakeFromWorker() = 0;
  // Closes the window, once a check that held up its closing has ended.
  virtual void CloseWindow() = 0;
};

// The settings the controller keeps, the platform's way (QSettings, the
// registry). Texts are UTF-8.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::optional<std::string> Text(std::string_view key) = 0;
  virtual void SetText(std::string_view key, const std::string& value) = 0;
  // Why the settings' place was refused (SettingsRefusedText), so that the
  // window goes on with defaults and keeps nothing; empty when it was not.
  virtual std::string Refused() const { return {}; }
};

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_VIEW_H_
