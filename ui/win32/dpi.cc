/*
 * Scales the 96-dpi layout table to a window's DPI and sizes the window to fit it. WindowScale
 * turns 96-dpi pixels into pixels at its dpi. OuterSize adds the frame the system draws at that
 * DPI, using the per-DPI call where user32 has it. StartFrame and StartClient combine the two for
 * the first size, and DpiOf supplies the dpi they all need.
 */
#include "ui/win32/dpi.h"

#include <algorithm>

namespace velkaro {
namespace {

// Functions of newer systems (Windows 10, 1607 on), looked up so that the
// program still starts where they are missing.
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// Looks the function up by name in the user32 already loaded, giving null where either is absent
// so that callers fall back.
template <typename Function>
Function User32Function(const char* name) {
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (user32 == nullptr) return nullptr;
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

}  // namespace

int WindowScale::operator()(int pixels) const {
  // MulDiv rounds to the nearest pixel: 75 pixels at 144 dpi give 75*144/96 = 112.5, so 113.
  return MulDiv(pixels, dpi, kLayoutDpi);
}

RECT WindowScale::ControlRect(const ControlSpec& spec) const {
  const WindowScale& s = *this;
  // Edges, not sizes, are scaled, so that controls that meet at 96 dpi
  // still meet.
  return {s(spec.left), s(spec.top), s(spec.left + spec.width),
          s(spec.top + spec.height)};
}

SIZE WindowScale::Canvas() const {
  return {(*this)(kCanvasWidth), (*this)(kCanvasHeight)};
}

SIZE WindowScale::NeededClient() const {
  return {(*this)(kCanvasWidth), (*this)(kCanvasHeight + kStatusStripHeight)};
}

// A negative height asks CreateFontW for the character height. 8 points at 96 dpi are 8*96/72 =
// 10.7, so -11; at 144 dpi they give -16.
int WindowScale::FontHeight() const { return -MulDiv(kFontPoints, dpi, 72); }

SIZE OuterSize(SIZE client, DWORD style, DWORD ex_style, int dpi) {
  RECT rect = {0, 0, client.cx, client.cy};
  const auto for_dpi =
      User32Function<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
  // Where the per-DPI call is missing or fails, the rectangle is set back to the client area and
  // the system-DPI call sizes the frame.
  if (for_dpi == nullptr || !for_dpi(&rect, style, FALSE, ex_style, static_cast<UINT>(dpi))) {
    rect = {0, 0, client.cx, client.cy};
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
  }
  return {rect.right - rect.left, rect.bottom - rect.top};
}

SIZE StartFrame(const WindowScale& scale, DWORD style, DWORD ex_style) {
  const SIZE outer = OuterSize(scale.NeededClient(), style, ex_style, scale.dpi);
  return {std::max<LONG>(outer.cx, scale(kFrameWidth)),
          std::max<LONG>(outer.cy, scale(kStartFrameHeight))};
}

SIZE StartClient(const WindowScale& scale, DWORD style, DWORD ex_style) {
  const SIZE needed = scale.NeededClient();
  const SIZE outer = OuterSize(needed, style, ex_style, scale.dpi);
  const SIZE start = StartFrame(scale, style, ex_style);
  // The start frame less the frame's thickness. For example, needed 600x400, outer 616x439 and a
  // start frame of 700x439 give a client of 684x400.
  return {start.cx - (outer.cx - needed.cx), start.cy - (outer.cy - needed.cy)};
}

int DpiOf(HWND window) {
  const auto for_window = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  if (for_window != nullptr) {
    // GetDpiForWindow gives 0 where it cannot tell. The window's device context then gives its
    // vertical DPI, and 96 is used where there is no context or its value is not positive.
    if (const UINT dpi = for_window(window); dpi != 0) return static_cast<int>(dpi);
  }
  HDC dc = GetDC(window);
  const int dpi = dc != nullptr ? GetDeviceCaps(dc, LOGPIXELSY) : kLayoutDpi;
  if (dc != nullptr) ReleaseDC(window, dc);
  return dpi > 0 ? dpi : kLayoutDpi;
}

}  // namespace velkaro
