/*
 * Registers window classes, builds tool tips whose text is asked for each time they show, and
 * turns scroll bar and wheel input into scroll positions. ScrollBarTo maps each Win32 scroll
 * request to a ScrollRequest and leaves the arithmetic to ScrolledTo, then writes back only the
 * position. ScrollByWheel sends line requests as WM_VSCROLL, which a window's handler can pass on
 * to ScrollBarTo.
 */
#include "ui/win32/window_class.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "ui/window_arithmetic.h"

namespace velkaro {

void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
  WNDCLASSEXW cls = {};
  // A class already registered for this instance keeps its first procedure, so a second call with
  // another `proc` changes nothing.
  if (GetClassInfoExW(instance, name, &cls)) return;
  cls.cbSize = sizeof cls;
  cls.lpfnWndProc = proc;
  cls.hInstance = instance;
  // The module's icon resource numbered 1, else the stock application icon when the module has
  // none.
  cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (cls.hIcon == nullptr) cls.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  cls.hIconSm = cls.hIcon;
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one stands for that colour's brush, so the background follows the
  // dialog colour.
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = name;
  RegisterClassExW(&cls);
}

HWND MakeToolTip(HINSTANCE instance, HWND owner, HWND asked,
                 std::initializer_list<HWND> tools) {
  HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             instance, nullptr);
  SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
  for (HWND control : tools) {
    TOOLINFOW tool = {};
    // The size that ends at lParam, leaving out the newest field of the structure.
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tip watch that
    // control's mouse messages itself.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = asked;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  return tip;
}

std::optional<int> ScrollBarTo(HWND window, int bar, WORD request, int line) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  // A window without scroll info for `bar` moves nothing.
  if (!GetScrollInfo(window, bar, &info)) return std::nullopt;
  static constexpr std::pair<WORD, ScrollRequest> kRequests[] = {
      {SB_LINEUP, ScrollRequest::kLineBack}, {SB_LINEDOWN, ScrollRequest::kLineOn},
      {SB_PAGEUP, ScrollRequest::kPageBack}, {SB_PAGEDOWN, ScrollRequest::kPageOn},
      {SB_THUMBTRACK, ScrollRequest::kTrack}, {SB_THUMBPOSITION, ScrollRequest::kTrack},
      {SB_TOP, ScrollRequest::kFirst},       {SB_BOTTOM, ScrollRequest::kLast}};
  const auto known = std::find_if(std::begin(kRequests), std::end(kRequests),
                                  [request](const auto& r) { return r.first == request; });
  // Requests not in the table, such as SB_ENDSCROLL, leave the bar where it is.
  if (known == std::end(kRequests)) return std::nullopt;
  info.nPos = ScrolledTo(known->second, info.nPos, static_cast<int>(info.nPage), info.nMin,
                         info.nMax, info.nTrackPos, line);
  // Only the position is written back; the range and page stay as they were.
  info.fMask = SIF_POS;
  SetScrollInfo(window, bar, &info, TRUE);
  return info.nPos;
}

void ScrollByWheel(HWND window, WPARAM wheel) {
  // WHEEL_DELTA is one notch, and the division truncates, so a delta smaller than a notch scrolls
  // nothing. A positive delta scrolls up: -240 gives -2 notches and sends six SB_LINEDOWN.
  const int notches = GET_WHEEL_DELTA_WPARAM(wheel) / WHEEL_DELTA;
  for (int i = 0; i < std::abs(notches) * 3; ++i) {
    SendMessageW(window, WM_VSCROLL, notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  }
}

}  // namespace velkaro
