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
// boxes, appending, with the wait cursor up meanwhile. An error that ends a check is shown in an error box
// captioned by the application's title; the window then goes on as before.
// A test replaces the box (SetErrorBox) to see what it would show.
//
// The message loop hands every message to PreTranslateMessage first: Tab and
// Shift+Tab move the focus in the table's tab order (scrolling the control
// into view), Enter or Space clicks
// the focused button, Ctrl+C copies the selected line of a list box.
#ifndef VELKARO_UI_WIN32_MAIN_WINDOW_H_
#define VELKARO_UI_WIN32_MAIN_WINDOW_H_

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "checks/env.h"
#include "ui/win32/save_file.h"
#include "ui/window_layout.h"

namespace velkaro {

class TForm1 {
 public:
  // Shows an error as MessageBoxW does, which it is but in tests: the box's
  // owner, its text, its caption and its style.
  using ErrorBox =
      std::function<int(HWND owner, const wchar_t* text,
                        const wchar_t* caption, UINT style)>;

  // `title`, the application's title, captions the error box.
  TForm1(HINSTANCE instance, std::wstring title);
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The control of this name in the table ("Button1", "Label3").
  HWND Control(std::string_view name) const;

  // Shows the window with the focus on Button1.
  void Show(int show_command);

  // The folder that holds Script and client; empty for the current
  // directory. A folder dropped onto the window is set the same way.
  void SetFolder(const std::wstring& folder);
  // The folder as a full path.
  std::wstring FolderPath() const;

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
  void RunShowingErrors(void (TForm1::*handler)());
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
  HFONT font_ = nullptr;
  HFONT list_font_ = nullptr;
  std::array<HWND, kControls.size()> controls_{};
  HWND last_focus_ = nullptr;
  int scroll_x_ = 0, scroll_y_ = 0;
  bool updating_scroll_bars_ = false;
  std::wstring folder_;
  std::unique_ptr<Env> folder_env_;
  ErrorBox error_box_;
};

// Runs the message loop of `form` until its window is closed; gives the
// code of WM_QUIT.
int RunMessageLoop(TForm1& form);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_MAIN_WINDOW_H_
