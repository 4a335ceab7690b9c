/*
 * Backs the Win32 result list: a subclassed owner-data LISTBOX that draws each visible line from a
 * LineSource or the controller on demand and keeps only a count, plus the key table lookup and the
 * command context menu shared with the window. Construction creates the box, stores `this` both as
 * a window property (found by Of and DrawItem) and as the subclass data (used by Proc, which hands
 * each message to Handle). SetCount, Replace and SetFont keep the horizontal extent in step with
 * the widest line, measured through two lazily filled width tables that SetFont empties. Handle
 * answers text queries, keys, focus, clicks and tool tip requests, asking the controller whether
 * and what to run.
 */
#include "ui/win32/result_list.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <cwchar>
#include <utility>

#include "checks/errors.h"
#include "checks/windows_text.h"
#include "ui/language_menu.h"
#include "ui/win32/window_class.h"

namespace velkaro {
namespace {

// The window property under which the box keeps its ResultListBox; Of reads it, and Proc removes
// it on WM_NCDESTROY so a dead box no longer maps to the object.
constexpr wchar_t kProperty[] = L"VelkaroResultList";
// Together with Proc, identifies this subclass to SetWindowSubclass and RemoveWindowSubclass.
constexpr UINT_PTR kSubclassId = 0x0D17;
constexpr size_t kNoRow = WindowController::kNoRow;
// The few pixels a list box leaves before a line's text, and the margin
// added to the widest line so that its end can be scrolled into view.
constexpr int kTextLeft = 1;
// Also the starting value of every sum in WidthOf and RowWidth, so an empty line measures 4.
constexpr int kWidthMargin = 4;
// The menu's item ids: an entry's place in MenuEntries from kFirstItem,
// but a language's place among the languages from kFirstLanguageItem, the
// same in every menu (0 is no choice).
constexpr UINT kFirstItem = 1;
// CommandMenu numbers languages 1000, 1001 and so on in the order they come, and RunMenuItem maps
// an id of 1000 or more back by counting from the first language entry.
constexpr UINT kFirstLanguageItem = 1000;

// The virtual key of a key of the key table (KeyTable).
WPARAM VirtualKey(std::string_view key) {
  // Gives 0 for any other name of more than one character.
  if (key == "Return" || key == "Enter") return VK_RETURN;
  if (key == "Esc") return VK_ESCAPE;
  // A name such as "F5" becomes VK_F1 + 4; the digits after the F are read as a decimal number.
  if (key.size() >= 2 && key[0] == 'F') return VK_F1 + WPARAM(std::stoi(std::string(key.substr(1))) - 1);
  // A single character is upper-cased, since the virtual keys of letters and digits are their
  // upper-case character codes.
  return key.size() == 1 ? WPARAM(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
}

// LB_SETCOUNT answers one of these two when it cannot hold the count; SetCount and Replace treat
// either as the box taking no more.
bool LineFailed(LRESULT result) { return result == LB_ERR || result == LB_ERRSPACE; }

}  // namespace

std::wstring LineText(std::string_view bytes, const Catalog& texts) {
  // The cut and the note of length come from ListBoxLine; the UTF-16 units are copied one by one,
  // as wchar_t is 16 bits on Windows.
  const std::u16string text = ListBoxLine(texts, bytes);
  return std::wstring(text.begin(), text.end());
}

std::optional<Command> CommandForKey(KeyScope scope, WPARAM key, bool ctrl, bool shift) {
  // Built once on the first call and kept for the life of the process.
  static const std::vector<KeyBinding> table = KeyTable();
  // The first binding that matches scope, key and both modifiers wins; a key that no binding has
  // gives nothing.
  for (const KeyBinding& binding : table) {
    if (binding.scope == scope && VirtualKey(binding.key) == key && binding.ctrl == ctrl &&
        binding.shift == shift) {
      return binding.command;
    }
  }
  return std::nullopt;
}

std::wstring MenuText(const CommandSpec& spec, const Catalog& texts) {
  std::wstring text = Widen(texts.Tr(spec.menu_text));
  // Win32 menus right-align the text after a tab, so the keys stand in a column of their own.
  if (!spec.keys.empty()) text += L"\t" + Widen(spec.keys);
  return text;
}

// RunMenuItem calls MenuEntries again to decode the chosen id, so the entries must come out the
// same between building the menu and running its item.
HMENU CommandMenu(WindowController& controller, int list, size_t row) {
  const std::vector<MenuEntry> entries = MenuEntries(controller, list, row);
  HMENU menu = CreatePopupMenu();
  HMENU language_menu = nullptr;
  UINT language = kFirstLanguageItem;
  // Ordinary items take kFirstItem + i, their place in `entries` counting separators and language
  // entries too; with [Open, separator, Copy, language A, language B], Open is 1, Copy 3, A 1000
  // and B 1001.
  for (size_t i = 0; i < entries.size(); ++i) {
    const MenuEntry& entry = entries[i];
    if (entry.separator) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    // The Language submenu is made at the first language entry and placed where that entry stands;
    // every later language entry goes into it.
    if (entry.language && language_menu == nullptr) {
      language_menu = CreatePopupMenu();
      AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(language_menu),
                  Widen(LanguageMenuTitle(controller.Texts())).c_str());
    }
    HMENU into = entry.language ? language_menu : menu;
    const std::wstring text = Widen(entry.text) + (entry.keys.empty() ? L"" : L"\t" + Widen(entry.keys));
    // A language that is checked takes no check mark here; the radio mark below shows it instead.
    AppendMenuW(into, MF_STRING | (entry.enabled ? MF_ENABLED : MF_GRAYED) |
                          (entry.checked && !entry.language ? MF_CHECKED : 0),
                entry.language ? language++ : kFirstItem + UINT(i), text.c_str());
    // The item just appended is the last one in the submenu, so its position is the count less
    // one; a range of one item marks it alone.
    if (entry.checked && entry.language) {
      const UINT at = UINT(GetMenuItemCount(into) - 1);
      CheckMenuRadioItem(into, at, at, at, MF_BYPOSITION);
    }
  }
  return menu;
}

void RunMenuItem(WindowController& controller, int list, size_t row, UINT id) {
  const std::vector<MenuEntry> entries = MenuEntries(controller, list, row);
  const auto first_language = std::find_if(entries.begin(), entries.end(),
                                           [](const MenuEntry& entry) { return entry.language; });
  // With the menu above, id 1001 gives the first language's place 3 plus 1, which is B at 4, and
  // id 3 gives 2, which is Copy.
  const size_t at = id >= kFirstLanguageItem
                        ? size_t(first_language - entries.begin()) + (id - kFirstLanguageItem)
                        : id - kFirstItem;
  // TrackPopupMenu returns 0 when nothing is chosen; the first test keeps that from wrapping `id -
  // kFirstItem` round to a huge index.
  if (id >= kFirstItem && at < entries.size()) RunMenuEntry(controller, entries[at], list, row);
}

void ShowCommandMenu(HWND owner, WindowController& controller, int list, size_t row,
                     POINT point) {
  HMENU menu = CommandMenu(controller, list, row);
  // TPM_RETURNCMD makes the call return the chosen id rather than post WM_COMMAND to the owner.
  const UINT id = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, owner, nullptr));
  DestroyMenu(menu);  // and the Language menu in it
  RunMenuItem(controller, list, row, id);
}

