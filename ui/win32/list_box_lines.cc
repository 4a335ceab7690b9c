/*
 * Converts result lines to the boxes' wide text and reads a list box's lines back with
 * LB_GETTEXTLEN and LB_GETTEXT. A line the box reports an error for comes back empty.
 */
#include "ui/win32/list_box_lines.h"

#include "ui/window_behaviour.h"

namespace velkaro {

std::wstring LineText(std::string_view bytes, const Catalog& texts) {
  const std::u16string text = ListBoxLine(texts, bytes);
  return std::wstring(text.begin(), text.end());
}

std::wstring BoxLine(HWND box, int index) {
  const LRESULT length = SendMessageW(box, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
  // One character more for the terminating 0 that LB_GETTEXT writes; the string is then cut to the
  // count it returns.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT got = SendMessageW(box, LB_GETTEXT, index,
                                   reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR ? 0 : static_cast<size_t>(got));
  return text;
}

std::vector<std::wstring> BoxLines(HWND box) {
  const LRESULT count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  std::vector<std::wstring> lines;
  for (LRESULT i = 0; i < count; ++i) {
    lines.push_back(BoxLine(box, static_cast<int>(i)));
  }
  return lines;
}

}  // namespace velkaro
