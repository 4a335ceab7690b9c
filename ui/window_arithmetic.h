// The window's arithmetic that needs no toolkit: how a program's words join
// into one Windows command line, how the status line's parts lay out into
// lines of a given width, and where the scroll bars go and how far the
// canvas grows. Each front end measures and draws; these decide.
#ifndef VELKARO_UI_WINDOW_ARITHMETIC_H_
#define VELKARO_UI_WINDOW_ARITHMETIC_H_

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/window_behaviour.h"

namespace velkaro {

// A command line word as a program's C runtime splits it back: bare where
// it has no space, tab or quote, else quoted with its backslashes doubled
// where they stand before a quote. Works on UTF-8 bytes as well, since only
// ASCII bytes decide.
std::string QuotedWord(const std::string& word);

// The words joined into one command line, each quoted as QuotedWord does.
std::string CommandLineOf(const std::vector<std::string>& words);

// `text` with each "\n" made "\r\n", as Windows' clipboard wants lines.
std::wstring WithCrLf(std::wstring_view text);

// The non-empty parts, a blank line between each two, as a box shows them.
std::string Paragraphs(std::initializer_list<std::string> parts);

// How many characters its longest line has and how many lines a text
// broken at "\n" takes, for a box as large as the text in a fixed font.
struct TextSize {
  int columns = 0, rows = 1;
};
TextSize TextSizeOf(std::wstring_view text);

// The edit box of a text dialog, in a font of `char_width` on average and
// `line_height`: read only, as large as `text` (a little room beside it) but
// never narrower than `least_width`; else one line `least_width` wide, with
// `padding` for its frame.
struct BoxSize {
  int width = 0, height = 0;
};
BoxSize TextBoxSize(std::wstring_view text, bool read_only, int char_width, int line_height,
                    int least_width, int padding);

// A setting's value as a number where it is one: "true" and "false" as 1
// and 0, up to nine digits as their number; else nothing.
std::optional<unsigned long> SettingNumber(const std::string& value);

// The last part of a Windows path: what follows its last "\\" or "/".
std::wstring_view WindowsFileName(std::wstring_view path);

// The lines, `between` each two.
std::wstring JoinedLines(const std::vector<std::wstring>& lines, std::wstring_view between);

// `path` with each "/" made Windows' own separator, for any program.
std::wstring WindowsSeparators(std::wstring path);

// `path` with Windows' separators and none at its end (but a drive's
// root's).
std::wstring WindowsNativePath(std::wstring path);

// The names of the `paths` (in Windows' form) that lie right in `folder`,
// in their order; `same` compares two paths as the file system does.
std::vector<std::wstring> NamesIn(
    const std::wstring& folder, const std::vector<std::wstring>& paths,
    const std::function<bool(const std::wstring&, const std::wstring&)>& same);

// The record limit typed into a box: a positive number, else nothing.
std::optional<int> TypedRecordLimit(const std::string& typed);

// The last line of `text` (all of it without a "\n").
std::wstring LastLine(const std::wstring& text);

// The folder a Windows path names its file in: "." for a bare name, the
// drive's root ("C:\\") for a file in it.
std::wstring WindowsFolderOf(const std::wstring& path);

// The status line's parts (the folder first) laid out into lines no wider
// than `width` by `width_of`: each part on the line before where it fits,
// else on a line of its own; one wider than a line (an error naming a long
// path) goes on at its spaces. A first part too long for a line gives way
// in its middle (an ellipsis); a count never. Parts stand `gap` apart.
// Where that takes more than `most_lines` lines (0: any number), the folder
// gives way further, to the start of the part after it on its line (down
// to a quarter of the line), and then every part flows on in pieces, each
// ending in its " · ", so that the counts fit in fewer lines.
std::vector<std::wstring> StatusLines(std::vector<std::wstring> parts, int width,
                                      const std::function<int(const std::wstring&)>& width_of,
                                      std::wstring_view gap = L"    ",
                                      size_t most_lines = 0);

// A piece of the status line and where it starts on its line.
struct StatusPiece {
  std::string text;  // UTF-8
  int x = 0;
};

// The status line's parts laid out as pieces on lines no wider than
// `width` by `width_of`, each part whole where it fits on the line, else on
// a new one; a part wider than a line breaks after its " · ", each piece
// whole where it fits a line, else at its spaces and, in a word wider than a
// line (a path), after its slashes. A first part of the folder gives way first: shortened by
// `elide_middle` (to at most the room it is given) so that the part after
// it shares its line where the folder can keep `folder_least` of its width.
// No count is ever cut.
std::vector<std::vector<StatusPiece>> StatusPieces(
    const std::vector<StatusPart>& parts, int width,
    const std::function<int(const std::string&)>& width_of,
    const std::function<std::string(const std::string&, int room)>& elide_middle,
    int folder_least = 160);

// Where a canvas of `canvas` size goes in a client area: which scroll bars
// show, the clamped scroll positions and the size the canvas grows to.
struct ScrollPlace {
  bool horizontal = false, vertical = false;
  int width = 0, height = 0;  // the client area without the bars that show
  int x = 0, y = 0;           // the scroll positions
  int range_height = 0;       // what the vertical bar scrolls: canvas and strip
  int grown_width = 0, grown_height = 0;
};

struct ScrollInput {
  int width = 0, height = 0;  // the client area without either scroll bar
  int bar_width = 0, bar_height = 0;
  int canvas_width = 0, canvas_height = 0;
  int status_height = 0;  // the status strip's, below the canvas
  int start_width = 0, start_height = 0;  // the client area at the start size
  int x = 0, y = 0;       // the scroll positions so far
};

// Larger than at the start, the canvas grows and the lists share the room;
// at the start size and below it stays the table's, with scroll bars. A
// status strip taller than the room below the canvas scrolls with it.
ScrollPlace PlaceScroll(const ScrollInput& in);

// What a scroll bar request asks for.
enum class ScrollRequest { kLineBack, kLineOn, kPageBack, kPageOn, kTrack, kFirst, kLast };

// The scroll position that shows [low, high) in a page of `page` from
// `pos`, moved as little as it can; where both ends cannot show, the start.
int ScrollToShow(int pos, int page, int low, int high);

// The scroll position after `request`, within [0, max + 1 - page].
int ScrolledTo(ScrollRequest request, int pos, int page, int min, int max, int track,
               int line);

}  // namespace velkaro

#endif  // VELKARO_UI_WINDOW_ARITHMETIC_H_
