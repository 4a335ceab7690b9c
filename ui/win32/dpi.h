// The window at a DPI. The layout table (ui/window_layout.h) gives places
// and sizes at 96 dpi; at another DPI every place, size, the font and the
// line height scale by dpi/96. The window's outer size follows from the
// client area that the controls and the status line need, with the frame
// the system draws at that DPI, so the window opens without scroll bars
// whatever the frame's thickness.
#ifndef VELKARO_UI_WIN32_DPI_H_
#define VELKARO_UI_WIN32_DPI_H_

#include <windows.h>

#include "ui/window_layout.h"

namespace velkaro {

inline constexpr int kLayoutDpi = 96;
// The window's font, "MS Sans Serif", in points.
inline constexpr int kFontPoints = 8;
// The status line's strip below the controls: room for its parts on three
// lines (the folder, both checks' counts and the further checks' fit the
// start size's width on three).
inline constexpr int kStatusLines = 3;
inline constexpr int kStatusStripHeight =
    kStatusHeight + (kStatusLines - 1) * kListLineHeight;
// The window's outer height at the start: the table's, with room for the
// status line's lines.
inline constexpr int kStartFrameHeight = kFrameHeight + kStatusStripHeight - kStatusHeight;

struct WindowScale {
  int dpi = kLayoutDpi;

  // `pixels` at 96 dpi, at this DPI (rounded to the nearest pixel).
  int operator()(int pixels) const;
  // The control's rectangle within the canvas.
  RECT ControlRect(const ControlSpec& spec) const;
  // The canvas that holds the fourteen controls.
  SIZE Canvas() const;
  // The client area that holds the canvas and the status line below it.
  SIZE NeededClient() const;
  // The font's height for CreateFontW: negative, in pixels, by its points.
  int FontHeight() const;
};

// The outer size of a window of `style` and `ex_style` (no menu bar) whose
// client area is `client`, with the frame the system draws at `dpi`.
SIZE OuterSize(SIZE client, DWORD style, DWORD ex_style, int dpi);

// The window's outer size at the start: the table's frame size with the
// status line's lines, or larger where the frame is so thick that its
// client area could not hold the controls and the status line.
SIZE StartFrame(const WindowScale& scale, DWORD style, DWORD ex_style);
// The client area of a window of that size: a larger one grows the canvas.
SIZE StartClient(const WindowScale& scale, DWORD style, DWORD ex_style);

// The DPI the window is drawn at; the system's where it cannot tell per
// window.
int DpiOf(HWND window);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_DPI_H_