// ---- The list box -------------------------------------------------------

ResultListBox::ResultListBox(HWND parent, HINSTANCE instance, int id,
                       WindowController& controller, int list)
    : controller_(controller), list_(list) {
  // LBS_NODATA works only with LBS_OWNERDRAWFIXED, so the box stores no strings and every line is
  // drawn through WM_DRAWITEM sent to the parent.
  box_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
          LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | LBS_NODATA | LBS_OWNERDRAWFIXED,
      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
      nullptr);
  // The source captures `this`, so it must not outlive the object; TakeLinesFrom may put another
  // in its place.
  source_ = [this](size_t row) { return controller_.LineBytes(list_, row); };
  // Several lines: the whole line, its records, its warnings; the box is
  // asked for them.
  tool_tip_ = MakeToolTip(instance, GetAncestor(parent, GA_ROOT), box_, {box_});
  // The property is set before the subclass so that anything reaching Of from a subclassed message
  // finds the object.
  SetPropW(box_, kProperty, this);
  SetWindowSubclass(box_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ResultListBox::~ResultListBox() {
  // The parent may already have destroyed the box; Proc then removed the subclass and property on
  // WM_NCDESTROY, and IsWindow fails.
  if (IsWindow(box_)) {
    RemoveWindowSubclass(box_, Proc, kSubclassId);
    RemovePropW(box_, kProperty);
    DestroyWindow(box_);
  }
  if (IsWindow(tool_tip_)) DestroyWindow(tool_tip_);
}

ResultListBox* ResultListBox::Of(HWND box) {
  return static_cast<ResultListBox*>(GetPropW(box, kProperty));
}

bool ResultListBox::DrawItem(LPARAM draw_item) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(draw_item);
  // Of gives null for any control without the property, so the parent can pass every WM_DRAWITEM
  // here and draw the others itself.
  const ResultListBox* list = Of(item->hwndItem);
  if (list == nullptr) return false;
  list->Draw(*item);
  return true;
}

