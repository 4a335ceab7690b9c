// A LISTBOX control as a result list: a check's lines are collected as it
// appends them and added at the end of the box in one fill (AddToBox), with
// the box's room reserved first and its drawing off until the last line is
// in, so a large result costs one redraw. A line wider than the box makes
// it scroll sideways. Each line shows as Windows-1251
// text through the wide-character API whatever the system's code page, up
// to its first byte 0, with every other control byte shown as its visible
// mark (ShownLine, ui/window_behaviour.h), so no byte of the data breaks a
// line.
//
// A line that the box refuses (LB_ERR, LB_ERRSPACE) throws CheckError with
// kUnableToInsertLine; the lines added before it stay in the box.
#ifndef VELKARO_UI_WIN32_LIST_BOX_LINES_H_
#define VELKARO_UI_WIN32_LIST_BOX_LINES_H_

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "checks/finding.h"

namespace velkaro {

// Where a line of a box comes from: its record, and for a mismatch the
// client record it was compared with (none when `client.file` is empty).
struct LineRecord {
  std::string file;  // as the check names it, "Script\Itemdata.txt"
  int64_t line = 0;
  bool mismatch = false;
  std::string client_file;
  int64_t client_line = 0;
};

class ListBoxLines final : public ResultList {
 public:
  // `records`, when given, gets each added line's record, in step with the
  // box's lines.
  explicit ListBoxLines(HWND box, std::vector<LineRecord>* records = nullptr)
      : box_(box), records_(records) {}
  void append(const Finding& finding) override;

  // Adds the lines appended so far to the box and forgets them.
  void AddToBox();

  // How many lines were appended since the last AddToBox.
  size_t pending() const { return lines_.size(); }

 private:
  HWND box_;
  std::vector<LineRecord>* records_;
  std::vector<std::wstring> lines_;
  std::vector<LineRecord> pending_records_;
};

// The text a box shows for a line's bytes: up to the first byte 0, each
// byte decoded as Windows-1251, control bytes as their marks, a line of
// more than kListLineMost characters cut there (ListBoxLine).
std::wstring LineText(std::string_view bytes);

// The lines a box holds, in order.
std::vector<std::wstring> BoxLines(HWND box);

// One line of a box, or empty when there is none at `index`.
std::wstring BoxLine(HWND box, int index);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_LIST_BOX_LINES_H_
