#include "ui/win32/list_box_lines.h"

#include <algorithm>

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

// Makes the box's scrolling width that of its widest line, so that a long
// line can be scrolled to its end.
void WidenToFit(HWND box, const std::vector<std::wstring>& lines) {
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(
      dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  LONG widest = static_cast<LONG>(SendMessageW(box, LB_GETHORIZONTALEXTENT, 0, 0));
  for (const std::wstring& line : lines) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    // The few pixels of the box's margin before a line.
    widest = std::max(widest, size.cx + 4);
  }
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  RECT client;
  GetClientRect(box, &client);
  if (widest > client.right) {
    SendMessageW(box, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
  }
}

}  // namespace

void ListBoxLines::append(const Finding& finding) {
  lines_.push_back(LineText(finding.text));
  if (records_ == nullptr) return;
  LineRecord record;
  record.file = finding.source.file;
  record.line = finding.source.line;
  record.mismatch = finding.list == 3 || finding.list == 6;
  record.client_file = finding.client.file;
  record.client_line = finding.client.line;
  pending_records_.push_back(std::move(record));
}

void ListBoxLines::AddToBox() {
  std::vector<std::wstring> lines;
  lines.swap(lines_);
  std::vector<LineRecord> records;
  records.swap(pending_records_);
  if (lines.empty()) return;
  size_t bytes = 0;
  for (const std::wstring& line : lines) {
    bytes += (line.size() + 1) * sizeof(wchar_t);
  }
  NoRedraw quiet(box_);
  SendMessageW(box_, LB_INITSTORAGE, lines.size(), bytes);
  WidenToFit(box_, lines);
  size_t i = 0;
  for (const std::wstring& line : lines) {
    const LRESULT added = SendMessageW(box_, LB_ADDSTRING, 0,
                                       reinterpret_cast<LPARAM>(line.c_str()));
    if (added == LB_ERR || added == LB_ERRSPACE) {
      throw CheckError(kUnableToInsertLine);
    }
    if (records_ != nullptr) {
      records_->push_back(std::move(records[i]));
    }
    ++i;
  }
}

std::wstring LineText(std::string_view bytes) {
  const std::u16string text = ListBoxLine(bytes);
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
