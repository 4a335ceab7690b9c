// Prints where each control of the window's table is, one a line:
//   NAME LEFT TOP WIDTH HEIGHT CENTRE_X CENTRE_Y
// in pixels of the client area, so that scripts that drive the window
// (tools/screenshot-windows) click where the table puts a control.
#include <cstdio>

#include "ui/window_layout.h"

int main() {
  for (const velkaro::ControlSpec& c : velkaro::kControls) {
    std::printf("%.*s %d %d %d %d %d %d\n", static_cast<int>(c.name.size()),
                c.name.data(), c.left, c.top, c.width, c.height,
                c.left + c.width / 2, c.top + c.height / 2);
  }
  return 0;
}
