/*
 * Runs a separate window of result lists for the controller: either the further checks' sections
 * or the single warnings list. Refill rereads the owner's DPI and has MakeRows build or update one
 * Row per layout row. It then gives each row its font and line count, and Layout places the rows
 * at that DPI under one vertical scroll offset. The window is made once and is hidden, not
 * destroyed, on closing.
 */
#include "ui/win32/lists_window.h"

#include <algorithm>

#include "checks/windows_text.h"
#include "ui/win32/window_class.h"

namespace velkaro {
namespace {

constexpr wchar_t kListsWindowClass[] = L"VelkaroLists";
// At 96 dpi, as the main window's table.
constexpr int kMargin = 8;
constexpr int kTextHeight = 13;
constexpr int kBoxHeight = 97;
constexpr int kScrollLine = 16;
// Each list box's id is this plus its list number; the warnings box gets this id itself.
constexpr int kFirstBoxId = 100;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// Each kind's caption, place beside the owner's frame and size, at 96 dpi.
struct KindLook {
  std::string_view title;
  int left, top, width, height;
};
// At 144 dpi the further checks' window opens 45 and 60 pixels right of and below the owner
// frame's corner, 1368 by 840.
constexpr KindLook kMoreChecksLook = {TrMark("More checks"), 30, 40, 912, 560};
constexpr KindLook kWarningsLook = {TrMark("Warnings"), 40, 60, 700, 300};

}  // namespace

ListsWindow::ListsWindow(Kind kind, WindowController& controller, HINSTANCE instance,
                         HWND owner, const HFONT& font)
    : kind_(kind), controller_(controller), instance_(instance), owner_(owner),
      font_(&font), scale_{DpiOf(owner)} {
  RegisterWindowClass(instance_, kListsWindowClass, Proc);
  const KindLook& look = kind_ == Kind::kMoreChecks ? kMoreChecksLook : kWarningsLook;
  RECT frame;
  GetWindowRect(owner_, &frame);
  // Placed relative to the owner's outer frame, with `this` as the creation parameter for Proc.
  hwnd_ = CreateWindowExW(0, kListsWindowClass, Widen(controller_.Texts().Tr(look.title)).c_str(),
                          WS_OVERLAPPEDWINDOW | (kind_ == Kind::kMoreChecks ? WS_VSCROLL : 0),
                          frame.left + scale_(look.left), frame.top + scale_(look.top),
                          scale_(look.width), scale_(look.height), owner_, nullptr,
                          instance_, this);
}

ListsWindow::~ListsWindow() {
  rows_.clear();
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void ListsWindow::Show() {
  Refill();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  SetFocus(hwnd_);  // which hands it to the first list
}

void ListsWindow::MakeRows() {
  if (kind_ == Kind::kWarnings) {
    // One row, made once, with no top or height, so content_height_ stays 0 and Layout makes the
    // box fill the window.
    if (rows_.empty()) {
      rows_.push_back({nullptr,
                       std::make_unique<ResultListBox>(hwnd_, instance_, kFirstBoxId,
                                                    controller_, kWarningsList),
                       kWarningsList});
    }
    return;
  }
  const SectionLayout layout =
      LayOutSections(controller_.MoreCheckSections(), kMargin, kTextHeight, kBoxHeight);
  std::vector<int> lists;
  for (const SectionRow& row : layout.rows) {
    if (row.kind == SectionRow::Kind::kList) lists.push_back(row.list);
  }
  if (lists == shown_lists_) {
    // The same checks: their headings say how they ended now.
    for (size_t i = 0; i < rows_.size() && i < layout.rows.size(); ++i) {
      if (layout.rows[i].kind == SectionRow::Kind::kHeading) {
        SetWindowTextW(rows_[i].control, Widen(layout.rows[i].text).c_str());
      }
    }
    return;
  }
  // Other checks: made anew, headings, captions and lists.
  rows_.clear();
  shown_lists_ = lists;
  for (const SectionRow& row : layout.rows) {
    Row shown;
    shown.list = row.list;
    shown.top = row.top;
    shown.height = row.height;
    if (row.kind == SectionRow::Kind::kList) {
      shown.box = std::make_unique<ResultListBox>(hwnd_, instance_, kFirstBoxId + row.list,
                                                  controller_, row.list);
    } else {
      shown.control = CreateWindowExW(
          0, L"STATIC", Widen(row.text).c_str(),
          WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0, 0, 0, hwnd_, nullptr,
          instance_, nullptr);
    }
    rows_.push_back(std::move(shown));
  }
  content_height_ = layout.height;
}

void ListsWindow::Refill() {
  // The owner's DPI is read again, so a fill after a monitor change lays out at the new one;
  // *font_ is the owner's font as it is now.
  scale_.dpi = DpiOf(owner_);
  MakeRows();
  for (Row& row : rows_) {
    if (row.box != nullptr) {
      row.box->SetFont(*font_, scale_);
      row.box->Replace(controller_.LineCount(row.list));
    } else {
      SendMessageW(row.control, WM_SETFONT, reinterpret_cast<WPARAM>(*font_), FALSE);
    }
  }
  Layout();
}

// Captions share their list's number but have no box, and headings have list 0, so only the box
// matches here.
HWND ListsWindow::BoxOf(int list) const {
  for (const Row& row : rows_) {
    if (row.box != nullptr && row.list == list) return row.box->box();
  }
  return nullptr;
}

HWND ListsWindow::CaptionOf(int list) const {
  for (const Row& row : rows_) {
    if (row.box == nullptr && row.list == list) return row.control;
  }
  return nullptr;
}

std::vector<HWND> ListsWindow::Headings() const {
  std::vector<HWND> headings;
  for (const Row& row : rows_) {
    if (row.box == nullptr && row.list == 0) headings.push_back(row.control);
  }
  return headings;
}

void ListsWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  if (content_height_ == 0) {
    for (const Row& row : rows_) {
      MoveWindow(row.window(), 0, 0, client.right, client.bottom, TRUE);
    }
    return;
  }
  // Rows sit kMargin in from both sides and are never narrower than 100 pixels at 96 dpi.
  const int width = std::max(int(client.right) - 2 * scale_(kMargin), scale_(100));
  const int height = scale_(content_height_);
  // The offset stays between 0 and the content's height less the client's. Content of 1000 at 144
  // dpi is 1500 pixels, so in a 600-pixel client the offset runs from 0 to 900.
  scroll_ = std::clamp(scroll_, 0, std::max(0, height - int(client.bottom)));
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range is inclusive, so nMax is the height less one. The page is the client's height, so
  // the bar stops where the last pixel shows.
  info.nMax = height - 1;
  info.nPage = UINT(std::max<LONG>(client.bottom, 0));
  info.nPos = scroll_;
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  for (const Row& row : rows_) {
    // Edges scaled, not sizes, as in the main window.
    const int top = scale_(row.top), bottom = scale_(row.top + row.height);
    MoveWindow(row.window(), scale_(kMargin), top - scroll_, width, bottom - top, TRUE);
  }
}

void ListsWindow::Scroll(int code) {
  // The offset is taken and the rows moved only where ScrollBarTo gives a position, with a line
  // step of 16 pixels at 96 dpi.
  if (const std::optional<int> pos = ScrollBarTo(hwnd_, SB_VERT, WORD(code), scale_(kScrollLine))) {
    scroll_ = *pos;
    Layout();
  }
}

LRESULT CALLBACK ListsWindow::Proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* window = WindowObject<ListsWindow>(hwnd, message, lparam);
  // hwnd_ is set only once CreateWindowExW returns, so the messages of creation, and any that
  // arrive without an object, get the default handling.
  if (window == nullptr || window->hwnd_ == nullptr) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->Handle(message, wparam, lparam);
}

LRESULT ListsWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_SETFOCUS:  // shown or back from another window: on its first list
      for (const Row& row : rows_) {
        if (row.box != nullptr) {
          SetFocus(row.box->box());
          break;
        }
      }
      return 0;
    case WM_DPICHANGED: {  // moved to a monitor of another DPI
      // lparam points to the rectangle Windows suggests for the new DPI; Refill then takes the
      // owner's DPI again.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top,
                   suggested.right - suggested.left, suggested.bottom - suggested.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      Refill();
      return 0;
    }
    case WM_VSCROLL:
      Scroll(LOWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL:
      ScrollByWheel(hwnd_, wparam);
      return 0;
    case WM_DRAWITEM:  // a line of a list
      if (ResultListBox::DrawItem(lparam)) return TRUE;
      break;
    case WM_CLOSE:
      ShowWindow(hwnd_, SW_HIDE);  // kept for the next time
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace velkaro