void ResultListBox::SetCount(size_t count) {
  // An equal count changes nothing and measures nothing.
  if (count == count_) return;
  // Only a growing list that had lines keeps its measured width: from 10 lines to 25 only rows 10
  // to 24 are measured, while from 25 down to 10, or from 0 up, `before` is 0 and every row is
  // measured again.
  const size_t before = count < count_ ? 0 : count_;
  const size_t shown = count_;
  if (LineFailed(SendMessageW(box_, LB_SETCOUNT, count, 0))) {
    // The box is put back to the count it showed, and count_ is left unchanged, so box and object
    // agree when the error is thrown.
    SendMessageW(box_, LB_SETCOUNT, count_, 0);
    throw CheckError(kUnableToInsertLine);
  }
  count_ = count;
  // From no lines, or down to fewer: the width anew, in the font the table
  // of widths was made for (SetFont comes after a change of font).
  if (before == 0) {
    widest_ = 0;
    // A box that had no lines has no extent to drop, so the message is spared.
    if (shown > 0) SendMessageW(box_, LB_SETHORIZONTALEXTENT, 0, 0);
  }
  WidenTo(WidestFrom(before));
}

void ResultListBox::Replace(size_t count) {
  // From or to no lines the emptied box is the result wanted anyway; Clear resets count_ and
  // widest_ through Handle's LB_RESETCONTENT, and SetCount then sets the new count from 0.
  if (count_ == 0 || count == 0) {
    Clear();
    SetCount(count);
    return;
  }
  SendMessageW(box_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageW(box_, LB_SETTOPINDEX, 0, 0);
  // Scrolls sideways back to the left as an emptied box would be.
  SendMessageW(box_, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
  if (count != count_) {
    if (LineFailed(SendMessageW(box_, LB_SETCOUNT, count, 0))) {
      // Clear leaves count_ at 0 through Handle, so the box and the object both show no line when
      // the error is thrown.
      Clear();
      throw CheckError(kUnableToInsertLine);
    }
    count_ = count;
  }
  // Every row is measured anew and widest_ is set outright, because WidenTo only grows the width
  // and the new lines may be narrower.
  const int widest = WidestFrom(0);
  RECT client;
  GetClientRect(box_, &client);
  // The extent drops to nothing where the lines fit, as in an emptied box.
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, widest > client.right ? widest : 0, 0);
  widest_ = widest;
  // With the count unchanged the box would not repaint by itself, yet every line's text may
  // differ.
  InvalidateRect(box_, nullptr, TRUE);
}

void ResultListBox::Clear() {
  SendMessageW(box_, LB_RESETCONTENT, 0, 0);
  // Handle's LB_RESETCONTENT case zeroes count_ and widest_ before the box empties itself.
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, 0, 0);
}

void ResultListBox::HoldDrawing() {
  if (drawing_held_) return;
  // WM_SETREDRAW FALSE keeps the box from painting, scroll bars included, until it is set TRUE
  // again.
  SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
  drawing_held_ = true;
}

