#include "ui/win32/list_box_lines.h"

#include "checks/errors.h"
#include "ui/window_behaviour.h"

namespace velkaro {
namespace {

// Turns the box's drawing off for its lifetime and draws the box anew once
// at its end.
class NoRedraw {
 public:
  explicit NoRedraw(HWND box) : box_(box) {
    SendMessageW(box_, WM_SETREDRAW, FALSE, 0);
  }
  ~NoRedraw() {
    SendMessageW(box_, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(box_, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
  NoRedraw(const NoRedraw&) = delete;
  NoRedraw& operator=(const NoRedraw&) = delete;

 private:
  HWND box_;
};

}  // namespace

void ListBoxLines::append(const Finding& finding) {
  lines_.push_back(LineText(finding.text));
}

void ListBoxLines::AddToBox() {
  std::vector<std::wstring> lines;
  lines.swap(lines_);
  if (lines.empty()) return;
  size_t bytes = 0;
  for (const std::wstring& line : lines) {
    bytes += (line.size() + 1) * sizeof(wchar_t);
  }
  NoRedraw quiet(box_);
  SendMessageW(box_, LB_INITSTORAGE, lines.size(), bytes);
  for (const std::wstring& line : lines) {
    const LRESULT added = SendMessageW(box_, LB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(line.c_str()));
    if (added == LB_ERR || added == LB_ERRSPACE) {
      throw CheckError(kUnableToInsertLine);
    }
  }
}

std::wstring LineText(std::string_view bytes) {
  const std::u16string text = ShownLine(bytes);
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
