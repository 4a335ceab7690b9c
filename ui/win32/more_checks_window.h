// "More checks…" in the Win32 window: a window of its own, owned by the
// main window, with each further check's three lists under their captions,
// one check below the other, scrolled together, at the owner's DPI. Its
// lists are the main window's kind (ui/win32/result_list.h). It draws
// what the controller says (WindowController::MoreCheckSections and the
// lines of those lists) and hands every line command back to it: the
// context menu, Enter (open at the line), double-click, Ctrl+C and
// Ctrl+Shift+C, and a tool tip with the line's records and warnings.
// Escape and closing hide it, for the next time.
#ifndef VELKARO_UI_WIN32_MORE_CHECKS_WINDOW_H_
#define VELKARO_UI_WIN32_MORE_CHECKS_WINDOW_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/win32/dpi.h"
#include "ui/win32/result_list.h"
#include "ui/window_controller.h"

namespace velkaro {

class MoreChecksWindow {
 public:
  // `font` is the owner's list font, which it may make anew (another
  // DPI); each fill takes it as it is then. The lists do what `actions`
  // say, as the main window's do.
  MoreChecksWindow(WindowController& controller, HINSTANCE instance,
                   HWND owner, const HFONT& font, const ListActions& actions);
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
  // The list `box` shows, or 0.
  int ListOf(HWND box) const;
  // The static control above list `list`, or null.
  HWND CaptionOf(int list) const;
  // The headings, one a check.
  std::vector<HWND> Headings() const;
  // The list commands on the box's selected line.
  void RunCommand(Command command, HWND box);
  std::wstring LineToolTip(HWND box, int index) const;

 private:
  struct Row {
    HWND control = nullptr;  // a heading or a caption; null for a list
    std::unique_ptr<ResultListBox> box;
    int list = 0;  // a list box's or its caption's list; 0: a heading
    int top = 0, height = 0;  // at 96 dpi
    HWND window() const { return box != nullptr ? box->box() : control; }
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam,
                               LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Layout();
  void Scroll(int code);
  const ResultListBox* ListNamed(HWND box) const;

  WindowController& controller_;
  HINSTANCE instance_;
  HWND owner_;
  const HFONT* font_;
  ListActions actions_;
  WindowScale scale_;
  HWND hwnd_ = nullptr;
  std::vector<Row> rows_;
  std::vector<int> shown_lists_;  // the lists the rows were made for
  int scroll_ = 0;         // pixels scrolled down
  int content_height_ = 0; // at 96 dpi
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_MORE_CHECKS_WINDOW_H_
