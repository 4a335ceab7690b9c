// The Windows window: Form1, of the window class TForm1, with its fourteen
// controls made from the one table of places and captions
// (ui/window_layout.h) as real STATIC, BUTTON and LISTBOX controls.
//
// The window is an ordinary top-level window: it has its own task bar
// button and takes part in minimize, restore and Alt+Tab. The boxes and
// dialogs it shows are owned by it, and when one closes the window is
// active again with the focus on the control that had it.
//
// The controls sit on a canvas of 897 x 553 pixels (at 96 dpi), a child of
// the window, above the status line. A client area larger than that grows
// the canvas, and the lists share the room (GrownEdges,
// ui/window_layout.h); a smaller one shows window scroll bars, and
// scrolling moves the canvas, so all controls move together.
//
// What the window does is decided by its controller
// (ui/window_controller.h); this draws it, hands the controls' events and
// the window's messages to the controller, and does what the controller
// asks of a view (ui/window_view.h). A check runs on the controller's
// worker thread; its end comes back as a message posted to the window, so
// the message loop never waits for a check. Tests replace the error box,
// the message box, the dialogs and the programs started by seams.
//
// The message loop hands every message to PreTranslateMessage first: Tab and
// Shift+Tab move the focus in the table's tab order (scrolling the control
// into view), Enter or Space clicks the focused button, the window's keys
// of kCommands (F5) run their command; a result list takes its own keys
// (ui/win32/result_list.h). "More checks…" and the warnings are windows of
// result lists of their own (ui/win32/lists_window.h).
#ifndef VELKARO_UI_WIN32_MAIN_WINDOW_H_
#define VELKARO_UI_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "ui/win32/dpi.h"
#include "ui/win32/folder_watch.h"
#include "ui/win32/lists_window.h"
#include "ui/win32/result_list.h"
#include "ui/win32/save_file.h"
#include "ui/win32/settings.h"
#include "ui/win32/window_class.h"
#include "ui/window_behaviour.h"
#include "ui/window_controller.h"
#include "ui/window_layout.h"
#include "ui/window_view.h"

namespace velkaro {

// The window's settings in the registry (ui/win32/settings.h), as the
// controller keeps them.
class RegistrySettings final : public SettingsStore {
 public:
  explicit RegistrySettings(Settings settings) : settings_(std::move(settings)) {}
  std::optional<std::string> Text(std::string_view key) override;
  void SetText(std::string_view key, const std::string& value) override;

 private:
  Settings settings_;
};

class TForm1 : private WindowView {
 public:
  // Shows an error as MessageBoxW does, which it is but in tests: the box's
  // owner, its text, its caption and its style; gives the button pressed.
  using ErrorBox =
      std::function<int(HWND owner, const wchar_t* text,
                        const wchar_t* caption, UINT style)>;
  // Starts a program for Open at the line: the program and its whole
  // command line; true when it started.
  using Launcher = std::function<bool(const std::wstring& program,
                                      const std::wstring& command_line)>;
  // Opens a file with the desktop's default program; true when it did.
  using ShellOpener = std::function<bool(const std::wstring& path)>;
  // The dialogs that ask for a file to save to, a folder and the editor
  // command: given what they propose, what was chosen, or nothing.
  using Ask = std::function<std::optional<std::wstring>(const std::wstring&)>;

  // `title`, the application's title, captions the boxes. Settings are
  // kept in `settings`; `options` says how checks read (tests give an Env
  // of their own).
  TForm1(HINSTANCE instance, std::wstring title, Settings settings = Settings(),
         ControllerOptions options = ControllerOptions());
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The control of this name in the table ("Button1", "Label3").
  HWND Control(std::string_view name) const;
  WindowController& Controller() { return *controller_; }

  // Shows the window with the focus on Button1.
  void Show(int show_command);

  // The data folder; empty for none. Set, it is not checked (a folder
  // chosen or dropped is).
  void SetFolder(const std::wstring& folder);
  std::wstring FolderPath() const;
  void SetMaxRecords(int max_records) { controller_->SetMaxRecords(max_records); }

  // The buttons and Check all return at once; the lines arrive when the
  // check has ended (Running() is false again).
  void Button1Click() { controller_->ClickButton(0); }
  void Button2Click() { controller_->ClickButton(1); }
  void CheckAll() { controller_->CheckAll(); }
  void CancelCheck() { controller_->Cancel(); }
  bool Running() const { return controller_->Running(); }
  // A result list has its lines but is not drawn yet: the window draws
  // the lists of a check one message at a time.
  bool ListsDrawingHeld() const;
  // The button shown while a long check runs.
  HWND CancelButton() const { return cancel_; }

