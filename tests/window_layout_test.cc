// The window's controls in a client area larger than the canvas: at the
// canvas's size exactly the table; larger, the lists share the room in
// rows and columns and nothing overlaps or leaves the client area.
#include <gtest/gtest.h>

#include <string_view>

#include "ui/window_layout.h"

namespace velkaro {
namespace {

ControlEdges TableEdges(const ControlSpec& spec) {
  return {spec.left, spec.top, spec.left + spec.width, spec.top + spec.height};
}

ControlEdges Grown(std::string_view name, int extra_width, int extra_height) {
  const ControlSpec& spec = ControlNamed(name);
  return GrownEdges(spec, TableEdges(spec), extra_width, extra_height);
}

bool Overlap(const ControlEdges& a, const ControlEdges& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(WindowLayoutTest, AtTheCanvasSizeOrSmallerEveryControlIsWhereTheTablePutsIt) {
  for (const ControlSpec& spec : kControls) {
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{-100, -40}, std::pair{0, -1}}) {
      EXPECT_EQ(GrownEdges(spec, TableEdges(spec), w, h), TableEdges(spec))
          << spec.name << " " << w << " x " << h;
    }
  }
}

TEST(WindowLayoutTest, LargerTheListsShareTheRoomAndTheRestMovesWithThem) {
  // 1920 x 1017, a maximized window's client area on a common screen;
  // odd extras, to see the rounding.
  for (const auto& [w, h] : {std::pair{1023, 447}, std::pair{1, 3}, std::pair{400, 0},
                             std::pair{0, 401}}) {
    const int width = kCanvasWidth + w, height = kCanvasHeight + h;
    // The four rows of lists share the height: ListBox6 ends at the bottom,
    // and each row gets a quarter, give or take the rounding.
    EXPECT_EQ(Grown("ListBox6", w, h).bottom, height);
    for (std::string_view box : {"ListBox1", "ListBox3", "ListBox4", "ListBox6"}) {
      const ControlEdges e = Grown(box, w, h);
      EXPECT_NEAR(e.bottom - e.top, 97 + h / 4, 1) << box;
    }
    // The columns share the width; the lists across take all of it.
    EXPECT_EQ(Grown("ListBox2", w, h).right, width);
    EXPECT_EQ(Grown("ListBox3", w, h).right, width);
    EXPECT_EQ(Grown("ListBox6", w, h).right, width);
    EXPECT_EQ(Grown("ListBox5", w, h).right, width);
    EXPECT_GE(Grown("ListBox1", w, h).right, Grown("ListBox2", w, h).left);  // they meet
    EXPECT_NEAR(Grown("ListBox1", w, h).right - Grown("ListBox1", w, h).left,
                Grown("ListBox2", w, h).right - Grown("ListBox2", w, h).left, 9);
    // A caption stays just above its list, a button between its rows and
    // centred, each of its own size.
    for (const auto& [label, box] : {std::pair{"Label1", "ListBox1"}, std::pair{"Label2", "ListBox2"},
                                     std::pair{"Label3", "ListBox3"}, std::pair{"Label4", "ListBox4"},
                                     std::pair{"Label5", "ListBox5"}, std::pair{"Label6", "ListBox6"}}) {
      const ControlSpec& l = ControlNamed(label);
      const ControlSpec& b = ControlNamed(box);
      EXPECT_EQ(Grown(box, w, h).top - Grown(label, w, h).top, b.top - l.top) << label;
      EXPECT_EQ(Grown(label, w, h).left - Grown(box, w, h).left, l.left - b.left) << label;
      EXPECT_EQ(Grown(label, w, h).right - Grown(label, w, h).left, l.width) << label;
    }
    const ControlEdges button2 = Grown("Button2", w, h);
    EXPECT_EQ(button2.right - button2.left, 577);
    EXPECT_NEAR(button2.left + button2.right, width + 168 + 745 - kCanvasWidth, 1);
    EXPECT_GE(button2.top, Grown("ListBox3", w, h).bottom);
    EXPECT_LE(button2.bottom, Grown("Label4", w, h).top);
    // Nothing overlaps what it did not overlap in the table.
    for (const ControlSpec& a : kControls) {
      for (const ControlSpec& b : kControls) {
        if (&a == &b || Overlap(TableEdges(a), TableEdges(b))) continue;
        EXPECT_FALSE(Overlap(Grown(a.name, w, h), Grown(b.name, w, h)))
            << a.name << " and " << b.name << " at " << w << " x " << h;
      }
    }
  }
}

}  // namespace
}  // namespace velkaro
