// What a test reads off the window's controls as another program would:
// a list box's lines through LB_GETTEXT, a control's text.
#ifndef VELKARO_TESTS_WIN32_BOX_LINES_H_
#define VELKARO_TESTS_WIN32_BOX_LINES_H_

#include <windows.h>

#include <string>
#include <vector>

namespace velkaro {

// One line of a box, or empty when there is none at `index`.
inline std::wstring BoxLine(HWND box, int index) {
  const LRESULT length = SendMessageW(box, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(box, LB_GETTEXT, index,
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
  return text;
}

// The lines a box holds, in order.
inline std::vector<std::wstring> BoxLines(HWND box) {
  const LRESULT count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  std::vector<std::wstring> lines;
  for (LRESULT i = 0; i < count; ++i) lines.push_back(BoxLine(box, static_cast<int>(i)));
  return lines;
}

// The text a control shows: the status line's lines, a caption.
inline std::wstring ControlText(HWND control) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace velkaro

#endif  // VELKARO_TESTS_WIN32_BOX_LINES_H_