void ResultListBox::ReleaseDrawing() {
  if (!drawing_held_) return;
  // The flag is cleared first so DrawingHeld already reports false while the box redraws.
  drawing_held_ = false;
  SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
  // RDW_FRAME takes in the non-client area where the scroll bars live, which a plain invalidation
  // would not repaint.
  RedrawWindow(box_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

void ResultListBox::SetFont(HFONT font, const WindowScale& scale) {
  // FALSE: no redraw yet, since the height and the width below still change.
  SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // After the font, which sets a height of its own.
  SendMessageW(box_, LB_SETITEMHEIGHT, 0, scale(kListLineHeight));
  SendMessageW(tool_tip_, TTM_SETMAXTIPWIDTH, 0, scale(800));
  // The sideways width anew, in the new font.
  widest_ = 0;
  // Both tables hold widths in the old font; emptying them makes WidthOf read the new font and
  // measure afresh.
  char_widths_.clear();
  byte_widths_.clear();
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, 0, 0);
  WidenTo(WidestFrom(0));
}

size_t ResultListBox::Selected() const {
  const LRESULT selected = SendMessageW(box_, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL answers LB_ERR when no line is selected.
  return selected == LB_ERR ? kNoRow : size_t(selected);
}

std::wstring ResultListBox::ShownText(size_t row) const {
  if (row >= count_) return {};
  // Warning lines are UTF-8 text from the controller, not the data's bytes, so they skip
  // ShownLine.
  if (list_ == kWarningsList) return Widen(controller_.LineText(list_, row));
  return LineText(source_(row), controller_.Texts());
}

std::wstring ResultListBox::ToolTip(size_t row) const {
  if (row >= count_) return {};
  return Widen(controller_.LineToolTip(list_, row));
}

void ResultListBox::ShowMenu(LPARAM where) {
  POINT point = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  // WM_CONTEXTMENU gives -1 for the position when the menu key or Shift+F10 opened it.
  if (where == -1) {
    // From the keyboard: at the selected line, or the box's corner.
    RECT line = {};
    const size_t row = Selected();
    // Without a selected line, or when the box cannot give its rectangle, the menu opens at the
    // box's top-left corner.
    if (row == kNoRow ||
        SendMessageW(box_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&line)) == LB_ERR) {
      line = {};
    }
    // Just below the line and a little in from its left edge, so the menu does not hide it.
    point = {line.left + 4, line.bottom};
    ClientToScreen(box_, &point);
  } else {
    // A right click selects the line under the pointer.
    POINT in_box = point;
    ScreenToClient(box_, &in_box);
    const LRESULT hit =
        SendMessageW(box_, LB_ITEMFROMPOINT, 0, MAKELPARAM(in_box.x, in_box.y));
    // LB_ITEMFROMPOINT puts 0 in the high word when the point is over a line, with the line's
    // index in the low word.
    if (HIWORD(hit) == 0) SendMessageW(box_, LB_SETCURSEL, LOWORD(hit), 0);
  }
  // Focus goes to the box so the menu's commands act on this list and the keyboard returns here
  // after it.
  SetFocus(box_);
  ShowCommandMenu(GetAncestor(box_, GA_ROOT), controller_, list_, Selected(), point);
}

HWND ResultListBox::OwnedWindow() const {
  HWND root = GetAncestor(box_, GA_ROOT);
  // Only a root window with an owner counts; the main window has none and gets null, so its Escape
  // is left to the window.
  return GetWindow(root, GW_OWNER) != nullptr ? root : nullptr;
}

// ---- Widths and drawing -------------------------------------------------

int ResultListBox::WidestFrom(size_t row) {
  int widest = 0;
  // One RowWidth per row; for lines of bytes this is a table lookup per byte, with no text made.
  for (; row < count_; ++row) widest = std::max(widest, RowWidth(row));
  return widest;
}

void ResultListBox::WidenTo(int width) {
  // The width only grows here; SetCount, Replace and SetFont zero widest_ when the width must be
  // measured anew.
  if (width <= widest_) return;
  widest_ = width;
  RECT client;
  GetClientRect(box_, &client);
  // Lines that fit in the client area set no extent and so show no sideways scroll bar: with a
  // client 600 wide, a widest line of 650 sets the extent to 650, one of 500 sets nothing.
  if (widest_ > client.right) {
    SendMessageW(box_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_), 0);
  }
}

