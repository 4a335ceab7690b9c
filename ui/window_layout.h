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

// The control with this name; the table has every name the window uses.
constexpr const ControlSpec& ControlNamed(std::string_view name) {
  for (const ControlSpec& c : kControls) {
    if (c.name == name) return c;
  }
  return kControls[0];  // not reached for the names above
}

// ---- A window larger than its start ------------------------------------

// A control's edges within the client area, in whatever pixels the caller
// lays out in (96 dpi or scaled).
struct ControlEdges {
  int left = 0, top = 0, right = 0, bottom = 0;
  friend constexpr bool operator==(const ControlEdges&, const ControlEdges&) = default;
};

// The four rows of lists (ListBox1 and 2, ListBox3, ListBox4 and 5,
// ListBox6), by their tops at 96 dpi, and the edge between the two columns.
inline constexpr std::array<int, 4> kListRowTops = {64, 184, 336, 456};
inline constexpr int kRightColumnLeft = 456;

// What row `extra` pixels give: `row` of `rows` shares, the last takes
// what rounding leaves.
constexpr int ShareOf(int extra, int row, int rows) {
  return extra * (row + 1) / rows - extra * row / rows;
}
// How far the rows above `row` have grown.
constexpr int GrowthAbove(int extra, int row, int rows) { return extra * row / rows; }

// The edges of `spec` in a client area `extra_width` x `extra_height`
// pixels larger than the canvas, from its edges `start` at the canvas's
// size (the same pixels). The four rows of lists share the extra height
// and the two columns the extra width; the lists across the window take
// all of it; captions and buttons move with the lists below them and keep
// their size, the buttons centred over the lists. No extra gives `start`;
// less than none counts as none (the window scrolls).
constexpr ControlEdges GrownEdges(const ControlSpec& spec, ControlEdges start,
                                  int extra_width, int extra_height) {
  const int w = extra_width > 0 ? extra_width : 0;
  const int h = extra_height > 0 ? extra_height : 0;
  const int rows = int(kListRowTops.size());
  const int half = w / 2;
  ControlEdges grown = start;
  if (spec.kind == ControlKind::kListBox) {
    int row = 0;
    while (row + 1 < rows && kListRowTops[size_t(row + 1)] <= spec.top) ++row;
    grown.top += GrowthAbove(h, row, rows);
    grown.bottom += GrowthAbove(h, row, rows) + ShareOf(h, row, rows);
    const bool across = spec.left + spec.width > kRightColumnLeft + 8 &&
                        spec.left < kRightColumnLeft;
    if (across) {
      grown.right += w;
    } else if (spec.left >= kRightColumnLeft) {
      grown.left += half;
      grown.right += w;
    } else {
      grown.right += half;
    }
    return grown;
  }
  // Captions and buttons sit above the first row whose top is below theirs.
  int row = 0;
  while (row < rows && kListRowTops[size_t(row)] <= spec.top) ++row;
  const int down = GrowthAbove(h, row, rows);
  const int across = spec.kind == ControlKind::kButton || spec.left >= kRightColumnLeft
                         ? half
                         : 0;
  grown.left += across;
  grown.right += across;
  grown.top += down;
  grown.bottom += down;
  return grown;
}

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_LAYOUT_H_
