// A result list of the Win32 window, the one kind both the main window and
// "More checks…" show: an owner-data list box (ui/win32/owner_data_list.h)
// that draws one of the controller's lists, with a tool tip of its own for
// the line under the pointer, the context menu of the commands for lists,
// the keys of those commands (kCommands), Enter and a double-click opening
// the line, and Tab into it selecting its first line. What a command does,
// whether it can run now and what a tool tip says, the window decides
// through ListActions; the list only asks.
#ifndef VELKARO_UI_WIN32_RESULT_LIST_H_
#define VELKARO_UI_WIN32_RESULT_LIST_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/catalog.h"
#include "ui/win32/dpi.h"
#include "ui/win32/owner_data_list.h"
#include "ui/window_behaviour.h"

namespace velkaro {

// What a result list asks of its window. A row is size_t(-1) for no line.
struct ListActions {
  std::function<std::string_view(int list, size_t row)> line;
  std::function<bool(Command, int list, size_t row)> can_run;
  std::function<void(Command, int list, size_t row)> run;
  // Whether an on/off command is on, for its check mark.
  std::function<bool(Command)> checked;
  std::function<std::wstring(int list, size_t row)> tool_tip;
  // Escape in the list; nothing when empty.
  std::function<void()> escape;
  // The commands its menu offers of those for lists; all when empty.
  std::function<bool(Command)> offers;
  bool utf8 = false;  // lines of UTF-8 text rather than of the data's bytes
  // The language of its menu; English when empty.
  std::function<const Catalog&()> texts;
};

class ResultListBox {
 public:
  // A list box at no place yet, child `id` of `parent`, showing list
  // `list`; its context menu offers the commands of `menu_place`.
  ResultListBox(HWND parent, HINSTANCE instance, int id, int list,
             unsigned menu_place, const ListActions& actions);
  ~ResultListBox();
  ResultListBox(const ResultListBox&) = delete;
  ResultListBox& operator=(const ResultListBox&) = delete;

  HWND box() const { return box_; }
  int list() const { return list_; }
  OwnerDataList& lines() { return *lines_; }
  const OwnerDataList& lines() const { return *lines_; }
  HWND tool_tip() const { return tool_tip_; }

  // The font, the line height and the tool tip's width at `scale`.
  void SetFont(HFONT font, const WindowScale& scale);
  // The selected row, or size_t(-1).
  size_t Selected() const;
  // The context menu at `where` as WM_CONTEXTMENU gives it (-1: from the
  // keyboard, at the selected line); runs the command chosen.
  void ShowMenu(LPARAM where);
  // The tool tip of `row`; empty past the lines.
  std::wstring ToolTip(size_t row) const;

  // Draws a line of the result list the item is of, for the parent's
  // WM_DRAWITEM; false for any other control.
  static bool DrawItem(LPARAM draw_item);

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam);

  HWND box_ = nullptr;
  int list_;
  unsigned menu_place_;
  const ListActions& actions_;
  std::unique_ptr<OwnerDataList> lines_;
  HWND tool_tip_ = nullptr;
  int tip_row_ = -1;  // the line the tool tip is about
  std::wstring tip_text_;
};

// The command whose keys (KeyTable, ui/window_behaviour.h) are the virtual
// key `key` with Ctrl and Shift as given, among those of `scope`; nothing
// for keys no command has.
std::optional<Command> CommandForKey(KeyScope scope, WPARAM key, bool ctrl, bool shift);

// A command's menu text with its access key, then a tab and its keys, in
// the language of `texts`.
std::wstring MenuText(const CommandSpec& spec, const Catalog& texts = Catalog());

// Shows the menu of the commands for `place` at `point` (screen
// coordinates), those `offers` names where it is given, each greyed out
// where `enabled` says it cannot run and ticked where `checked` says it is
// on; the command chosen, or nothing.
std::optional<Command> TrackCommandMenu(HWND owner, unsigned place, POINT point,
                                        const std::function<bool(Command)>& enabled,
                                        const std::function<bool(Command)>& checked,
                                        const std::function<bool(Command)>& offers = {},
                                        const Catalog& texts = Catalog());

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_RESULT_LIST_H_
