// The window's arithmetic without a toolkit: command line words, the status
// line's lines and the scroll bars' places.
#include "ui/window_arithmetic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <optional>

namespace velkaro {
namespace {

TEST(QuotedWord, SplitsBackAsTheCRuntimeReadsIt) {
  const struct {
    std::string word, quoted;
  } cases[] = {
      {"notepad.exe", "notepad.exe"},
      {"", "\"\""},
      {"C:\\Program Files\\ed.exe", "\"C:\\Program Files\\ed.exe\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},          // backslashes before a quote double
      {"end with\\", "\"end with\\\\\""},     // and before the closing quote
      {"C:\\no\\space", "C:\\no\\space"},     // elsewhere they stay single
      {"tab\there", "\"tab\there\""},
      {"\xd0\xb4\xd0\xb0 \xd0\xbd\xd0\xb5\xd1\x82", "\"\xd0\xb4\xd0\xb0 \xd0\xbd\xd0\xb5\xd1\x82\""},
  };
  for (const auto& c : cases) EXPECT_EQ(QuotedWord(c.word), c.quoted) << c.word;
  EXPECT_EQ(CommandLineOf({"ed", "+12", "C:\\Game dir\\Script\\x.txt"}),
            "ed +12 \"C:\\Game dir\\Script\\x.txt\"");
}

TEST(WithCrLf, MakesEveryLineEndTwoCharacters) {
  EXPECT_EQ(WithCrLf(L"a\nb\n"), L"a\r\nb\r\n");
  EXPECT_EQ(WithCrLf(L"no end"), L"no end");
}

// One unit of width a character: the lines are easy to read off.
int Chars(const std::wstring& text) { return int(text.size()); }

TEST(StatusLines, PartsShareALineWhereTheyFit) {
  const std::vector<std::wstring> parts = {L"C:\\Game", L"Items: 3", L"NPCs: 2"};
  EXPECT_EQ(StatusLines(parts, 100, Chars),
            std::vector<std::wstring>({L"C:\\Game    Items: 3    NPCs: 2"}));
  EXPECT_EQ(StatusLines(parts, 20, Chars),
            std::vector<std::wstring>({L"C:\\Game    Items: 3", L"NPCs: 2"}));
  EXPECT_EQ(StatusLines(parts, 8, Chars),
            std::vector<std::wstring>({L"C:\\Game", L"Items: 3", L"NPCs: 2"}));
  EXPECT_EQ(StatusLines({}, 10, Chars), std::vector<std::wstring>({L""}));
}

TEST(StatusLines, AWidePartGoesOnAtItsSpacesAndNoCountIsCut) {
  EXPECT_EQ(StatusLines({L"F", L"one two three four"}, 9, Chars),
            std::vector<std::wstring>({L"F    one", L"two three", L"four"}));
  // A word wider than the line stands whole on a line of its own.
  EXPECT_EQ(StatusLines({L"F", L"x 1234567890"}, 5, Chars),
            std::vector<std::wstring>({L"F", L"x", L"1234567890"}));
}

TEST(StatusLines, ALongFolderGivesWayInItsMiddle) {
  const std::vector<std::wstring> lines =
      StatusLines({L"C:\\a\\very\\long\\folder\\name", L"Items: 3"}, 12, Chars);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], L"C:\\a\\\u2026\\name");
  EXPECT_EQ(lines[1], L"Items: 3");
  // Never shorter than eight characters around the ellipsis.
  EXPECT_EQ(StatusLines({L"0123456789"}, 3, Chars)[0], L"0123\u20266789");
}

// Where the parts need more lines than the strip has, the folder gives way
// first and then the parts flow in pieces; every count stays whole on one
// line, every line fits.
TEST(StatusLines, TooManyLinesFlowInPiecesThenTheFolderGivesWay) {
  const std::vector<std::wstring> parts = {
      L"Folder C:\\Users\\me\\Games\\Data",
      L"Items 12:03:04: 1 missing in client \u00b7 2 missing in script \u00b7 3 names differ",
      L"NPCs 12:03:05: no findings",
      L"skills 12:03:05: 4 missing in client \u00b7 5 warnings"};
  const struct {
    int width;
    size_t lines, unlimited;  // with at most three lines asked for, and without
  } cases[] = {{200, 1, 1}, {80, 3, 3}, {75, 3, 4}, {66, 3, 4}, {60, 4, 4}, {45, 6, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    EXPECT_EQ(StatusLines(parts, c.width, Chars).size(), c.unlimited);
    const std::vector<std::wstring> lines = StatusLines(parts, c.width, Chars, L"    ", 3);
    EXPECT_EQ(lines.size(), c.lines);
    std::wstring all;
    for (const std::wstring& line : lines) {
      EXPECT_LE(int(line.size()), c.width) << line;
      all += line + L"\n";
    }
    // Every count whole on a line of its own, whatever it took.
    for (const std::wstring_view count :
         {L"Items 12:03:04: 1 missing in client", L"2 missing in script", L"3 names differ",
          L"NPCs 12:03:05: no findings", L"skills 12:03:05: 4 missing in client",
          L"5 warnings"}) {
      EXPECT_NE(all.find(count), std::wstring::npos) << std::wstring(count);
    }
  }
  // Where flowing is not enough, the folder shares its line with the first
  // count, shortened in its middle.
  EXPECT_EQ(StatusLines(parts, 75, Chars, L"    ", 3).front(),
            parts.front() + L"    Items 12:03:04: 1 missing in client \u00b7");
  EXPECT_EQ(StatusLines(parts, 66, Chars, L"    ", 3).front(),
            L"Folder C:\\Us\u2026e\\Games\\Data    Items 12:03:04: 1 missing in client \u00b7");
}

// The pieces' texts and places, one line a string: "x:text|x:text".
std::vector<std::string> Placed(const std::vector<std::vector<StatusPiece>>& lines) {
  std::vector<std::string> shown;
  for (const auto& line : lines) {
    std::string text;
    for (const StatusPiece& piece : line) {
      if (!text.empty()) text += '|';
      text += std::to_string(piece.x) + ':' + piece.text;
    }
    shown.push_back(text);
  }
  return shown;
}

int Bytes(const std::string& text) { return int(text.size()); }

// Keeps the first room - 1 bytes and marks the cut with "~".
std::string CutTo(const std::string& text, int room) {
  return int(text.size()) <= room ? text : text.substr(0, size_t(std::max(room - 1, 0))) + "~";
}

using Kind = StatusPart::Kind;

TEST(StatusPieces, PartsFollowEachOtherAndWrapWhole) {
  const std::vector<StatusPart> parts = {
      {Kind::kFolder, "Folder /g"}, {Kind::kCheck, "Items: 3"}, {Kind::kCheck, "NPCs: 2"}};
  EXPECT_EQ(Placed(StatusPieces(parts, 100, Bytes, CutTo)),
            std::vector<std::string>({"0:Folder /g|13:Items: 3|25:NPCs: 2"}));
  EXPECT_EQ(Placed(StatusPieces(parts, 24, Bytes, CutTo)),
            std::vector<std::string>({"0:Folder /g|13:Items: 3", "0:NPCs: 2"}));
  EXPECT_EQ(Placed(StatusPieces({}, 10, Bytes, CutTo)), std::vector<std::string>({""}));
}

TEST(StatusPieces, AWidePartBreaksAfterItsDots) {
  const std::vector<StatusPart> parts = {
      {Kind::kFolder, "F"}, {Kind::kCheck, "Items: 4 added \u00b7 1 missing \u00b7 2 differ"}};
  // Each piece keeps its dot and the space before it, so that the line
  // reads as the part does; "·" is two bytes of Bytes' width.
  EXPECT_EQ(Placed(StatusPieces(parts, 22, Bytes, CutTo)),
            std::vector<std::string>({"0:F|5:Items: 4 added \u00b7",
                                      "0:1 missing \u00b7|13:2 differ"}));
}

// An error that names a long path, wider than a line and without a dot to
// break after, goes on at its spaces and after the path's slashes: all of it
// shows.
TEST(StatusPieces, AWidePieceGoesOnAtItsSpacesAndSlashes) {
  const std::vector<StatusPart> parts = {
      {Kind::kFolder, "F"},
      {Kind::kCheckFileError, "toml 12: /games/data/velkaro.toml:7: no name"}};
  EXPECT_EQ(Placed(StatusPieces(parts, 16, Bytes, CutTo)),
            std::vector<std::string>({"0:F|5:toml|10:12:|14:/", "0:games/|6:data/",
                                      "0:velkaro.toml:7:", "0:no|3:name"}));
  // Each piece of a part broken after its dots goes on so too.
  const std::vector<StatusPart> counted = {
      {Kind::kFolder, "F"}, {Kind::kCheck, "Items: cancelled /a/b/c \u00b7 2 missing"}};
  EXPECT_EQ(Placed(StatusPieces(counted, 12, Bytes, CutTo)),
            std::vector<std::string>({"0:F|5:Items:", "0:cancelled", "0:/a/b/c|7:\u00b7",
                                      "0:2 missing"}));
}

TEST(StatusPieces, TheFolderGivesWaySoTheNextPartSharesItsLine) {
  const std::string folder = "Folder /" + std::string(40, 'd');
  const std::vector<StatusPart> parts = {{Kind::kFolder, folder}, {Kind::kCheck, "Items: 3"}};
  // Room for the folder's least beside "Items: 3": the folder takes the rest.
  EXPECT_EQ(Placed(StatusPieces(parts, 40, Bytes, CutTo, 20)),
            std::vector<std::string>({"0:" + folder.substr(0, 27) + "~|32:Items: 3"}));
  // No room for its least: the folder keeps the whole line and the count
  // goes below it, whole.
  EXPECT_EQ(Placed(StatusPieces(parts, 30, Bytes, CutTo, 20)),
            std::vector<std::string>({"0:" + folder.substr(0, 29) + "~", "0:Items: 3"}));
}

ScrollInput StartSized() {
  return {.width = 900, .height = 600, .bar_width = 17, .bar_height = 17,
          .canvas_width = 900, .canvas_height = 560, .status_height = 40,
          .start_width = 900, .start_height = 600};
}

TEST(PlaceScroll, AtTheStartSizeNoBarAndTheTablesCanvas) {
  const ScrollPlace place = PlaceScroll(StartSized());
  EXPECT_FALSE(place.horizontal);
  EXPECT_FALSE(place.vertical);
  EXPECT_EQ(place.grown_width, 900);
  EXPECT_EQ(place.grown_height, 560);
}

TEST(PlaceScroll, LargerTheCanvasGrowsBelowTheStatusStrip) {
  ScrollInput in = StartSized();
  in.width = 1200;
  in.height = 800;
  const ScrollPlace place = PlaceScroll(in);
  EXPECT_FALSE(place.horizontal || place.vertical);
  EXPECT_EQ(place.grown_width, 1200);
  EXPECT_EQ(place.grown_height, 760);  // the strip keeps its height
}

TEST(PlaceScroll, SmallerBarsShowAndOneMayBringTheOther) {
  ScrollInput in = StartSized();
  in.width = 800;  // narrower: a horizontal bar, whose height needs a vertical one
  in.canvas_height = 590;
  in.x = 5000;
  in.y = -3;
  const ScrollPlace place = PlaceScroll(in);
  EXPECT_TRUE(place.horizontal);
  EXPECT_TRUE(place.vertical);
  EXPECT_EQ(place.width, 783);
  EXPECT_EQ(place.height, 583);
  EXPECT_EQ(place.x, 900 - 783);  // clamped to the canvas
  EXPECT_EQ(place.y, 0);
  EXPECT_EQ(place.grown_width, 900);
  EXPECT_EQ(place.grown_height, 590);

  in.height = 700;  // room for the horizontal bar below the canvas
  const ScrollPlace tall = PlaceScroll(in);
  EXPECT_TRUE(tall.horizontal);
  EXPECT_FALSE(tall.vertical);
  EXPECT_EQ(tall.y, 0);
}

// A status line of more lines than the start strip's scrolls with the
// canvas: the bar's range holds every line, and wider the canvas grows
// no further than the strip leaves room for.
TEST(PlaceScroll, ATallerStatusStripScrollsWithTheCanvas) {
  ScrollInput in = StartSized();
  in.status_height = 80;
  in.width = in.start_width = 950;  // room for the vertical bar beside the canvas
  in.y = 1000;
  const ScrollPlace place = PlaceScroll(in);
  EXPECT_TRUE(place.vertical);
  EXPECT_FALSE(place.horizontal);
  EXPECT_EQ(place.range_height, 640);
  EXPECT_EQ(place.width, 933);
  EXPECT_EQ(place.y, 40);  // the strip's last line at the client area's foot
  EXPECT_EQ(place.grown_height, 560);

  in.height = 700;
  const ScrollPlace tall = PlaceScroll(in);
  EXPECT_FALSE(tall.vertical);
  EXPECT_EQ(tall.y, 0);
  EXPECT_EQ(tall.grown_height, 620);  // the strip below it, whole
}

TEST(ScrolledTo, EachRequestStaysWithinTheRange) {
  // A range of 0..999 with a page of 200: the last position is 800.
  const struct {
    ScrollRequest request;
    int pos, expected;
  } cases[] = {
      {ScrollRequest::kLineBack, 100, 92}, {ScrollRequest::kLineBack, 3, 0},
      {ScrollRequest::kLineOn, 100, 108},  {ScrollRequest::kLineOn, 799, 800},
      {ScrollRequest::kPageBack, 500, 300}, {ScrollRequest::kPageOn, 500, 700},
      {ScrollRequest::kPageOn, 700, 800},  {ScrollRequest::kTrack, 0, 333},
      {ScrollRequest::kFirst, 500, 0},     {ScrollRequest::kLast, 0, 800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrolledTo(c.request, c.pos, 200, 0, 999, 333, 8), c.expected)
        << int(c.request) << " from " << c.pos;
  }
}

TEST(ScrollToShow, MovesAsLittleAsItCanAndKeepsTheStart) {
  // A page of 100 at position 200 shows [200, 300).
  const struct {
    int low, high, expected;
  } cases[] = {
      {220, 280, 200},  // shown already
      {250, 340, 240},  // below: its end at the page's end
      {150, 190, 150},  // above: its start at the page's start
      {150, 400, 150},  // taller than the page: its start
      {200, 300, 200},  // exactly the page
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScrollToShow(200, 100, c.low, c.high), c.expected) << c.low << ".." << c.high;
  }
}

TEST(TextSizeOf, CountsTheLongestLineAndTheLines) {
  const struct {
    std::wstring text;
    int columns, rows;
  } cases[] = {
      {L"", 0, 1},
      {L"abc", 3, 1},
      {L"ab\nabcde\nc", 5, 3},
      {L"abcd\n", 4, 2},  // an empty last line still takes a row
      {L"\n\n", 0, 3},
  };
  for (const auto& c : cases) {
    const TextSize size = TextSizeOf(c.text);
    EXPECT_EQ(size.columns, c.columns) << c.text.size();
    EXPECT_EQ(size.rows, c.rows) << c.text.size();
  }
}

TEST(Paragraphs, JoinsThePartsThatHaveTextWithABlankLine) {
  EXPECT_EQ(Paragraphs({"a", "", "b", "c"}), "a\n\nb\n\nc");
  EXPECT_EQ(Paragraphs({"", "only"}), "only");
  EXPECT_EQ(Paragraphs({"", ""}), "");
}

TEST(WindowsPaths, FolderAndNativeForm) {
  const struct {
    std::wstring path, folder;
  } folders[] = {
      {L"lines.txt", L"."},
      {L"C:\\lines.txt", L"C:\\"},
      {L"C:\\Game\\lines.txt", L"C:\\Game"},
      {L"C:/Game/out/lines.txt", L"C:/Game/out"},
      {L"\\\\server\\share\\lines.txt", L"\\\\server\\share"},
  };
  for (const auto& c : folders) EXPECT_EQ(WindowsFolderOf(c.path), c.folder) << c.path.size();
  const struct {
    std::wstring path, native;
  } natives[] = {
      {L"C:/Game/Script/", L"C:\\Game\\Script"},
      {L"C:\\Game\\\\", L"C:\\Game"},
      {L"C:\\", L"C:\\"},  // a drive's root keeps its separator
      {L"C:/", L"C:\\"},
      {L"Script", L"Script"},
  };
  for (const auto& c : natives) EXPECT_EQ(WindowsNativePath(c.path), c.native) << c.path.size();
  EXPECT_EQ(WindowsSeparators(L"C:/Game/Script/"), L"C:\\Game\\Script\\");

  const struct {
    std::wstring path, name;
  } names[] = {
      {L"velkaro.exe", L"velkaro.exe"},
      {L"C:\\Program Files\\Velkaro\\velkaro.exe", L"velkaro.exe"},
      {L"C:/Game/out/lines.txt", L"lines.txt"},
      {L"C:\\Game\\", L""},
  };
  for (const auto& c : names) EXPECT_EQ(WindowsFileName(c.path), c.name) << c.path.size();
}

TEST(NamesIn, OnlyThePathsRightInTheFolder) {
  // Compared as Windows compares names: whatever the letter case.
  const auto same = [](const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
             return std::towlower(x) == std::towlower(y);
           });
  };
  const std::vector<std::wstring> paths = {
      L"C:\\Game\\velkaro.toml", L"C:\\Game\\Script\\itemdata.txt",
      L"c:\\game\\skills.txt", L"C:\\Other\\velkaro.toml", L"loose.txt"};
  EXPECT_EQ(NamesIn(L"C:\\Game", paths, same),
            (std::vector<std::wstring>{L"velkaro.toml", L"skills.txt"}));
  EXPECT_EQ(NamesIn(L"C:\\Game\\Script", paths, same),
            (std::vector<std::wstring>{L"itemdata.txt"}));
  EXPECT_TRUE(NamesIn(L"D:\\", paths, same).empty());
}

