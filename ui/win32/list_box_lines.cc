#include "ui/win32/list_box_lines.h"

#include "checks/cp1251.h"
#include "checks/errors.h"

namespace velkaro {

void ListBoxLines::append(const Finding& finding) {
  const std::wstring text = LineText(finding.text);
  const LRESULT added = SendMessageW(box_, LB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(text.c_str()));
  if (added == LB_ERR || added == LB_ERRSPACE) {
    throw CheckError(kUnableToInsertLine);
  }
}

std::wstring LineText(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  const std::u16string text = Cp1251ToUtf16(bytes);
  return std::wstring(text.begin(), text.end());
}

std::wstring BoxLine(HWND box, int index) {
  const LRESULT length = SendMessageW(box, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR) return {};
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
