// Prints where tools/screenshot clicks, from the window's one layout table:
// a line "NAME X Y" for each button (its centre) and each list box (the
// middle of its first line, a third of the way across), in pixels within
// the client area.
#include <cstdio>
#include <string>

#include "ui/window_layout.h"

int main() {
  for (const velkaro::ControlSpec& c : velkaro::kControls) {
    const std::string name(c.name);
    switch (c.kind) {
      case velkaro::ControlKind::kButton:
        std::printf("%s %d %d\n", name.c_str(), c.left + c.width / 2,
                    c.top + c.height / 2);
        break;
      case velkaro::ControlKind::kListBox:
        // Inside the box's two-pixel sunken frame.
        std::printf("%s %d %d\n", name.c_str(), c.left + c.width / 3,
                    c.top + 2 + velkaro::kListLineHeight / 2);
        break;
      case velkaro::ControlKind::kLabel:
        break;
    }
  }
  std::printf("Status %d %d\n", velkaro::kStatusLeft + 100,
              velkaro::kCanvasHeight + velkaro::kStatusHeight / 2);
  return 0;
}
