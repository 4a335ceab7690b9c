// The Windows window: Form1, of the window class TForm1, with its fourteen
// controls made from the one table of places and captions
// (ui/window_layout.h) as real STATIC, BUTTON and LISTBOX controls.
//
// The window is an ordinary top-level window: it has its own task bar
// button and takes part in minimize, restore and Alt+Tab. The boxes and
// dialogs it shows are owned by it, and when one closes the window is
// active again with the focus on the control that had it.
//
// The controls sit on a canvas of 897 x 553 pixels, a child of the window.
// Resizing never moves a control; a client area smaller than the canvas
// shows window scroll bars, and scrolling moves the canvas, so all controls
// move together.
//
// Button1Click and Button2Click each run a whole check into their three list
// boxes, appending, with the wait cursor up meanwhile. The check runs on a
// worker thread with the window's tables while the window goes on handling
// its messages (it repaints; one check at a time); past half a second the
// status line shows how much has been read and a Cancel button (or Esc)
// stops it, leaving the lists as they were. The click returns when the
// check has ended. An error that ends a check is shown in an error box
// captioned by the application's title; the window then goes on as before.
// A test replaces the box (SetErrorBox) to see what it would show.
//
// Around the fourteen controls the window does what ui/window_behaviour.h
// describes: a status line below them (the folder, each check's time and
// counts), Check all (F5) that empties the six lists and runs both checks,
// the lists emptied when the data folder changes, "Check again when files
// change", sideways scrolling for long lines, Open at the line
// (double-click or Enter), Copy report, and settings kept in the registry
// (ui/win32/settings.h).
//
// The message loop hands every message to PreTranslateMessage first: Tab and
// Shift+Tab move the focus in the table's tab order (scrolling the control
// into view), Enter or Space clicks the focused button, Enter on a list
// opens its line, Ctrl+C copies the selected line of a list box, F5 checks
// all.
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

#include "checks/check_tables.h"
#include "checks/check_progress.h"
#include "checks/check_tables.h"
#include "checks/env.h"
#include "checks/warnings.h"
#include "ui/win32/dpi.h"
#include "ui/win32/folder_watch.h"
#include "ui/win32/list_box_lines.h"
#include "ui/win32/owner_data_list.h"
#include "ui/win32/save_file.h"
#include "ui/win32/settings.h"
#include "ui/window_behaviour.h"
#include "ui/window_layout.h"

namespace velkaro {

class TForm1 {
 public:
  // Shows an error as MessageBoxW does, which it is but in tests: the box's
  // owner, its text, its caption and its style.
  using ErrorBox =
      std::function<int(HWND owner, const wchar_t* text,
                        const wchar_t* caption, UINT style)>;

  // Starts a program for Open at the line: the program and its whole
  // command line; true when it started.
  using Launcher = std::function<bool(const std::wstring& program,
                                      const std::wstring& command_line)>;
  // Opens a file with the desktop's default program; true when it did.
  using ShellOpener = std::function<bool(const std::wstring& path)>;

  // `title`, the application's title, captions the error box. Settings
  // are read from `settings`.
  TForm1(HINSTANCE instance, std::wstring title, Settings settings = Settings());
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The control of this name in the table ("Button1", "Label3").
  HWND Control(std::string_view name) const;

  // Shows the window with the focus on Button1.
  void Show(int show_command);

  // The folder that holds Script and client; empty for none, where the
  // buttons say that none is chosen. A folder dropped onto the window is
  // set the same way. Another folder than before empties the six lists.
  void SetFolder(const std::wstring& folder);
  // The folder as a full path; empty for none.
  std::wstring FolderPath() const;

  // At most this many records in a table (--max-records).
  void SetMaxRecords(int max_records);
  // The files the checks read; SetFolder makes one for its folder, a test
  // gives its own.
  void SetEnv(std::unique_ptr<Env> env) { folder_env_ = std::move(env); }
  // Stops the check that runs, if one does: the lists stay as they were.
  void CancelCheck();
  // The button shown while a long check runs.
  HWND CancelButton() const { return cancel_; }

  // Empties the six lists and runs both checks.
  void CheckAll();
  // The status line's text, and the control that shows it.
  std::wstring StatusText() const;
  HWND Status() const { return status_; }

  // "Check again when files change", remembered in the settings.
  void SetWatchFiles(bool on);
  bool WatchesFiles() const { return watch_ != nullptr; }
  // The command that opens a file at a line (%f, %l), remembered.
  void SetEditorCommand(const std::wstring& command);

  void SetLauncher(Launcher launch) { launch_ = std::move(launch); }
  void SetShellOpener(ShellOpener open) { shell_open_ = std::move(open); }

  void SetErrorBox(ErrorBox box) { error_box_ = std::move(box); }

  // True when the message was handled and must not be dispatched.
  bool PreTranslateMessage(MSG* msg);

  void Button1Click();
  void Button2Click();