int ResultListBox::RowWidth(size_t row) {
  if (list_ == kWarningsList) return WidthOf(ShownText(row));
  const std::string_view bytes = source_(row);
  // A cut line ends in a note of its length, which has no byte of its own.
  if (ShownLength(bytes) > kListLineMost) return WidthOf(ShownText(row));
  if (byte_widths_.empty()) {
    // ShownLine shows each byte as one character of its own.
    byte_widths_.assign(256, 0);
    // Every character measured once, in one use of the box's DC.
    std::wstring all;
    // Byte 0 is left at width 0 and not measured.
    for (int b = 1; b < 256; ++b) {
      const std::u16string shown = ShownByte(static_cast<unsigned char>(b));
      all.append(shown.begin(), shown.end());
    }
    // Filling char_widths_ for all the characters at once means one GetDC here instead of one for
    // each of the 255 calls below; the sum itself is thrown away.
    WidthOf(all);
    for (int b = 1; b < 256; ++b) {
      const std::u16string shown = ShownByte(static_cast<unsigned char>(b));
      byte_widths_[size_t(b)] =
          WidthOf(std::wstring(shown.begin(), shown.end())) - kWidthMargin;
    }
  }
  // A line of "ab" whose bytes show 7 and 8 wide measures 4 + 7 + 8 = 19.
  int width = kWidthMargin;
  const size_t length = ShownLength(bytes);
  for (size_t i = 0; i < length; ++i) {
    width += byte_widths_[static_cast<unsigned char>(bytes[i])];
  }
  return width;
}

int ResultListBox::WidthOf(const std::wstring& line) {
  if (char_widths_.empty()) {
    // The font is read when the table is first made and kept with it, so every width in the table
    // is of one font until SetFont empties it.
    widths_font_ = reinterpret_cast<HFONT>(SendMessageW(box_, WM_GETFONT, 0, 0));
    // One entry per UTF-16 unit, all of them unmeasured at first.
    char_widths_.assign(0x10000, -1);
  }
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  int width = kWidthMargin;
  for (wchar_t c : line) {
    // Each unit is measured on its own, so surrogate pairs and kerning between characters are not
    // taken into account.
    int& w = char_widths_[static_cast<unsigned short>(c)];
    if (w < 0) {
      // The DC is taken only when a character still lacks a width, so a line of known characters
      // costs no GDI call.
      if (dc == nullptr) {
        dc = GetDC(box_);
        old = SelectObject(dc, widths_font_);
      }
      SIZE size = {};
      GetTextExtentPoint32W(dc, &c, 1, &size);
      w = size.cx;
    }
    width += w;
  }
  if (dc != nullptr) {
    // The DC's old font is put back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(box_, dc);
  }
  return width;
}

void ResultListBox::Draw(const DRAWITEMSTRUCT& item) const {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  // A focus change alone only draws the focus rectangle; DrawFocusRect inverts, so drawing it
  // again takes it away.
  if (item.itemAction == ODA_FOCUS) {
    DrawFocusRect(dc, &rect);
    return;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  // The previous colours are kept so they can be put back on the box's DC after the line is drawn.
  const COLORREF text = SetTextColor(
      dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF back = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const std::wstring line = ShownText(item.itemID);
  // ETO_OPAQUE fills the whole line rectangle with the background colour, so no separate erase is
  // needed, and ETO_CLIPPED keeps a long line inside it.
  ExtTextOutW(dc, rect.left + kTextLeft, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect,
              line.c_str(), static_cast<UINT>(line.size()), nullptr);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &rect);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

// ---- Messages -----------------------------------------------------------

LRESULT CALLBACK ResultListBox::Proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR, DWORD_PTR data) {
  // WM_NCDESTROY is the last message a window gets; unhooking here keeps later messages from
  // reaching a destroyed object and makes Of answer null for the dead handle.
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(box, Proc, kSubclassId);
    RemovePropW(box, kProperty);
    return DefSubclassProc(box, message, wparam, lparam);
  }
  // `data` is the `this` stored by SetWindowSubclass in the constructor.
  return reinterpret_cast<ResultListBox*>(data)->Handle(message, wparam, lparam);
}

