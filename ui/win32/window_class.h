// The program's own window classes: registered once each, with Velkaro's
// icon and the dialog colour, and the object each window was made for,
// kept in its user data from WM_NCCREATE on; and the scrolling their
// windows share.
#ifndef VELKARO_UI_WIN32_WINDOW_CLASS_H_
#define VELKARO_UI_WIN32_WINDOW_CLASS_H_

#include <windows.h>

#include <initializer_list>
#include <optional>

namespace velkaro {

// Registers the class `name` with `proc` unless it is registered already.
void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc);

// The object whose pointer was the creation parameter of `window`; null
// before WM_NCCREATE and after it is let go (user data 0).
template <typename T>
T* WindowObject(HWND window, UINT message, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(
                          reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  return reinterpret_cast<T*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A tool tip owned by `owner` for each of `tools`, its text asked of
// `asked` (TTN_GETDISPINFOW) each time it shows, shown for 30 s.
HWND MakeToolTip(HINSTANCE instance, HWND owner, HWND asked,
                 std::initializer_list<HWND> tools);

// Moves the scroll bar `bar` of `window` as `request` (SB_LINEUP…) asks,
// `line` pixels a line (ScrolledTo, ui/window_arithmetic.h); its new
// position, or nothing for a request that moves nothing.
std::optional<int> ScrollBarTo(HWND window, int bar, WORD request, int line);

// Three lines a notch of the wheel, as WM_VSCROLL to `window`.
void ScrollByWheel(HWND window, WPARAM wheel);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_WINDOW_CLASS_H_
