// "More checks…" in the Win32 window: a window of its own, owned by the
// main window, with each further check's three lists in list boxes under
// their captions, one check below the other, scrolled together. It draws
// what the controller says (WindowController::MoreCheckSections and the
// lines of those lists) and hands every line command back to it: the
// context menu, Enter (open at the line), double-click, Ctrl+C and
// Ctrl+Shift+C, and a tool tip with the line's records and warnings.
// Escape and closing hide it, for the next time.
#ifndef VELKARO_UI_WIN32_MORE_CHECKS_WINDOW_H_
#define VELKARO_UI_WIN32_MORE_CHECKS_WINDOW_H_

#include <windows.h>

#include <string>
#include <vector>

#include "ui/window_controller.h"

namespace velkaro {

class MoreChecksWindow {
 public:
  // `font` is the owner's list font, which it may make anew (another
  // DPI); each fill takes it as it is then.
  MoreChecksWindow(WindowController& controller, HINSTANCE instance,
                   HWND owner, const HFONT& font);
  ~MoreChecksWindow();
  MoreChecksWindow(const MoreChecksWindow&) = delete;
  MoreChecksWindow& operator=(const MoreChecksWindow&) = delete;

  // Shows it, filled anew, with the focus on its first list.
  void Show();
  // Draws the lists anew from the controller.
  void Refill();

  HWND hwnd() const { return hwnd_; }
  // The list box of list `list` (7 on), or null.
  HWND BoxOf(int list) const;
  // The static control above list `list`, or null.
  HWND CaptionOf(int list) const;
  // The headings, one a check.
  std::vector<HWND> Headings() const;
  // The list commands on the box's selected line.
  void RunCommand(Command command, HWND box);
  std::wstring LineToolTip(HWND box, int index) const;

 private:
  struct Row {
    HWND control = nullptr;
    int list = 0;        // a list box's or its caption's list; 0: a heading
    bool box = false;
    int top = 0, height = 0;
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam,
                               LPARAM lparam);
  static LRESULT CALLBACK BoxProc(HWND box, UINT message, WPARAM wparam,
                                  LPARAM lparam, UINT_PTR, DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Layout();
  void Scroll(int code);
  void ShowMenu(HWND box, LPARAM where);
  int ListOf(HWND box) const;
  size_t Selected(HWND box) const;

  WindowController& controller_;
  HINSTANCE instance_;
  HWND owner_;
  const HFONT* font_;
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  std::vector<Row> rows_;
  int scroll_ = 0;         // pixels scrolled down
  int content_height_ = 0;
  std::wstring tip_text_;
  HWND tip_box_ = nullptr;
  int tip_index_ = -1;
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_MORE_CHECKS_WINDOW_H_