  // The status line as the controller gives it on one line, and the
  // control that shows it: its parts on as many lines as they need, a
  // folder too long for a line shortened in its middle.
  std::wstring StatusText() const { return status_text_; }
  HWND Status() const { return status_; }

  void SetWatchFiles(bool on) { controller_->SetWatching(on); }
  bool WatchesFiles() const { return controller_->Watching(); }
  void SetEditorCommand(const std::wstring& command);

  void SetLauncher(Launcher launch) { launch_ = std::move(launch); }
  void SetShellOpener(ShellOpener open) { shell_open_ = std::move(open); }
  void SetErrorBox(ErrorBox box) { error_box_ = std::move(box); }
  void SetSaveDialog(Ask ask) { ask_save_ = std::move(ask); }
  void SetFolderDialog(Ask ask) { ask_folder_ = std::move(ask); }
  void SetEditorDialog(Ask ask) { ask_editor_ = std::move(ask); }
  void SetRecordLimitDialog(Ask ask) { ask_record_limit_ = std::move(ask); }
  void SetSaveCalls(SaveCalls calls) { save_calls_ = std::move(calls); }

  // True when the message was handled and must not be dispatched.
  bool PreTranslateMessage(MSG* msg);

  // A command on the box's selected line (a window's command: no box).
  void RunCommand(Command command, HWND box);
  // A command on `row` of list `list` (0: none), as the controller runs it.
  void RunCommand(Command command, int list, size_t row);
  void ClearList(HWND box);
  void OpenAtLine(HWND box, int index) {
    controller_->OpenAtLine(ListOf(box), size_t(index));
  }
  // All six lists as Copy report puts them on the clipboard.
  std::wstring ReportText() const;
  // The warnings of the files the last checks read, in a window of their
  // own: each names its file and line, can be copied (Ctrl+C) and opened
  // at its line (Enter, double-click); Escape closes it.
  void ShowWarnings() override;
  HWND WarningsBox() const {
    return warnings_ != nullptr ? warnings_->BoxOf(kWarningsList) : nullptr;
  }
  // "More checks…", once opened.
  ListsWindow* MoreChecks() const { return more_checks_.get(); }
  // The buttons' tool tip; each result list has its own.
  HWND ToolTip() const { return tooltip_; }

  HWND Button1 = nullptr, Button2 = nullptr;
  HWND ListBox1 = nullptr, ListBox2 = nullptr, ListBox3 = nullptr;
  HWND ListBox4 = nullptr, ListBox5 = nullptr, ListBox6 = nullptr;
  HWND Label1 = nullptr, Label2 = nullptr, Label3 = nullptr;
  HWND Label4 = nullptr, Label5 = nullptr, Label6 = nullptr;

 private:
  // ---- WindowView
  void ShowLines(int list, const HeldLines& lines, size_t first) override;
  void ClearList(int list) override;
  void ShowStatus(const std::string& text) override;
  void ShowStatusParts(const std::vector<StatusPart>& parts) override;
  void SetButtonToolTip(size_t button, const std::string& text) override;
  void ShowProgress(const std::string& text, int per_mille) override;
  void HideProgress() override;
  void WarningsChanged() override;
  void ShowMoreChecks() override;
  void MoreChecksChanged() override;
  void ShowError(const velkaro::ErrorBox& box) override;
  void ShowMessage(const std::string& text, const std::string& detail) override;
  bool AskAfterError(const velkaro::ErrorBox& box, const std::string& question,
                     const std::string& offer) override;
  void ShowAbout(const std::string& text) override;
  std::optional<int> AskRecordLimit(int current) override;
  bool AskReplace(const std::string& path) override;
  std::optional<std::string> ChooseFolder(const std::string& start) override;
  std::optional<std::string> ChooseSaveFile(const std::string& proposed) override;
  std::optional<std::string> AskEditorCommand(const std::string& current) override;
  void PutOnClipboard(const std::string& text) override;
  bool StartProgram(const std::vector<std::string>& words) override;
  bool OpenWithDesktop(const std::string& path) override;
  std::string WriteFileSafely(const std::string& path,
                              const std::string& bytes) override;
  LocalTime Now() override;
  void StartTimer(WindowTimer timer, int milliseconds) override;
  void StopTimer(WindowTimer timer) override;
  void WatchPaths(const std::string& folder,
                  const std::vector<std::string>& paths) override;
  void WakeFromWorker() override;
  void CloseWindow() override;

