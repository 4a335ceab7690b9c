/*
 * Shows a separate top-level window, owned by another window, that stacks one row per heading,
 * caption and list box and scrolls them together vertically. Refill takes the sections from the
 * controller. It rebuilds the rows only when the flattened list numbers change; otherwise it
 * retitles the headings. It then applies the font and line counts, and Layout places every row.
 * Row tops and heights are kept at 96 dpi and scaled by scale_ in Layout, while scroll_ is in
 * device pixels. Proc passes messages to Handle once hwnd_ is set, and closing or Escape only
 * hides the window.
 */
#include "ui/win32/more_checks_window.h"

#include <algorithm>

#include "checks/windows_text.h"
#include "ui/win32/window_class.h"

namespace velkaro {
namespace {

constexpr wchar_t kMoreChecksClass[] = L"VelkaroMoreChecks";
// At 96 dpi, as the main window's table.
constexpr int kMargin = 8;
constexpr int kTextHeight = 13;
constexpr int kBoxHeight = 97;
// One line step at 96 dpi; a wheel notch scrolls three of them, so 48 pixels before scaling.
constexpr int kScrollLine = 16;
constexpr int kWidth = 912, kHeight = 560;
// Each list box's child id is this plus its list number, so list 7 gets id 107.
constexpr int kFirstBoxId = 100;

#ifndef WM_DPICHANGED
// Defined here only for headers that lack the message.
#define WM_DPICHANGED 0x02E0
#endif


}  // namespace

MoreChecksWindow::MoreChecksWindow(WindowController& controller, HINSTANCE instance,
                                   HWND owner, const HFONT& font,
                                   const ListActions& actions)
    : controller_(controller), instance_(instance), owner_(owner), font_(&font),
      actions_(actions), scale_{DpiOf(owner)} {
  // actions_ is this window's own copy, so Escape in these lists hides this window and leaves the
  // owner's actions as they were.
  actions_.escape = [this] { ShowWindow(hwnd_, SW_HIDE); };
  RegisterWindowClass(instance_, kMoreChecksClass, Proc);
  RECT frame;
  // The new window is placed 30 by 40 scaled pixels from the owner's top-left corner. Until
  // CreateWindowExW returns, hwnd_ stays null, so Proc sends every creation message to
  // DefWindowProcW.
  GetWindowRect(owner_, &frame);
  // Owned by the window: above it, minimized and closed with it.
  hwnd_ = CreateWindowExW(0, kMoreChecksClass,
                          Widen(controller_.Texts().Tr("More checks")).c_str(),
                          WS_OVERLAPPEDWINDOW | WS_VSCROLL, frame.left + scale_(30),
                          frame.top + scale_(40), scale_(kWidth), scale_(kHeight), owner_,
                          nullptr, instance_, this);
}

MoreChecksWindow::~MoreChecksWindow() {
  // The list boxes are released first, while their parent window still exists.
  rows_.clear();
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void MoreChecksWindow::Show() {
  // Filling comes first, so the focus search below sees the current rows.
  Refill();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  // Headings and captions are skipped, and the focus goes to the first list box; with no list
  // boxes the focus is left alone.
  for (const Row& row : rows_) {
    if (row.box != nullptr) {
      SetFocus(row.box->box());
      break;
    }
  }
}

void MoreChecksWindow::Refill() {
  // The DPI is read from the owner again on each fill, so a move between monitors is followed.
  scale_.dpi = DpiOf(owner_);
  const std::vector<MoreCheckSection> sections = controller_.MoreCheckSections();
  std::vector<int> lists;
  for (const MoreCheckSection& section : sections) {
    lists.insert(lists.end(), section.lists.begin(), section.lists.end());
  }
  // Sections {7,8,9} and {10,11,12} flatten to 7..12, and the same numbers in the same order keep
  // the existing rows.
  if (lists != shown_lists_) {
    // Other checks: made anew, headings, captions and lists.
    rows_.clear();
    shown_lists_ = lists;
    int top = kMargin;
    const auto add = [&](Row row, int height) {
      row.top = top;
      row.height = height;
      // A list box is followed by kMargin (8) and a label by 3. Tracing one section from top 8:
      // heading 8→24, caption 24→40, box 40→145, and the section ends at 387.
      top += height + (row.box != nullptr ? kMargin : 3);
      rows_.push_back(std::move(row));
    };
    const auto label = [&](const std::string& text) {
      return CreateWindowExW(0, L"STATIC", Widen(text).c_str(),
                             WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0,
                             0, 0, hwnd_, nullptr, instance_, nullptr);
    };
    for (const MoreCheckSection& section : sections) {
      add({label(section.heading), nullptr, 0}, kTextHeight);
      // Only the first three lists and captions of each section are read.
      for (size_t k = 0; k < 3; ++k) {
        const int list = section.lists[k];
        add({label(section.captions[k]), nullptr, list}, kTextHeight);
        add({nullptr,
             std::make_unique<ResultListBox>(hwnd_, instance_, kFirstBoxId + list, list,
                                          kListMenu, actions_),
             list},
            kBoxHeight);
      }
    }
    // Kept at 96 dpi and including the gap after the last row; Layout scales it.
    content_height_ = top;
  } else {
    // The same checks: their headings say how they ended now.
    size_t next = 0;
    for (Row& row : rows_) {
      // Headings are the rows with no box and list 0, matched to the sections in order.
      if (row.box == nullptr && row.list == 0 && next < sections.size()) {
        SetWindowTextW(row.control, Widen(sections[next++].heading).c_str());
      }
    }
  }
  // The font is applied again on every fill because the owner may have replaced it.
  for (Row& row : rows_) {
    if (row.box != nullptr) {
      row.box->SetFont(*font_, scale_);
      row.box->lines().Replace(controller_.LineCount(row.list));
    } else {
      SendMessageW(row.control, WM_SETFONT, reinterpret_cast<WPARAM>(*font_), FALSE);
    }
  }
  Layout();
}

HWND MoreChecksWindow::BoxOf(int list) const {
  for (const Row& row : rows_) {
    if (row.box != nullptr && row.list == list) return row.box->box();
  }
  return nullptr;
}

HWND MoreChecksWindow::CaptionOf(int list) const {
  for (const Row& row : rows_) {
    // With list 0 this returns the first heading, since headings also have no box.
    if (row.box == nullptr && row.list == list) return row.control;
  }
  return nullptr;
}

std::vector<HWND> MoreChecksWindow::Headings() const {
  std::vector<HWND> headings;
  for (const Row& row : rows_) {
    if (row.box == nullptr && row.list == 0) headings.push_back(row.control);
  }
  return headings;
}

const ResultListBox* MoreChecksWindow::ListNamed(HWND box) const {
  for (const Row& row : rows_) {
    // A null box never matches, even though heading rows have no box.
    if (row.box != nullptr && box != nullptr && row.box->box() == box) return row.box.get();
  }
  return nullptr;
}

int MoreChecksWindow::ListOf(HWND box) const {
  const ResultListBox* list = ListNamed(box);
  // 0 means the box belongs to none of these rows.
  return list != nullptr ? list->list() : 0;
}

void MoreChecksWindow::RunCommand(Command command, HWND box) {
  if (const ResultListBox* list = ListNamed(box)) {
    actions_.run(command, list->list(), list->Selected());
  }
}

std::wstring MoreChecksWindow::LineToolTip(HWND box, int index) const {
  const ResultListBox* list = ListNamed(box);
  // A negative index or an unknown box gives an empty tip.
  return list == nullptr || index < 0 ? std::wstring() : list->ToolTip(size_t(index));
}

void MoreChecksWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  // The width never drops below 100 scaled pixels.
  const int width = std::max(int(client.right) - 2 * scale_(kMargin), scale_(100));
  const int height = scale_(content_height_);
  // Keeps the offset within [0, content − client]; at 96 dpi, content 387 in a 300-pixel client
  // allows 0..87. This also bounds the overshoots from Scroll.
  scroll_ = std::clamp(scroll_, 0, std::max(0, height - int(client.bottom)));
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // With nPage set to the client height, the thumb's range ends exactly at the content's last
  // pixel.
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

void MoreChecksWindow::Scroll(int code) {
  RECT client;
  GetClientRect(hwnd_, &client);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  // The track position is fetched before the switch because the thumb codes need it.
  GetScrollInfo(hwnd_, SB_VERT, &info);
  switch (code) {
    case SB_LINEUP: scroll_ -= scale_(kScrollLine); break;
    case SB_LINEDOWN: scroll_ += scale_(kScrollLine); break;
    case SB_PAGEUP: scroll_ -= client.bottom; break;
    case SB_PAGEDOWN: scroll_ += client.bottom; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scroll_ = info.nTrackPos; break;
    case SB_TOP: scroll_ = 0; break;
    // This may go past the end; Layout clamps it to the last full page.
    case SB_BOTTOM: scroll_ = scale_(content_height_); break;
    default: return;
  }
  Layout();
}

LRESULT CALLBACK MoreChecksWindow::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                        LPARAM lparam) {
  auto* window = WindowObject<MoreChecksWindow>(hwnd, message, lparam);
  // Messages that arrive before the object is attached, or before hwnd_ is set, get default
  // handling.
  if (window == nullptr || window->hwnd_ == nullptr) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->Handle(message, wparam, lparam);
}

LRESULT MoreChecksWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_DPICHANGED: {  // moved to a monitor of another DPI
      // For this message lParam points to the rectangle Windows suggests at the new DPI.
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
    case WM_MOUSEWHEEL: {
      // Integer division drops partial deltas, so a high-resolution wheel's 40-unit step gives 0
      // notches and no scroll.
      const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
      for (int i = 0; i < std::abs(notches) * 3; ++i) {
        Scroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN);
      }
      return 0;
    }
    case WM_DRAWITEM:  // a line of a list
      // Items that DrawItem does not handle go on to DefWindowProcW.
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
