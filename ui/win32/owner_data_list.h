// A result list box that holds no copies of its lines: a LISTBOX with
// LBS_NODATA and owner-drawn lines of one height, which draws each visible
// line from lines kept elsewhere (the window controller's), asked for by
// row through a LineSource, in the box's font and colours as a plain list
// box draws them. The box knows only how many of those lines it shows:
// adding any number of lines is one LB_SETCOUNT, so a list of 100,000
// lines fills at once.
//
// The box still answers LB_GETTEXTLEN and LB_GETTEXT with the text it
// draws, and LB_RESETCONTENT empties it, so whatever reads a list box's
// lines reads these. The sideways scrolling width follows the widest line,
// each line's width summed by byte from a table of the font's character
// widths rather than measured by the system.
#ifndef VELKARO_UI_WIN32_OWNER_DATA_LIST_H_
#define VELKARO_UI_WIN32_OWNER_DATA_LIST_H_

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro {

class OwnerDataList {
 public:
  // The styles a box needs beside its others.
  static constexpr DWORD kStyle = LBS_NODATA | LBS_OWNERDRAWFIXED;

  // The bytes of line `row`, for every row below the count shown; the
  // bytes stay valid until the next change of the count.
  using LineSource = std::function<std::string_view(size_t row)>;

  // Takes over `box`, a LISTBOX made with kStyle, until it is destroyed or
  // this object goes.
  OwnerDataList(HWND box, LineSource source);
  ~OwnerDataList();
  OwnerDataList(const OwnerDataList&) = delete;
  OwnerDataList& operator=(const OwnerDataList&) = delete;

  // The list of `box`, or null for a box that is no owner-data list.
  static OwnerDataList* Of(HWND box);

  // Shows the source's first `count` lines; the lines from the count shown
  // before are the new ones. When the box takes no more, it shows what it
  // showed before and CheckError(kUnableToInsertLine) is thrown.
  void SetCount(size_t count);
  // Shows the source's first `count` lines in place of those it showed, as
  // if emptied first (no line selected, scrolled to the top and the left)
  // but without emptying the box, which would hide its scroll bar only to
  // show it again. When the box takes no more, it shows none and
  // CheckError(kUnableToInsertLine) is thrown.
  void Replace(size_t count);
  size_t count() const { return count_; }
  // Shows no line.
  void Clear();

  // Holds the box's drawing, and its scroll bars, until ReleaseDrawing:
  // a box that gets its first lines shows its scroll bar, which under Wine
  // takes 10 to 20 ms a box, so that a window filling six boxes draws them
  // one message at a time.
  void HoldDrawing();
  // Draws the box as it is now, scroll bars and all, when it was held.
  void ReleaseDrawing();
  bool DrawingHeld() const { return drawing_held_; }

  // Lines of UTF-8 text rather than of the data's bytes.
  void ShowUtf8() { utf8_ = true; }

  // The text the box draws for line `row`: its bytes as ShownLine
  // (ui/window_behaviour.h) shows them, or as UTF-8.
  std::wstring ShownText(size_t row) const;

  // Draws a line, for WM_DRAWITEM sent to the box's parent.
  void Draw(const DRAWITEMSTRUCT& item) const;

  // The sideways width anew, after the font changed.
  void FitWidth();

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  // The width of `line` in the box's font, from the table of widths.
  int WidthOf(const std::wstring& line);
  // The width of line `row`, summed from the table of widths by byte
  // without making its text.
  int RowWidth(size_t row);
  void WidenTo(int width);

  HWND box_;
  LineSource source_;
  size_t count_ = 0;
  std::vector<int> char_widths_;  // by UTF-16 unit; -1 until asked
  HFONT widths_font_ = nullptr;   // the font char_widths_ is of
  std::vector<int> byte_widths_;  // of each byte's shown character; empty until asked
  int widest_ = 0;
  bool drawing_held_ = false;
  bool utf8_ = false;
};

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_OWNER_DATA_LIST_H_