  // The lists' context menu commands.
  void CopyLine(HWND box);
  void CopyAllLines(HWND box);
  // Writes the box's lines as UTF-8 after a byte order mark, each ended by
  // CR LF (ui/win32/save_file.h); false on failure, with the error box's
  // text in `error`.
  bool SaveLines(HWND box, const std::wstring& path,
                 std::wstring* error = nullptr,
                 const SaveCalls& calls = SaveCalls());
  void ClearList(HWND box);
  // Opens the file of the box's line `index` at its line.
  void OpenAtLine(HWND box, int index);
  // All six lists as Copy report puts them on the clipboard.
  std::wstring ReportText() const;
  void CopyReport();
  // The warnings of the files the last checks read, in a window of their
  // own: each names its file and line, can be copied (Ctrl+C) and opened
  // at its line (Enter, double-click).
  void ShowWarnings();
  HWND WarningsBox() const { return warnings_box_; }
  void OpenWarning(int index);
  // A line's tool tip: the whole line, where it comes from, and its
  // record's warnings.
  std::wstring LineToolTip(HWND box, int index) const;
  HWND ToolTip() const { return tooltip_; }
  // The record of a box's line, or null.
  const LineRecord* RecordOf(HWND box, int index) const;

  HWND Button1 = nullptr, Button2 = nullptr;
  HWND ListBox1 = nullptr, ListBox2 = nullptr, ListBox3 = nullptr;
  HWND ListBox4 = nullptr, ListBox5 = nullptr, ListBox6 = nullptr;
  HWND Label1 = nullptr, Label2 = nullptr, Label3 = nullptr;
  HWND Label4 = nullptr, Label5 = nullptr, Label6 = nullptr;

 private:
  static LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
  static LRESULT CALLBACK CanvasProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT HandleForm(UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleCanvas(UINT message, WPARAM wparam, LPARAM lparam);

  void CreateControls();
  // DPI (ui/win32/dpi.h): the fonts, and every control's place and size,
  // at scale_; ChangeDpi takes a new DPI and the window's new rectangle.
  void MakeFonts();
  void PlaceControls();
  void ChangeDpi(int dpi, const RECT& suggested);
  void RunShowingErrors(CheckKind check);
  // Runs the check on a worker thread, handling messages until it ends.
  void RunInWorker(CheckKind check);
  void ShowStatus();
  void PlaceStatus(int width, int height);
  void RunCommand(Command command, HWND box);
  void CreateToolTips();
  static LRESULT CALLBACK BoxProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void OpenFileAt(const std::string& file, int64_t line);
  static LRESULT CALLBACK WarningsProc(HWND, UINT, WPARAM, LPARAM);
  std::vector<const Warning*> AllWarnings() const;
  static std::wstring WarningLine(const Warning& warning);
  void FillWarnings();
  void ShowBackgroundMenu(LPARAM where);
  void AppendCommands(HMENU menu, unsigned place, HWND box);
  // Shows the menu of the commands for `place` at `point` (screen
  // coordinates) and runs the one chosen, on `box` if it is a list's menu.
  void TrackCommandMenu(unsigned place, HWND box, POINT point);
  int ListOf(HWND box) const;  // 1 to 6, 0 for no list box
  void ShowError(const std::wstring& text);
  // After a box or dialog of the window's has closed: the window active
  // again and the focus back on `focus`.
  void RestoreFocus(HWND focus);
  Env& DataEnv();

  void UpdateScrollBars();
  void Scroll(int bar, WORD request);
  void PlaceCanvas();
  // Scrolls so that the control shows, as far as the client area allows.
  void ScrollIntoView(HWND control);

  void ShowListMenu(HWND box, LPARAM where);
  void SaveLinesAs(HWND box);
  void DropFolder(HDROP drop);
  bool IsListBox(HWND window) const;

  HINSTANCE instance_;
  std::wstring title_;
  HWND hwnd_ = nullptr;
  HWND canvas_ = nullptr;
  WindowScale scale_;
  HFONT font_ = nullptr;
  HFONT list_font_ = nullptr;
  std::array<HWND, kControls.size()> controls_{};
  std::array<std::unique_ptr<OwnerDataList>, 6> owner_data_lists_;
  HWND last_focus_ = nullptr;
  int scroll_x_ = 0, scroll_y_ = 0;
  bool updating_scroll_bars_ = false;
  std::wstring folder_;
  std::unique_ptr<Env> folder_env_;
  ErrorBox error_box_;
  HWND status_ = nullptr;
  std::optional<CheckOutcome> items_, npcs_;
  std::array<std::vector<LineRecord>, 6> records_;
  Settings settings_;
  std::unique_ptr<FolderWatch> watch_;
  bool auto_check_ = false;  // a check run by the watch: errors go to the status
  Launcher launch_;
  ShellOpener shell_open_;
  std::unique_ptr<CheckTables> tables_ = std::make_unique<CheckTables>();
  class WorkerProgress;
  WorkerProgress* progress_ = nullptr;  // while a check runs
  HWND cancel_ = nullptr;
  std::vector<Warning> item_warnings_, npc_warnings_;
  HWND warnings_window_ = nullptr, warnings_box_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND tip_box_ = nullptr;  // the line the tool tip is about
  int tip_index_ = -1;
  std::wstring tip_text_;
  int quit_code_ = -1;  // a WM_QUIT taken while a check ran
};

// Runs the message loop of `form` until its window is closed; gives the
// code of WM_QUIT.
int RunMessageLoop(TForm1& form);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_MAIN_WINDOW_H_
