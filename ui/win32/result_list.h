// A result list of the Win32 window, the one kind that the main window,
// "More checks…" and the warnings window show: a LISTBOX with LBS_NODATA
// and owner-drawn lines of one height that holds no copies of its lines. It
// draws each visible line of one of the controller's lists, asked for by
// row, in the box's font and colours as a plain list box draws them, and
// knows only how many it shows: adding any number of lines is one
// LB_SETCOUNT, so a list of 100,000 lines fills at once.
//
// Around the lines: a tool tip of its own for the line under the pointer,
// the context menu of the commands its list offers, their keys (KeyTable),
// Enter and a double-click opening the line, Tab into it selecting its
// first line, and Escape closing the owned window it is in. What a command
// does, whether it can run now and what a tool tip says, the controller
// decides (ui/window_controller.h); the list only asks.
//
// The box still answers LB_GETTEXTLEN and LB_GETTEXT with the text it
// draws, and LB_RESETCONTENT empties it, so whatever reads a list box's
// lines in the window's process reads these. The sideways scrolling width
// follows the widest line, each line's width summed by byte from a table of
// the font's character widths rather than measured by the system.
#ifndef VELKARO_UI_WIN32_RESULT_LIST_H_
#define VELKARO_UI_WIN32_RESULT_LIST_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/catalog.h"
#include "ui/win32/dpi.h"
#include "ui/window_behaviour.h"
#include "ui/window_controller.h"

namespace velkaro {

class ResultListBox {
 public:
  // The bytes of line `row`, for every row below the count shown; the
  // bytes stay valid until the next change of the count.
  using LineSource = std::function<std::string_view(size_t row)>;

  // A list box at no place yet, child `id` of `parent`, showing list `list`
  // of `controller`: 1 to 6, a further check's, or kWarningsList, whose
  // lines are UTF-8 text rather than the data's bytes.
  ResultListBox(HWND parent, HINSTANCE instance, int id, WindowController& controller,
             int list);
  ~ResultListBox();
  ResultListBox(const ResultListBox&) = delete;
  ResultListBox& operator=(const ResultListBox&) = delete;

  // The list of `box`, or null for a box that is no result list.
  static ResultListBox* Of(HWND box);
  // Draws a line of the result list the item is of, for the parent's
  // WM_DRAWITEM; false for any other control.
  static bool DrawItem(LPARAM draw_item);

  HWND box() const { return box_; }
  int list() const { return list_; }
  HWND tool_tip() const { return tool_tip_; }

  // Lines of bytes from `source` rather than the controller's list (a
  // test's own lines).
  void TakeLinesFrom(LineSource source) { source_ = std::move(source); }

  // Shows the first `count` lines; the lines from the count shown before
  // are the new ones. When the box takes no more, it shows what it showed
  // before and CheckError(kUnableToInsertLine) is thrown.
  void SetCount(size_t count);
  // Shows the first `count` lines in place of those it showed, as if
  // emptied first (no line selected, scrolled to the top and the left) but
  // without emptying the box, which would hide its scroll bar only to show
  // it again. When the box takes no more, it shows none and
  // CheckError(kUnableToInsertLine) is thrown.
  void Replace(size_t count);
  size_t count() const { return count_; }
  // Shows no line.
  void Clear();

  // Holds the box's drawing, and its scroll bars, until ReleaseDrawing: a
  // box that gets its first lines shows its scroll bar, which under Wine
  // takes 10 to 20 ms a box, so that a window filling six boxes draws them
  // one message at a time.
  void HoldDrawing();
  // Draws the box as it is now, scroll bars and all, when it was held.
  void ReleaseDrawing();
  bool DrawingHeld() const { return drawing_held_; }

  // The font, the line height, the tool tip's width and the sideways width
  // at `scale`.
  void SetFont(HFONT font, const WindowScale& scale);
  // The selected row, or WindowController::kNoRow.
  size_t Selected() const;
  // The text the box draws for line `row`: its bytes as ShownLine
  // (ui/window_behaviour.h) shows them, or the warning's text.
  std::wstring ShownText(size_t row) const;
  // The tool tip of `row`; empty past the lines.
  std::wstring ToolTip(size_t row) const;
  // The context menu at `where` as WM_CONTEXTMENU gives it (-1: from the
  // keyboard, at the selected line); runs the command chosen.
  void ShowMenu(LPARAM where);

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);
  void Draw(const DRAWITEMSTRUCT& item) const;
  // The width of `line` in the box's font, from the table of widths.
  int WidthOf(const std::wstring& line);
  // The width of line `row`, for lines of bytes summed from the table of
  // widths by byte without making its text.
  int RowWidth(size_t row);
  int WidestFrom(size_t row);
  void WidenTo(int width);
  // Escape closes an owned window the list is in; the main window's
  // Escape is the window's key (Cancel).
  HWND OwnedWindow() const;

  HWND box_ = nullptr;
  WindowController& controller_;
  int list_;
  LineSource source_;
  size_t count_ = 0;
  HWND tool_tip_ = nullptr;
  int tip_row_ = -1;  // the line the tool tip is about
  std::wstring tip_text_;
  std::vector<int> char_widths_;  // by UTF-16 unit; -1 until asked
  HFONT widths_font_ = nullptr;   // the font char_widths_ is of
  std::vector<int> byte_widths_;  // of each byte's shown character; empty until asked
  int widest_ = 0;
  bool drawing_held_ = false;
};

// The text a result list shows for a line's bytes, through the
// wide-character API whatever the system's code page: up to the first byte
// 0, each byte decoded as Windows-1251, control bytes as their visible
// marks (ShownLine, ui/window_behaviour.h), so no byte of the data breaks a
// line; a line of more than kListLineMost characters cut there
// (ListBoxLine), its length said in the language of `texts`.
std::wstring LineText(std::string_view bytes, const Catalog& texts = Catalog());

// The command whose keys (KeyTable, ui/window_behaviour.h) are the virtual
// key `key` with Ctrl and Shift as given, among those of `scope`; nothing
// for keys no command has.
std::optional<Command> CommandForKey(KeyScope scope, WPARAM key, bool ctrl, bool shift);

// A command's menu text with its access key, then a tab and its keys, in
// the language of `texts`.
std::wstring MenuText(const CommandSpec& spec, const Catalog& texts = Catalog());

// The context menu of list `list` (0: the window's background): the
// commands the list offers (ListOffers), each greyed out where it cannot
// run on `row` and ticked where it is on, and in the main window's menus
// the "Language" menu (ui/language_menu.h), its choice marked. The caller
// destroys it.
HMENU CommandMenu(WindowController& controller, int list, size_t row);
// Does what the item `id` of that menu is: runs the command, or keeps the
// language chosen; nothing for 0.
void RunMenuItem(WindowController& controller, int list, size_t row, UINT id);
// Shows that menu at `point` (screen coordinates) and does what is chosen.
void ShowCommandMenu(HWND owner, WindowController& controller, int list, size_t row,
                     POINT point);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_RESULT_LIST_H_
