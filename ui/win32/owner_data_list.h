// A result list box that holds no copies of its lines: a LISTBOX with
// LBS_NODATA and owner-drawn lines of one height, which draws each visible
// line from the lines kept here, in the box's font and colours as a plain
// list box draws them. Adding any number of lines is one LB_SETCOUNT, so a
// list of 100,000 lines fills at once.
//
// The box still answers LB_GETTEXTLEN and LB_GETTEXT from the kept lines,
// and LB_RESETCONTENT empties them, so whatever reads a list box's lines
// reads these. The sideways scrolling width follows the widest line, each
// line's width summed from a table of the font's character widths rather
// than measured by the system.
#ifndef VELKARO_UI_WIN32_OWNER_DATA_LIST_H_
#define VELKARO_UI_WIN32_OWNER_DATA_LIST_H_

#include <windows.h>

#include <string>
#include <vector>

namespace velkaro {

class OwnerDataList {
 public:
  // The styles a box needs beside its others.
  static constexpr DWORD kStyle = LBS_NODATA | LBS_OWNERDRAWFIXED;

  // Takes over `box`, a LISTBOX made with kStyle, until it is destroyed or
  // this object goes.
  explicit OwnerDataList(HWND box);
  ~OwnerDataList();
  OwnerDataList(const OwnerDataList&) = delete;
  OwnerDataList& operator=(const OwnerDataList&) = delete;

  // The list of `box`, or null for a box that is no owner-data list.
  static OwnerDataList* Of(HWND box);

  // Adds the lines at the end. When the box takes no more, none of them
  // is added and CheckError(kUnableToInsertLine) is thrown.
  void Append(std::vector<std::wstring>&& lines);

  const std::vector<std::wstring>& lines() const { return lines_; }

  // Draws a line, for WM_DRAWITEM sent to the box's parent.
  void Draw(const DRAWITEMSTRUCT& item) const;

  // The sideways width anew, after the font changed.
  void FitWidth();

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  // The width of `line` in the box's font, from the table of widths.
  int WidthOf(const std::wstring& line);
  void WidenTo(int width);

  HWND box_;
  std::vector<std::wstring> lines_;
  std::vector<int> char_widths_;  // by UTF-16 unit; -1 until asked
  HFONT widths_font_ = nullptr;   // the font char_widths_ is of
  int widest_ = 0;
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_OWNER_DATA_LIST_H_