  // ---- Drawing and wiring
  // The procedure of the window kept in `kWindow`, which it names at
  // WM_NCCREATE; it finds this object through the window's user data, set
  // from the creation parameter, and hands every message to `kHandle`.
  template <HWND TForm1::*kWindow, LRESULT (TForm1::*kHandle)(UINT, WPARAM, LPARAM)>
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* form = WindowObject<TForm1>(hwnd, message, lparam);
    if (form == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
    if (message == WM_NCCREATE) form->*kWindow = hwnd;
    return (form->*kHandle)(message, wparam, lparam);
  }
  LRESULT HandleForm(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleCanvas(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateControls();
  // DPI (ui/win32/dpi.h): the fonts, and every control's place and size,
  // at scale_; ChangeDpi takes a new DPI and the window's new rectangle.
  void MakeFonts();
  void PlaceControls();
  void ChangeDpi(int dpi, const RECT& suggested);
  // The status line's strip below the canvas, scrolled with it, and
  // Cancel at its end.
  void PlaceStatus();
  // The status text on the lines the status line's width gives it; the
  // strip as high as they need.
  void ShowStatusLines();
  std::vector<std::wstring> LaidOutStatus(int width) const;
  void SetStatusText(const std::vector<std::wstring>& lines);
  int StatusTextWidth(int client_width) const;
  int StripHeight(size_t lines) const;
  void CreateToolTips();
  void ShowBackgroundMenu(LPARAM where);
  int ListOf(HWND box) const;  // 1 to 6, 0 for no list box
  int Box(const std::wstring& text, UINT style);
  // The parts that are not empty, a blank line between them.
  // What `ask` answers to `proposed`, the focus back where it was after.
  std::optional<std::string> Asked(const Ask& ask, const std::string& proposed);
  // After a box or dialog of the window's has closed: the window active
  // again and the focus back on `focus`.
  void RestoreFocus(HWND focus);
  // "More checks…" or the warnings, made the first time.
  void ShowListsWindow(std::unique_ptr<ListsWindow>& window, ListsWindow::Kind kind);

  void UpdateScrollBars();
  void Scroll(int bar, WORD request);
  void PlaceCanvas();
  // Scrolls so that the control shows, as far as the client area allows.
  void ScrollIntoView(HWND control);

  void DropFolder(HDROP drop);

  HINSTANCE instance_;
  std::wstring title_;
  RegistrySettings settings_;
  std::unique_ptr<WindowController> controller_;
  HWND hwnd_ = nullptr;
  HWND canvas_ = nullptr;
  WindowScale scale_;
  HFONT font_ = nullptr;
  HFONT list_font_ = nullptr;
  std::array<HWND, kControls.size()> controls_{};
  std::array<std::unique_ptr<ResultListBox>, 6> lists_;
  SIZE canvas_size_ = {};  // the canvas, grown with the client area
  // The client area at which the canvas is not grown: the start size's,
  // or the one a move to another DPI gave a window at its start size.
  SIZE start_client_ = {};
  HWND last_focus_ = nullptr;
  HWND progress_focus_ = nullptr;  // the focus before Cancel showed
  int scroll_x_ = 0, scroll_y_ = 0;
  SIZE client_ = {};      // the client area but for the scroll bars that show
  int strip_height_ = 0;  // the status line's, as many lines as it shows
  bool updating_scroll_bars_ = false;
  bool closing_ = false;  // the controller has let the window close
  ErrorBox error_box_;
  Launcher launch_;
  ShellOpener shell_open_;
  Ask ask_save_, ask_folder_, ask_editor_, ask_record_limit_;
  SaveCalls save_calls_;
  HWND status_ = nullptr;
  std::wstring status_text_;
  std::wstring shown_status_;  // on its lines, as the strip shows it
  std::vector<StatusPart> status_parts_;
  std::wstring progress_text_;  // while a long check runs
  std::unique_ptr<FolderWatch> watch_;
  HWND cancel_ = nullptr;
  HWND tooltip_ = nullptr;
  std::wstring tip_text_;
  std::array<std::wstring, kButtons.size()> button_tips_;
  std::unique_ptr<ListsWindow> more_checks_, warnings_;
};

// Runs the message loop of `form` until its window is closed; gives the
// code of WM_QUIT.
int RunMessageLoop(TForm1& form);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_MAIN_WINDOW_H_