LRESULT ResultListBox::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // GetKeyState sets the high bit, which makes the SHORT negative, while the key is down.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case LB_GETTEXTLEN:
      // A box made with LBS_NODATA holds no strings, so the text length and the text are answered
      // from ShownText for rows below count_.
      if (wparam >= count_) return LB_ERR;
      return static_cast<LRESULT>(ShownText(wparam).size());
    case LB_GETTEXT: {
      if (wparam >= count_) return LB_ERR;
      const std::wstring line = ShownText(wparam);
      // The caller's buffer must hold the line and its terminating zero, which is copied as well.
      std::wmemcpy(reinterpret_cast<wchar_t*>(lparam), line.c_str(), line.size() + 1);
      return static_cast<LRESULT>(line.size());
    }
    case LB_RESETCONTENT:
      // Both counters are reset before the box empties itself, so Clear and any other sender of
      // LB_RESETCONTENT keep the object in step; the message still goes on to the box.
      count_ = 0;
      widest_ = 0;
      break;
    case WM_GETDLGCODE: {
      // The list's keys reach it rather than the dialog keys' handling.
      const auto* msg = reinterpret_cast<const MSG*>(lparam);
      const LRESULT code = DefSubclassProc(box_, message, wparam, lparam);
      if (msg != nullptr && msg->message == WM_KEYDOWN &&
          (CommandForKey(KeyScope::kList, msg->wParam, ctrl, shift) ||
           (msg->wParam == VK_ESCAPE && OwnedWindow() != nullptr))) {
        // DLGC_WANTMESSAGE makes the dialog manager hand this key to the list instead of treating
        // Enter or Escape as the dialog's own.
        return code | DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // Checked for WM_SYSKEYDOWN too, so a binding that uses Alt or F10 still reaches the menu.
      if (CommandForKey(KeyScope::kWindow, wparam, ctrl, shift) == Command::kContextMenu) {
        ShowMenu(-1);
        return 0;
      }
      if (message == WM_KEYDOWN) {
        // A command that cannot run now leaves its key to the list.
        const std::optional<Command> command =
            CommandForKey(KeyScope::kList, wparam, ctrl, shift);
        // An unbound or disabled key falls through to the box's own handling, such as moving the
        // selection.
        if (command && controller_.Enabled(*command, list_, Selected())) {
          controller_.Run(*command, list_, Selected());
          return 0;
        }
        if (wparam == VK_ESCAPE && OwnedWindow() != nullptr) {
          SendMessageW(OwnedWindow(), WM_CLOSE, 0, 0);
          return 0;
        }
      }
      break;
    case WM_CHAR:
      // The keys above make no character (no beep, no search by letter).
      if (wparam == L'\r' || wparam == 0x1B || (ctrl && wparam < 0x20)) return 0;
      break;
    case WM_SETFOCUS: {
      // Tabbed into, the list selects its first line, so that its keys
      // work at once.
      const LRESULT result = DefSubclassProc(box_, message, wparam, lparam);
      // Default handling runs first so the box has focus before a line is selected.
      if (Selected() == kNoRow && count_ > 0) SendMessageW(box_, LB_SETCURSEL, 0, 0);
      return result;
    }
    case WM_LBUTTONDBLCLK: {
      // Default handling first puts the selection on the clicked line; a double-click below the
      // last line leaves the previous selection, if any, to be opened.
      const LRESULT result = DefSubclassProc(box_, message, wparam, lparam);
      if (Selected() != kNoRow) controller_.Run(Command::kOpenAtLine, list_, Selected());
      return result;
    }
    case WM_CONTEXTMENU:
      ShowMenu(lparam);
      return 0;
    case WM_MOUSEMOVE: {
      // The tool tip follows the line under the pointer.
      const LRESULT hit = SendMessageW(box_, LB_ITEMFROMPOINT, 0, lparam);
      const int row = HIWORD(hit) == 0 ? LOWORD(hit) : -1;
      // TTM_UPDATE makes the tool tip ask for its text again, sent only when the row under the
      // pointer changes.
      if (row != tip_row_) {
        tip_row_ = row;
        SendMessageW(tool_tip_, TTM_UPDATE, 0, 0);
      }
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->hwndFrom == tool_tip_ && header->code == TTN_GETDISPINFOW) {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(box_, &point);
        const LRESULT hit =
            SendMessageW(box_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        // The pointer is read now rather than from the last move, so the tip matches where it is
        // shown.
        tip_text_ = HIWORD(hit) == 0 ? ToolTip(LOWORD(hit)) : L"";
        // tip_text_ is a member so the text stays valid after this returns, while the tool tip
        // reads it.
        reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText = tip_text_.data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefSubclassProc(box_, message, wparam, lparam);
}

}  // namespace velkaro
