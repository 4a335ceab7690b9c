// A window of result lists of its own beside the Win32 main window, owned
// by it (above it, minimized and closed with it), with Velkaro's icon,
// laid out at the owner's DPI: "More checks…", each further check's three
// lists under their captions, one check below the other, scrolled
// together; or the warnings window, the warnings list filling it. Its
// lists are the main window's kind (ui/win32/result_list.h), with the
// commands, keys and tool tips the controller gives their lists. It draws
// what the controller says (WindowController::MoreCheckSections, the
// lines of those lists, the warnings list) and is drawn anew on Refill.
// Escape and closing hide it, for the next time.
#ifndef VELKARO_UI_WIN32_LISTS_WINDOW_H_
#define VELKARO_UI_WIN32_LISTS_WINDOW_H_

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/win32/dpi.h"
#include "ui/win32/result_list.h"
#include "ui/window_controller.h"

namespace velkaro {

class ListsWindow {
 public:
  enum class Kind { kMoreChecks, kWarnings };

  // `font` is the owner's list font, which it may make anew (another
  // DPI); each fill takes it as it is then.
  ListsWindow(Kind kind, WindowController& controller, HINSTANCE instance, HWND owner,
              const HFONT& font);
  ~ListsWindow();
  ListsWindow(const ListsWindow&) = delete;
  ListsWindow& operator=(const ListsWindow&) = delete;

  // Shows it, filled anew, with the focus on its first list.
  void Show();
  // Draws the lists anew from the controller, at the owner's DPI.
  void Refill();

  HWND hwnd() const { return hwnd_; }
  // The list box of list `list` (7 on, or kWarningsList), or null.
  HWND BoxOf(int list) const;
  // The static control above list `list`, or null.
  HWND CaptionOf(int list) const;
  // The headings, one a further check.
  std::vector<HWND> Headings() const;

 private:
  struct Row {
    HWND control = nullptr;  // a heading or a caption; null for a list
    std::unique_ptr<ResultListBox> box;
    int list = 0;  // a list box's or its caption's list; 0: a heading
    int top = 0, height = 0;  // at 96 dpi
    HWND window() const { return box != nullptr ? box->box() : control; }
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  // The rows of the lists the controller has now, made anew where those
  // lists changed.
  void MakeRows();
  void Layout();
  void Scroll(int code);

  Kind kind_;
  WindowController& controller_;
  HINSTANCE instance_;
  HWND owner_;
  const HFONT* font_;
  WindowScale scale_;
  HWND hwnd_ = nullptr;
  std::vector<Row> rows_;
  std::vector<int> shown_lists_;  // the lists the rows were made for
  int scroll_ = 0;          // pixels scrolled down
  int content_height_ = 0;  // at 96 dpi; 0: the one list fills the window
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_LISTS_WINDOW_H_
