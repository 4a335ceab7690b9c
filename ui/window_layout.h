// The window as both front ends build it: its caption, place and size, and
// its fourteen controls with their kinds, names, places, sizes, captions and
// tab order. The Qt window, the Win32 window and their tests read this one
// table; none of them types a place or a caption again.
//
// Places are pixels at 96 dpi within the window's client area. A label is as
// large as its caption; the sizes given are those of "MS Sans Serif" 8 pt.
#ifndef VELKARO_UI_WINDOW_LAYOUT_H_
#define VELKARO_UI_WINDOW_LAYOUT_H_

#include <array>
#include <string_view>

#include "checks/list_info.h"

namespace velkaro {

inline constexpr std::string_view kWindowCaption = "Velkaro";
inline constexpr int kWindowLeft = 57;
inline constexpr int kWindowTop = 93;
inline constexpr int kFrameWidth = 912;
inline constexpr int kFrameHeight = 603;
// The client area that holds every control: the right edge of the widest
// list boxes and the bottom edge of ListBox6. A smaller one scrolls.
inline constexpr int kCanvasWidth = 897;
inline constexpr int kCanvasHeight = 553;
// The status line lies below the controls, across the client area, when the
// client area has room for it below kCanvasHeight.
inline constexpr int kStatusLeft = 8;
inline constexpr int kStatusHeight = 17;
// Every line of a list box is this high.
inline constexpr int kListLineHeight = 13;

enum class ControlKind { kLabel, kButton, kListBox };

struct ControlSpec {
  ControlKind kind;
  std::string_view name;
  int left, top, width, height;
  std::string_view caption;  // empty for list boxes
  int tab_order;             // -1: takes no focus
  int list;                  // the result list a list box shows or a label
                             // names, 1 to 6; 0 for the buttons
};

// In the order in which the window creates them.
inline constexpr std::array<ControlSpec, 14> kControls = {{
    {ControlKind::kLabel, "Label1", 8, 48, 171, 13, ResultListOf(1).caption, -1, 1},
    {ControlKind::kLabel, "Label2", 464, 48, 169, 13, ResultListOf(2).caption, -1, 2},
    {ControlKind::kLabel, "Label3", 8, 168, 447, 13, ResultListOf(3).caption, -1, 3},
    {ControlKind::kLabel, "Label4", 8, 320, 150, 13, ResultListOf(4).caption, -1, 4},
    {ControlKind::kLabel, "Label5", 456, 320, 156, 13, ResultListOf(5).caption, -1, 5},
    {ControlKind::kLabel, "Label6", 8, 440, 101, 13, ResultListOf(6).caption, -1, 6},
    {ControlKind::kButton, "Button1", 168, 16, 577, 25,
     kItemCheck.button, 0, 0},
    {ControlKind::kListBox, "ListBox1", 8, 64, 449, 97, "", 1, 1},
    {ControlKind::kListBox, "ListBox2", 456, 64, 441, 97, "", 2, 2},
    {ControlKind::kListBox, "ListBox3", 8, 184, 889, 97, "", 3, 3},
    {ControlKind::kButton, "Button2", 168, 288, 577, 25,
     kNpcCheck.button, 4, 0},
    {ControlKind::kListBox, "ListBox4", 8, 336, 449, 97, "", 5, 4},
    {ControlKind::kListBox, "ListBox5", 456, 336, 441, 97, "", 6, 5},
    {ControlKind::kListBox, "ListBox6", 8, 456, 889, 97, "", 7, 6},
}};

// A control's place in a canvas of `width` x `height` pixels at 96 dpi,
// the room the window gives its controls. At the table's canvas size
// (kCanvasWidth x kCanvasHeight), and smaller (which scrolls), every
// control keeps its place from the table. Larger, the six list boxes share
// the extra room: the two side by side each take half of the extra width,
// a list box across the window all of it, and the four rows of list boxes
// each a quarter of the extra height; labels and buttons move with the
// lists below and beside them, and the buttons stay centred over them.
// A front end that keeps the table's places up to its start size passes
// the canvas size plus what its client area has grown since.
struct ControlPlace {
  int left, top, width, height;
  friend constexpr bool operator==(const ControlPlace&, const ControlPlace&) = default;
};

namespace window_layout_internal {
// The tops of the four rows of list boxes.
inline constexpr std::array<int, 4> kListRowTops = {64, 184, 336, 456};
// A control left of this is in the left column.
inline constexpr int kMiddle = kCanvasWidth / 2;
}  // namespace window_layout_internal

constexpr ControlPlace GrownPlace(const ControlSpec& control, int width,
                                  int height) {
  namespace in = window_layout_internal;
  const int extra_width = width > kCanvasWidth ? width - kCanvasWidth : 0;
  const int extra_height = height > kCanvasHeight ? height - kCanvasHeight : 0;
  ControlPlace place{control.left, control.top, control.width, control.height};
  // Row r gets its quarter; the rounding goes to the last rows.
  const auto row_extra = [extra_height](int row) {
    return extra_height * (row + 1) / 4 - extra_height * row / 4;
  };
  for (int row = 0; row < int(in::kListRowTops.size()); ++row) {
    if (in::kListRowTops[size_t(row)] < control.top) {
      place.top += row_extra(row);
    } else if (in::kListRowTops[size_t(row)] == control.top &&
               control.kind == ControlKind::kListBox) {
      place.height += row_extra(row);
    }
  }
  const int half = extra_width / 2;
  switch (control.kind) {
    case ControlKind::kListBox:
      if (control.width > kCanvasWidth * 3 / 4) {  // across the window
        place.width += extra_width;
      } else if (control.left < in::kMiddle) {
        place.width += half;
      } else {
        place.left += half;
        place.width += extra_width - half;
      }
      break;
    case ControlKind::kLabel:
      if (control.left >= in::kMiddle) place.left += half;
      break;
    case ControlKind::kButton:
      place.left += half;
      break;
  }
  return place;
}

// The canvas that holds the controls so grown: the table's at least.
constexpr ControlPlace GrownCanvas(int width, int height) {
  return {0, 0, width > kCanvasWidth ? width : kCanvasWidth,
          height > kCanvasHeight ? height : kCanvasHeight};
}

// The control with this name; the table has every name the window uses.
constexpr const ControlSpec& ControlNamed(std::string_view name) {
  for (const ControlSpec& c : kControls) {
    if (c.name == name) return c;
  }
  return kControls[0];  // not reached for the names above
}

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_LAYOUT_H_
