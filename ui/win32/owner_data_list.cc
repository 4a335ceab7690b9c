/*
 * Backs an existing list box that stores no strings, so each line's text comes from a LineSource
 * callback by row index. The box itself only holds a count. A window subclass answers text
 * requests from the source, zeroes the state on LB_RESETCONTENT and detaches itself on
 * WM_NCDESTROY. The horizontal extent follows widest_, and widths come from cached per-character
 * measurements in char_widths_, taken in widths_font_, and from per-byte widths in byte_widths_
 * for non-UTF-8 lines. SetCount grows or shrinks the lines, Replace swaps in a new set, and
 * FitWidth measures again after a font change.
 */
#include "ui/win32/owner_data_list.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <utility>

#include "checks/errors.h"
#include "checks/windows_text.h"
#include "ui/win32/list_box_lines.h"
#include "ui/window_behaviour.h"

namespace velkaro {
namespace {

// The property lets Of find the object from the box's handle.
constexpr wchar_t kProperty[] = L"VelkaroOwnerDataList";
constexpr UINT_PTR kSubclassId = 0x0D17;
// The few pixels a list box leaves before a line's text, and the margin
// added to the widest line so that its end can be scrolled into view.
constexpr int kTextLeft = 1;
constexpr int kWidthMargin = 4;

}  // namespace

OwnerDataList::OwnerDataList(HWND box, LineSource source)
    : box_(box), source_(std::move(source)) {
  SetPropW(box_, kProperty, this);
  SetWindowSubclass(box_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

OwnerDataList::~OwnerDataList() {
  // After WM_NCDESTROY, Proc has already removed both the subclass and the property.
  if (IsWindow(box_)) {
    RemoveWindowSubclass(box_, Proc, kSubclassId);
    RemovePropW(box_, kProperty);
  }
}

OwnerDataList* OwnerDataList::Of(HWND box) {
  return static_cast<OwnerDataList*>(GetPropW(box, kProperty));
}

void OwnerDataList::SetCount(size_t count) {
  if (count == count_) return;
  // Growing from 10 to 15 lines measures only rows 10..14. Shrinking from 15 to 4, or growing from
  // 0, measures every remaining row from scratch.
  const size_t before = count < count_ ? 0 : count_;
  const size_t shown = count_;
  const LRESULT set = SendMessageW(box_, LB_SETCOUNT, count, 0);
  if (set == LB_ERR || set == LB_ERRSPACE) {
    // On failure the old count is put back before throwing, so count_ still matches the box.
    SendMessageW(box_, LB_SETCOUNT, count_, 0);
    throw CheckError(kUnableToInsertLine);
  }
  count_ = count;
  // From no lines, or down to fewer: the width anew, in the font the table
  // of widths was made for (FitWidth comes after a change of font).
  if (before == 0) {
    widest_ = 0;
    // The extent is reset only when the box had lines to reset.
    if (shown > 0) SendMessageW(box_, LB_SETHORIZONTALEXTENT, 0, 0);
  }
  int widest = 0;
  for (size_t row = before; row < count_; ++row) {
    widest = std::max(widest, RowWidth(row));
  }
  WidenTo(widest);
}

void OwnerDataList::Replace(size_t count) {
  // When either side is empty, clearing and then setting the count is enough.
  if (count_ == 0 || count == 0) {
    Clear();
    SetCount(count);
    return;
  }
  // The selection, top line and horizontal scroll are reset before the count changes, so none of
  // them refers to an old line.
  SendMessageW(box_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  SendMessageW(box_, LB_SETTOPINDEX, 0, 0);
  SendMessageW(box_, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
  if (count != count_) {
    const LRESULT set = SendMessageW(box_, LB_SETCOUNT, count, 0);
    if (set == LB_ERR || set == LB_ERRSPACE) {
      // Clearing goes through Proc, which zeroes count_, so the object matches the emptied box
      // before the throw.
      Clear();
      throw CheckError(kUnableToInsertLine);
    }
    count_ = count;
  }
  int widest = 0;
  for (size_t row = 0; row < count_; ++row) widest = std::max(widest, RowWidth(row));
  RECT client;
  GetClientRect(box_, &client);
  // The extent drops to nothing where the lines fit, as in an emptied box.
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, widest > client.right ? widest : 0, 0);
  // Unlike WidenTo, this can lower widest_.
  widest_ = widest;
  InvalidateRect(box_, nullptr, TRUE);
}

void OwnerDataList::Clear() {
  // This message passes through Proc, which also zeroes count_ and widest_.
  SendMessageW(box_, LB_RESETCONTENT, 0, 0);
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, 0, 0);
}

void OwnerDataList::HoldDrawing() {
  // The flag makes repeated holds and releases harmless.
  if (drawing_held_) return;
  SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
  drawing_held_ = true;
}

void OwnerDataList::ReleaseDrawing() {
  if (!drawing_held_) return;
  drawing_held_ = false;
  SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
  // The whole box, frame included, is redrawn once drawing resumes.
  RedrawWindow(box_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
}

std::wstring OwnerDataList::ShownText(size_t row) const {
  if (row >= count_) return {};
  // utf8_ chooses how the source's bytes become displayed text.
  return utf8_ ? Widen(source_(row)) : LineText(source_(row));
}

void OwnerDataList::FitWidth() {
  widest_ = 0;
  // Clearing both tables makes the next WidthOf take the box's current font.
  char_widths_.clear();
  byte_widths_.clear();
  SendMessageW(box_, LB_SETHORIZONTALEXTENT, 0, 0);
  int widest = 0;
  for (size_t row = 0; row < count_; ++row) {
    widest = std::max(widest, RowWidth(row));
  }
  WidenTo(widest);
}

void OwnerDataList::WidenTo(int width) {
  // Only widens. The extent is set only when the lines no longer fit the client area.
  if (width <= widest_) return;
  widest_ = width;
  RECT client;
  GetClientRect(box_, &client);
  if (widest_ > client.right) {
    SendMessageW(box_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest_), 0);
  }
}

int OwnerDataList::RowWidth(size_t row) {
  const std::string_view bytes = source_(row);
  const size_t length = ShownLength(bytes);
  // A cut line ends in a note of its length, which has no byte of its own.
  if (utf8_ || length > kListLineMost) return WidthOf(ShownText(row));
  if (byte_widths_.empty()) {
    // ShownLine shows each byte as one character of its own.
    byte_widths_.assign(256, 0);
    // Every character measured once, in one use of the box's DC.
    std::wstring all;
    for (int b = 1; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const std::u16string shown = ShownLine(std::string_view(&byte, 1));
      all.append(shown.begin(), shown.end());
    }
    // Measuring every character in one call fills char_widths_ with a single DC.
    WidthOf(all);
    for (int b = 1; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      const std::u16string shown = ShownLine(std::string_view(&byte, 1));
      // WidthOf adds kWidthMargin to each result, so it is taken off each per-byte entry.
      byte_widths_[size_t(b)] =
          WidthOf(std::wstring(shown.begin(), shown.end())) - kWidthMargin;
    }
  }
  // The margin is counted once per line; for "ab" the width is 4 + width(a) + width(b).
  int width = kWidthMargin;
  for (size_t i = 0; i < length; ++i) {
    width += byte_widths_[static_cast<unsigned char>(bytes[i])];
  }
  return width;
}

int OwnerDataList::WidthOf(const std::wstring& line) {
  if (char_widths_.empty()) {
    widths_font_ = reinterpret_cast<HFONT>(SendMessageW(box_, WM_GETFONT, 0, 0));
    // 65536 entries, one per UTF-16 unit, where −1 means not measured yet.
    char_widths_.assign(0x10000, -1);
  }
  const HFONT font = widths_font_;
  HDC dc = nullptr;
  HGDIOBJ old = nullptr;
  int width = kWidthMargin;
  for (wchar_t c : line) {
    int& w = char_widths_[static_cast<unsigned short>(c)];
    if (w < 0) {
      // A DC is taken only when some character is unmeasured, and it is released once at the end.
      if (dc == nullptr) {
        dc = GetDC(box_);
        old = SelectObject(dc, font);
      }
      SIZE size = {};
      GetTextExtentPoint32W(dc, &c, 1, &size);
      w = size.cx;
    }
    // A line's width is the sum of single-character extents, so character pairs are never measured
    // together.
    width += w;
  }
  if (dc != nullptr) {
    SelectObject(dc, old);
    ReleaseDC(box_, dc);
  }
  return width;
}

void OwnerDataList::Draw(const DRAWITEMSTRUCT& item) const {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  if (item.itemAction == ODA_FOCUS) {
    // A focus-only change just toggles the focus rectangle, which DrawFocusRect draws by XOR.
    DrawFocusRect(dc, &rect);
    return;
  }
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const COLORREF text = SetTextColor(
      dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  const COLORREF back = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const std::wstring line = ShownText(item.itemID);
  // ETO_OPAQUE fills the item rectangle with the background color, which also erases the previous
  // text.
  ExtTextOutW(dc, rect.left + kTextLeft, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect,
              line.c_str(), static_cast<UINT>(line.size()), nullptr);
  if ((item.itemState & ODS_FOCUS) != 0) DrawFocusRect(dc, &rect);
  // The DC's old colors are restored for whoever draws next.
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

LRESULT CALLBACK OwnerDataList::Proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam,
                                     UINT_PTR, DWORD_PTR data) {
  auto* list = reinterpret_cast<OwnerDataList*>(data);
  switch (message) {
    case LB_GETTEXTLEN:
      // The box stores no text, so lengths and text come from the source, and rows beyond count_
      // return LB_ERR.
      if (wparam >= list->count_) return LB_ERR;
      return static_cast<LRESULT>(list->ShownText(wparam).size());
    case LB_GETTEXT: {
      if (wparam >= list->count_) return LB_ERR;
      const std::wstring line = list->ShownText(wparam);
      auto* out = reinterpret_cast<wchar_t*>(lparam);
      // The terminator is copied too; per LB_GETTEXT the caller's buffer holds length + 1
      // characters.
      std::wmemcpy(out, line.c_str(), line.size() + 1);
      return static_cast<LRESULT>(line.size());
    }
    case LB_RESETCONTENT:
      // The default procedure still empties the box after the counters are zeroed.
      list->count_ = 0;
      list->widest_ = 0;
      break;
    case WM_NCDESTROY:
      // The subclass and the property are removed before the handle becomes invalid.
      RemoveWindowSubclass(box, Proc, kSubclassId);
      RemovePropW(box, kProperty);
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

}  // namespace velkaro