TEST(TextBoxSize, AsLargeAsTheTextReadOnlyElseOneLine) {
  // Characters 7 wide on average, lines 16 high, at least 490 wide.
  const struct {
    std::wstring text;
    bool read_only;
    int width, height;
  } cases[] = {
      {L"short", true, 490, 32},              // never narrower than the least
      {std::wstring(100, L'x'), true, 728, 32},  // (100 + 4) * 7
      {L"a\nb\nc", true, 490, 64},           // a line more than it has
      {std::wstring(100, L'x'), false, 490, 24},  // to edit: one line and its frame
  };
  for (const auto& c : cases) {
    const BoxSize size = TextBoxSize(c.text, c.read_only, 7, 16, 490, 8);
    EXPECT_EQ(size.width, c.width) << c.text.size() << c.read_only;
    EXPECT_EQ(size.height, c.height) << c.text.size() << c.read_only;
  }
}

TEST(SmallTexts, JoinedLinesLastLineAndTypedRecordLimit) {
  EXPECT_EQ(JoinedLines({L"a", L"", L"b"}, L"\r\n"), L"a\r\n\r\nb");
  EXPECT_EQ(JoinedLines({L"", L"b"}, L"\r\n"), L"\r\nb");  // an empty first line stays
  EXPECT_EQ(JoinedLines({}, L"\r\n"), L"");
  EXPECT_EQ(LastLine(L"The lines could not be saved.\n\nFile: x\nDisk full"), L"Disk full");
  EXPECT_EQ(LastLine(L"one line"), L"one line");
  const struct {
    std::string typed;
    std::optional<int> limit;
  } limits[] = {{"250000", 250000}, {"1", 1}, {"0", {}}, {"-5", {}}, {"", {}}, {"many", {}}};
  for (const auto& c : limits) EXPECT_EQ(TypedRecordLimit(c.typed), c.limit) << c.typed;
}

TEST(SettingNumber, OnlyFlagsAndShortRunsOfDigits) {
  const struct {
    std::string value;
    std::optional<unsigned long> number;
  } cases[] = {
      {"true", 1},          {"false", 0},        {"0", 0},
      {"250000", 250000},   {"999999999", 999999999},
      {"1000000000", {}},   // ten digits may not fit a DWORD
      {"", {}},             {"-1", {}},          {"12a", {}},
      {"True", {}},         {"notepad++ -n%l %f", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SettingNumber(c.value), c.number) << c.value;
}

}  // namespace
}  // namespace velkaro
