// Drives the real Win32 window (under Wine on Linux): its controls against
// the shared table, the two checks into the list boxes, the keyboard, the
// scroll bars, errors and the lists' commands. The error box is replaced by
// a seam that keeps what it would show, so no modal box ever opens.
#include "ui/win32/main_window.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <commctrl.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <cwctype>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "checks/env.h"
#include "checks/warnings.h"
#include "tests/testing/finding_lists.h"
#include "checks/windows_text.h"
#include "ui/win32/application_title.h"
#include "ui/win32/command_line.h"
#include "ui/win32/dpi.h"
#include "tests/win32/box_lines.h"
#include "ui/win32/result_list.h"
#include "ui/win32/settings.h"
#include "ui/language_menu.h"
#include "ui/window_behaviour.h"
#include "tests/testing/fixture.h"
#include "ui/window_layout.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {

void ExpectStatusShownWhole(const TForm1& form);  // dpi_test.cc

namespace {

namespace fs = std::filesystem;

using testing::Cp1251;
using testing::PathFromUtf8;
using testing::TempFolder;

constexpr wchar_t kTitle[] = L"Checker";
// The tests' settings, apart from the user's own.
constexpr wchar_t kTestSettings[] = L"Software\\Velkaro-win32-window-test";

// A UTF-8 path as the window takes it, in full as Windows writes it.
std::wstring Wide(const std::string& utf8) {
  return PathFromUtf8(utf8).lexically_normal().make_preferred().wstring();
}

using Lines = std::vector<std::wstring>;
const std::array<Lines, 6> kNoLines;

// The lines the checks themselves give for a folder, as a list box shows
// them: what velkaro-check reports for it.
std::array<Lines, 6> CheckLines(const std::string& folder) {
  std::unique_ptr<Env> env = NewDiskEnv(folder);
  std::array<LineList, 6> lists;
  CheckTables tables;
  RunItemCheck(*env, tables, lists[0], lists[1], lists[2]);
  RunNpcCheck(*env, tables, lists[3], lists[4], lists[5]);
  std::array<Lines, 6> lines;
  for (size_t i = 0; i < lists.size(); ++i) {
    for (const std::string& line : lists[i].lines) {
      lines[i].push_back(LineText(line));
    }
  }
  return lines;
}

Lines Repeated(const Lines& lines, int times) {
  Lines all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(no clipboard)";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = p;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::wstring& text) {
  OpenClipboard(nullptr);
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

struct ShownError {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT style;
};

// Where the system lacks "MS Sans Serif" (a Wine prefix without Wine's own
// fonts), the tests lend it to themselves from Wine's font folder, so that
// labels measure their captions in the window's very font.
class WineFontEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (HasFace(L"MS Sans Serif")) return;
    const char* folder = "Z:\\usr\\share\\wine\\fonts\\";
    for (const char* file : {"sserife.fon", "sserifer.fon"}) {
      AddFontResourceExW((Widen(folder) + Widen(file)).c_str(), FR_PRIVATE,
                         nullptr);
    }
  }

 private:
  // By enumeration: a font made to ask would stay mapped to its stand-in.
  static bool HasFace(const wchar_t* name) {
    LOGFONTW wanted = {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
    bool found = false;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &wanted,
        [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
          *reinterpret_cast<bool*>(found) = true;
          return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, dc);
    return found;
  }
};
const auto* const kWineFonts =
    ::testing::AddGlobalTestEnvironment(new WineFontEnvironment);

// Files of another Env that each read waits `delay` milliseconds for, so
// that a check runs long.
class SlowEnv final : public EnvWrapper {
 public:
  SlowEnv(std::unique_ptr<Env> base, DWORD delay)
      : EnvWrapper(std::move(base)), delay_(delay) {}
  std::unique_ptr<SequentialFile> OpenForRead(const std::string& name) override {
    class SlowFile final : public SequentialFile {
     public:
      SlowFile(std::unique_ptr<SequentialFile> file, DWORD delay)
          : file_(std::move(file)), delay_(delay) {}
      size_t Read(char* buf, size_t n) override {
        Sleep(delay_);
        return file_->Read(buf, n);
      }
      uint64_t Size() const override { return file_->Size(); }
      void Close() override { file_->Close(); }

     private:
      std::unique_ptr<SequentialFile> file_;
      DWORD delay_;
    };
    return std::make_unique<SlowFile>(target().OpenForRead(name), delay_);
  }

 private:
  DWORD delay_;
};

// One window serves every test: Wine takes seconds to take a window down
// where no window manager answers. Each test starts it as new: placed and
// sized as at start, lists empty, the focus on Button1, the data folder a
// fresh copy of the fixture.
// A result list as the window makes its own, over `like` on the canvas,
// that shows the lines added here as the window's lists show the
// controller's.
struct LinesBox {
  LinesBox(HWND like, WindowController& controller) {
    RECT place;
    GetWindowRect(like, &place);
    MapWindowPoints(HWND_DESKTOP, GetParent(like), reinterpret_cast<POINT*>(&place), 2);
    // A list the controller does not have: its lines are these.
    list = std::make_unique<ResultListBox>(GetParent(like), GetModuleHandleW(nullptr), 0,
                                        controller, kFirstFurtherList + 300);
    box = list->box();
    list->TakeLinesFrom([this](size_t row) { return std::string_view(lines[row]); });
    list->SetFont(reinterpret_cast<HFONT>(SendMessageW(like, WM_GETFONT, 0, 0)),
                  WindowScale{DpiOf(like)});
    MoveWindow(box, place.left, place.top, place.right - place.left,
               place.bottom - place.top, FALSE);
  }
  void Add(std::vector<std::string> more) {
    for (std::string& line : more) lines.push_back(std::move(line));
    list->SetCount(lines.size());
  }

  HWND box = nullptr;
  std::vector<std::string> lines;
  std::unique_ptr<ResultListBox> list;
};

class Win32WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegDeleteTreeW(HKEY_CURRENT_USER, kTestSettings);
    ControllerOptions options;
    // Each read of a check waits read_delay_ milliseconds, for a long check.
    options.make_env = [](const std::string& root) -> std::unique_ptr<Env> {
      if (read_delay_ == 0) return NewDiskEnv(root);
      return std::make_unique<SlowEnv>(NewDiskEnv(root), read_delay_);
    };
    form_ = new TForm1(GetModuleHandleW(nullptr), kTitle, Settings(kTestSettings),
                       std::move(options));
    form_->Show(SW_SHOWNORMAL);
  }
  static void TearDownTestSuite() {
    delete form_;
    form_ = nullptr;
  }

  void SetUp() override {
    form_->SetErrorBox([this](HWND owner, const wchar_t* text,
                              const wchar_t* caption, UINT style) {
      // A question (replace a file?) is answered yes.
      if ((style & MB_YESNO) != 0) return IDYES;
      errors_.push_back({owner, text, caption, style});
      return IDOK;
    });
    testing::WriteSixListsFolder(data_);
    form_->SetFolder(Wide(data_.path()));
    SetWindowPos(form_->hwnd(), nullptr, kWindowLeft, kWindowTop, kFrameWidth,
                 kStartFrameHeight, SWP_NOZORDER);
    for (int list = 1; list <= 6; ++list) form_->ClearList(Box(list));
    SetFocus(form_->Button1);
    Pump();
  }

  // Hands the waiting messages to the window as its message loop does,
  // until no check runs (a click returns at once; its lines arrive when the
  // check has ended).
  void Pump() {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (form_->PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (!form_->Running() || GetTickCount64() - start > 30000) return;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }

  // "Save lines as…" of `box` to `path`, as if typed in the dialog; false
  // with the box's text in `error` when it fails.
  bool SaveLines(HWND box, const std::wstring& path, std::wstring* error = nullptr,
                 const SaveCalls& calls = SaveCalls()) {
    form_->SetSaveCalls(calls);
    form_->SetSaveDialog([path](const std::wstring&) { return path; });
    const size_t errors = errors_.size();
    form_->RunCommand(Command::kSaveLinesAs, box);
    Pump();
    form_->SetSaveCalls(SaveCalls());
    if (errors_.size() == errors) return true;
    if (error != nullptr) *error = errors_.back().text;
    return false;
  }

  // A key pressed and let go on the focused control, with Shift or Ctrl
  // held as the keyboard state says.
  void Press(WORD key, WORD modifier = 0) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    if (modifier != 0) state[modifier] = 0x80;
    SetKeyboardState(state);
    HWND focus = GetFocus();
    for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
      MSG msg = {};
      msg.hwnd = focus;
      msg.message = message;
      msg.wParam = key;
      msg.lParam = message == WM_KEYUP ? LPARAM(0xC0000001) : LPARAM(1);
      if (!form_->PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      Pump();
    }
    if (modifier != 0) state[modifier] = 0;
    SetKeyboardState(state);
  }

  HWND Box(int list) const {
    return form_->Control("ListBox" + std::to_string(list));
  }
  Lines LinesOf(int list) const { return BoxLines(Box(list)); }
  std::array<Lines, 6> AllLines() const {
    std::array<Lines, 6> all;
    for (int list = 1; list <= 6; ++list) all[list - 1] = LinesOf(list);
    return all;
  }

  void Click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
    Pump();
  }

  // A control's rectangle in the window's client area.
  RECT PlaceOf(HWND control) const {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, form_->hwnd(), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  static inline TForm1* form_ = nullptr;
  static inline std::atomic<DWORD> read_delay_{0};
  TempFolder data_;
  std::vector<ShownError> errors_;
};

TEST_F(Win32WindowTest, WindowHasItsCaptionPlaceFrameAndBackground) {
  HWND window = form_->hwnd();
  EXPECT_EQ(TextOf(window), L"Velkaro");
  EXPECT_EQ(ClassOf(window), L"TForm1");
  RECT frame;
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, kWindowLeft);
  EXPECT_EQ(frame.top, kWindowTop);
  EXPECT_EQ(frame.right - frame.left, kFrameWidth);
  EXPECT_EQ(frame.bottom - frame.top, kStartFrameHeight);

  const LONG style = GetWindowLongW(window, GWL_STYLE);
  for (LONG part : {WS_CAPTION, WS_SYSMENU, WS_THICKFRAME, WS_MINIMIZEBOX,
                    WS_MAXIMIZEBOX}) {
    EXPECT_EQ(style & part, part) << std::hex << part;
  }
  EXPECT_EQ(GetClassLongPtrW(window, GCLP_HBRBACKGROUND),
            static_cast<ULONG_PTR>(COLOR_BTNFACE + 1));

  // Scroll bars only where the client area is smaller than the controls
  // need; Wine's frame leaves room for all of them.
  RECT client;
  GetClientRect(window, &client);
  const int cx = client.right + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0);
  const int cy = client.bottom + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
  EXPECT_EQ((style & WS_HSCROLL) != 0, cx < kCanvasWidth ||
            (cy < kCanvasHeight && cx - GetSystemMetrics(SM_CXVSCROLL) < kCanvasWidth));
  EXPECT_GE(client.right, kCanvasWidth);
  EXPECT_GE(client.bottom, kCanvasHeight);
  EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0);
}

TEST_F(Win32WindowTest, ControlsAreThoseOfTheTable) {
  const HWND members[] = {form_->Label1, form_->Label2, form_->Label3,
                          form_->Label4, form_->Label5, form_->Label6,
                          form_->Button1, form_->ListBox1, form_->ListBox2,
                          form_->ListBox3, form_->Button2, form_->ListBox4,
                          form_->ListBox5, form_->ListBox6};
  for (size_t i = 0; i < kControls.size(); ++i) {
    const ControlSpec& spec = kControls[i];
    SCOPED_TRACE(std::string(spec.name));
    HWND control = form_->Control(spec.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control, members[i]);
    EXPECT_TRUE(IsWindowVisible(control));

    const RECT place = PlaceOf(control);
    EXPECT_EQ(place.left, spec.left);
    EXPECT_EQ(place.top, spec.top);
    EXPECT_EQ(TextOf(control), Widen(spec.caption));

    // The window's font: "MS Sans Serif", 8 pt at 96 dpi, regular; the
    // list boxes take its Cyrillic form for their Windows-1251 lines.
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW face = {};
    GetObjectW(font, sizeof face, &face);
    EXPECT_STREQ(face.lfFaceName, L"MS Sans Serif");
    EXPECT_EQ(face.lfHeight, -11);
    EXPECT_EQ(face.lfWeight, FW_NORMAL);
    EXPECT_FALSE(face.lfItalic);
    EXPECT_EQ(face.lfCharSet, spec.kind == ControlKind::kListBox
                                  ? RUSSIAN_CHARSET
                                  : DEFAULT_CHARSET);

    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const LONG ex_style = GetWindowLongW(control, GWL_EXSTYLE);
    switch (spec.kind) {
      case ControlKind::kLabel: {
        EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), L"Static"), 0);
        EXPECT_EQ(style & WS_TABSTOP, 0);
        // As large as its caption in that font.
        HDC dc = GetDC(control);
        HGDIOBJ old = SelectObject(dc, font);
        const std::wstring caption = Widen(spec.caption);
        SIZE size;
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_EQ(place.right - place.left, size.cx);
        EXPECT_EQ(place.bottom - place.top, size.cy);
        // The table's sizes are those of MS Sans Serif itself; under Wine
        // its fonts must be in the prefix's Fonts folder.
        wchar_t face_used[LF_FACESIZE] = {};
        dc = GetDC(control);
        old = SelectObject(dc, font);
        GetTextFaceW(dc, LF_FACESIZE, face_used);
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        EXPECT_STREQ(face_used, L"MS Sans Serif")
            << "the system lacks the font (Wine: copy its fonts, sserife.fon, "
               "to the prefix's windows\\Fonts)";
        // Label2's caption measures 157 pixels in the font, 12 fewer than
        // its place in the table gives it.
        if (spec.name != "Label2") {
          EXPECT_EQ(size.cx, spec.width);
        }
        EXPECT_EQ(size.cy, spec.height);
        break;
      }
      case ControlKind::kButton:
        EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), L"Button"), 0);
        EXPECT_EQ(place.right - place.left, spec.width);
        EXPECT_EQ(place.bottom - place.top, spec.height);
        // A plain push button: never the default one.
        EXPECT_EQ(style & BS_TYPEMASK, BS_PUSHBUTTON);
        EXPECT_NE(style & WS_TABSTOP, 0);
        break;
      case ControlKind::kListBox:
        EXPECT_EQ(_wcsicmp(ClassOf(control).c_str(), L"ListBox"), 0);
        EXPECT_EQ(place.right - place.left, spec.width);
        EXPECT_EQ(place.bottom - place.top, spec.height);
        EXPECT_NE(style & WS_TABSTOP, 0);
        EXPECT_NE(style & LBS_NOINTEGRALHEIGHT, 0);
        EXPECT_EQ(style & (WS_HSCROLL | LBS_SORT | LBS_MULTIPLESEL |
                           LBS_EXTENDEDSEL | LBS_HASSTRINGS |
                           LBS_OWNERDRAWVARIABLE),
                  0);
        // Lines drawn from the window's own, of one height.
        EXPECT_EQ(style & (LBS_NODATA | LBS_OWNERDRAWFIXED),
                  DWORD(LBS_NODATA | LBS_OWNERDRAWFIXED));
        EXPECT_NE(ex_style & WS_EX_CLIENTEDGE, 0);
        EXPECT_EQ(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0), kListLineHeight);
        EXPECT_EQ(SendMessageW(control, LB_GETCOUNT, 0, 0), 0);
        break;
    }
  }
}

TEST_F(Win32WindowTest, ListBoxShowsThirteenPixelLinesAndScrollsSideways) {
  LinesBox lines(form_->ListBox1, form_->Controller());
  HWND box = lines.box;
  lines.Add({std::string(400, 'W')});
  EXPECT_EQ(GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL, 0)
      << "a scroll bar only where the lines do not fit";
  std::vector<std::string> more;
  for (int i = 0; i < 20; ++i) more.push_back(std::to_string(i));
  lines.Add(std::move(more));
  EXPECT_NE(GetWindowLongW(box, GWL_STYLE) & WS_VSCROLL, 0);
  // The long line can be scrolled to its end.
  EXPECT_NE(GetWindowLongW(box, GWL_STYLE) & WS_HSCROLL, 0);
  RECT client;
  GetClientRect(box, &client);
  EXPECT_GT(SendMessageW(box, LB_GETHORIZONTALEXTENT, 0, 0), client.right);
  RECT first, second;
  SendMessageW(box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
  SendMessageW(box, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  EXPECT_EQ(first.bottom - first.top, kListLineHeight);
  EXPECT_EQ(second.top, first.bottom);
  EXPECT_EQ(BoxLine(box, 0), std::wstring(400, L'W'));
  // The box keeps its full height, though 97 is no whole number of lines.
  RECT frame;
  GetWindowRect(form_->ListBox1, &frame);
  EXPECT_EQ(frame.bottom - frame.top, ControlNamed("ListBox1").height);

  // One selected line.
  SendMessageW(box, LB_SETCURSEL, 2, 0);
  SendMessageW(box, LB_SETCURSEL, 3, 0);
  EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), 3);
}

TEST(Win32WindowStartTest, FocusIsOnButton1WhenTheWindowFirstShows) {
  TForm1 form(GetModuleHandleW(nullptr), kTitle, Settings(kTestSettings));
  form.Show(SW_SHOWNORMAL);
  EXPECT_EQ(GetFocus(), form.Button1);
  EXPECT_EQ(GetActiveWindow(), form.hwnd());
}

TEST_F(Win32WindowTest, TabAndShiftTabFollowTheTabOrder) {
  std::vector<HWND> order(8);
  for (size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].tab_order >= 0) {
      order[static_cast<size_t>(kControls[i].tab_order)] =
          form_->Control(kControls[i].name);
    }
  }
  ASSERT_EQ(GetFocus(), form_->Button1);
  for (size_t step = 1; step <= order.size(); ++step) {
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), order[step % order.size()]) << "Tab " << step;
  }
  for (size_t step = 1; step <= order.size(); ++step) {
    Press(VK_TAB, VK_SHIFT);
    EXPECT_EQ(GetFocus(), order[(order.size() - step) % order.size()])
        << "Shift+Tab " << step;
  }
  // Arrow keys leave the focus on a button.
  Press(VK_RIGHT);
  EXPECT_EQ(GetFocus(), form_->Button1);
}

// Tabbed into, a list selects its first line, so that Enter and Ctrl+C
// work at once; a list with a line selected keeps it.
TEST_F(Win32WindowTest, TabIntoAListSelectsItsFirstLine) {
  Click(form_->Button1);
  ASSERT_FALSE(LinesOf(1).empty());
  SetFocus(form_->Button1);
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), form_->ListBox1);
  EXPECT_EQ(SendMessageW(form_->ListBox1, LB_GETCURSEL, 0, 0), 0);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), LinesOf(1)[0]);
  const LRESULT last = LRESULT(LinesOf(3).size()) - 1;
  ASSERT_GT(last, 0);
  SendMessageW(form_->ListBox3, LB_SETCURSEL, last, 0);
  Press(VK_TAB);
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), form_->ListBox3);
  EXPECT_EQ(SendMessageW(form_->ListBox3, LB_GETCURSEL, 0, 0), last);
  // An empty list has nothing to select.
  ASSERT_TRUE(LinesOf(4).empty());
  Press(VK_TAB);
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), form_->ListBox4);
  EXPECT_EQ(SendMessageW(form_->ListBox4, LB_GETCURSEL, 0, 0), LB_ERR);
}

// Every item of both menus has an access key of its own in that menu,
// and its keys after a tab.
TEST(Win32MenuTest, EveryItemHasAnAccessKeyOfItsOwn) {
  for (unsigned place : {kListMenu, kBackgroundMenu}) {
    std::wstring taken;
    for (const CommandSpec& spec : kCommands) {
      if ((spec.menus & place) == 0) continue;
      const std::wstring text = MenuText(spec);
      const size_t mark = text.find(L'&');
      ASSERT_NE(mark, std::wstring::npos) << spec.name;
      taken += wchar_t(std::towlower(text[mark + 1]));
      std::wstring name = text.substr(0, text.find(L'\t'));
      name.erase(mark, 1);
      EXPECT_EQ(Narrow(name), spec.name);
      const size_t tab = text.find(L'\t');
      EXPECT_EQ(tab == std::wstring::npos ? L"" : text.substr(tab + 1), Widen(spec.keys))
          << spec.name;
    }
    std::wstring sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << Narrow(taken);
  }
}

// The Language menu ends the main window's menus, not those of "More
// checks…" or the warnings: System, English, Русский, the choice marked. A
// choice is kept in the settings and said in a box in the language chosen;
// the window shows it from the next start.
TEST_F(Win32WindowTest, LanguageMenuKeepsTheChoiceForTheNextStart) {
  WindowController& c = form_->Controller();
  struct LanguageMenu {
    std::wstring title;
    std::vector<std::wstring> items;
    std::wstring marked;
    std::vector<UINT> ids;
  };
  // The last item of the menu of `list`, where it is the Language menu.
  const auto language_menu_of = [&](WindowController& controller, int list) {
    HMENU menu = CommandMenu(controller, list, WindowController::kNoRow);
    LanguageMenu shown;
    const int last = GetMenuItemCount(menu) - 1;
    if (HMENU languages = GetSubMenu(menu, last)) {
      wchar_t text[128] = {};
      GetMenuStringW(menu, UINT(last), text, 128, MF_BYPOSITION);
      shown.title = text;
      for (int i = 0; i < GetMenuItemCount(languages); ++i) {
        GetMenuStringW(languages, UINT(i), text, 128, MF_BYPOSITION);
        shown.items.push_back(text);
        shown.ids.push_back(GetMenuItemID(languages, i));
        if (GetMenuState(languages, UINT(i), MF_BYPOSITION) & MF_CHECKED) shown.marked = text;
      }
    }
    DestroyMenu(menu);
    return shown;
  };
  const std::vector<std::wstring> items = {L"&System", L"&English",
                                           L"&\x0420\x0443\x0441\x0441\x043a\x0438\x0439"};
  for (int list : {0, 1, 6}) {
    SCOPED_TRACE(list);
    const LanguageMenu menu = language_menu_of(c, list);
    EXPECT_EQ(menu.title, L"&Language");
    EXPECT_EQ(menu.items, items);
    EXPECT_EQ(menu.marked, L"&System");
  }
  for (int list : {kFirstFurtherList, kWarningsList}) {
    EXPECT_TRUE(language_menu_of(c, list).items.empty()) << list;
  }

  const std::vector<UINT> ids = language_menu_of(c, 0).ids;
  ASSERT_EQ(ids.size(), 3u);
  RunMenuItem(c, 0, WindowController::kNoRow, ids[2]);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].text, Widen(LanguageChangedText(Language::kRussian)));
  EXPECT_EQ(Settings(kTestSettings).Text(kSettingLanguage),
            Widen(LanguageChoiceSetting(LanguageChoice::kRussian)));
  // This start's texts stay English; the same choice again says nothing.
  EXPECT_EQ(language_menu_of(c, 1).marked, items[2]);
  EXPECT_EQ(language_menu_of(c, 1).title, L"&Language");
  RunMenuItem(c, 1, WindowController::kNoRow, ids[2]);
  EXPECT_EQ(errors_.size(), 1u);
  {
    const Catalog russian(Language::kRussian);
    TForm1 next(GetModuleHandleW(nullptr), kTitle, Settings(kTestSettings));
    EXPECT_EQ(next.Controller().Texts().language(), Language::kRussian);
    const LanguageMenu menu = language_menu_of(next.Controller(), 0);
    EXPECT_EQ(menu.title, Widen(russian.Tr("&Language")));
    EXPECT_EQ(menu.marked, items[2]);
    EXPECT_EQ(next.StatusText(), Widen(russian.Tr("No data folder")));
    wchar_t cancel[64] = {};
    GetWindowTextW(next.CancelButton(), cancel, 64);
    EXPECT_EQ(cancel, Widen(russian.Tr("Cancel")));
  }
  // Back to the system's, for the tests after this one.
  RunMenuItem(c, 0, WindowController::kNoRow, ids[0]);
  EXPECT_EQ(Settings(kTestSettings).Text(kSettingLanguage),
            Widen(LanguageChoiceSetting(LanguageChoice::kSystem)));
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(Win32WindowTest, EnterOrSpaceClicksTheFocusedButtonOnly) {
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  // Enter on a list box clicks nothing: neither button is the default.
  SetFocus(form_->ListBox1);
  Press(VK_RETURN);
  EXPECT_EQ(AllLines(), kNoLines);

  SetFocus(form_->Button2);
  Press(VK_RETURN);
  std::array<Lines, 6> npcs_only = expected;
  for (int list = 0; list < 3; ++list) npcs_only[list].clear();
  EXPECT_EQ(AllLines(), npcs_only);
  SetFocus(form_->Button1);
  Press(VK_SPACE);
  EXPECT_EQ(AllLines(), expected);
}

TEST_F(Win32WindowTest, ButtonsFillTheirListsAndASecondClickAppends) {
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  for (const Lines& lines : expected) ASSERT_FALSE(lines.empty());
  for (int clicks = 1; clicks <= 2; ++clicks) {
    Click(form_->Button1);
    for (int list = 1; list <= 6; ++list) {
      EXPECT_EQ(LinesOf(list), list <= 3 ? Repeated(expected[list - 1], clicks)
                                         : Lines{})
          << "list " << list << " after click " << clicks;
    }
  }
  Click(form_->Button2);
  Click(form_->Button2);
  for (int list = 4; list <= 6; ++list) {
    EXPECT_EQ(LinesOf(list), Repeated(expected[list - 1], 2)) << list;
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Win32WindowTest, LinesReadInCyrillicWhateverTheCodePage) {
  Click(form_->Button1);
  Click(form_->Button2);
  EXPECT_EQ(LinesOf(1), Lines{Widen("Item id= 3 отсутсвует в client\\Itemname-e.txt")});
  EXPECT_EQ(LinesOf(2), Lines{Widen("Item id= 4 отсутсвует в \\Script\\Itemdata.txt")});
  ASSERT_FALSE(LinesOf(3).empty());
  EXPECT_EQ(LinesOf(3).back(),
            Widen("Sysname Mithmatch!!!itemdata.id= 3, "
                     "itemdata.sysname=шлем, client Sysname="));
  EXPECT_EQ(LinesOf(5), Lines{Widen("Npc id= 1003 отсутсвует в Script\\npcdata.txt")});
}

TEST_F(Win32WindowTest, SampleFolderGivesTheLinesOfTheChecks) {
  form_->SetFolder(Widen(VELKARO_SAMPLE_DIR));
  Click(form_->Button1);
  Click(form_->Button2);
  EXPECT_EQ(AllLines(), CheckLines(VELKARO_SAMPLE_DIR));
  EXPECT_EQ(LinesOf(4), Lines{Widen("Npc id= 20006 отсутсвует в client\\npcgrp.txt")});
}

TEST_F(Win32WindowTest, LineIsShownUpToItsFirstZeroByte) {
  LinesBox box(form_->ListBox1, form_->Controller());
  box.Add({Cp1251("строка") + std::string("\0hidden", 7), std::string("\0", 1) + "gone"});
  EXPECT_EQ(BoxLines(box.box), (Lines{Widen("строка"), L""}));
}

TEST_F(Win32WindowTest, ControlBytesShowAsMarksNeverAsLineBreaks) {
  LinesBox box(form_->ListBox1, form_->Controller());
  box.Add({"id=1\n2\r3\x0b" "4\x0c" "5\x1c" "6\x1b[2K\x7f\t7"});
  EXPECT_EQ(BoxLines(box.box),
            Lines{L"id=1\u240a" L"2\u240d" L"3\u240b" L"4\u240c" L"5\u241c"
                  L"6\u241b[2K\u2421\t7"});
}

// The system's own words for an error code, as FormatMessageW gives them.
std::wstring SystemWords(DWORD code) {
  wchar_t text[512] = {};
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, text, 512, nullptr);
  while (n > 0 && (text[n - 1] == L'\n' || text[n - 1] == L'\r' || text[n - 1] == L' ')) --n;
  return std::wstring(text, n);
}

struct ErrorCase {
  const char* removed;   // what the data folder lacks
  const char* button;
  const wchar_t* text;   // the error box's first line
  DWORD code;            // the system's code, whose words are the second
  const char* file;      // the file it names
};

TEST_F(Win32WindowTest, ErrorShowsTheBoxAndTheWindowGoesOn) {
  const ErrorCase cases[] = {
      {"client", "Button1", L"Invalid filename.", 3, "client\\armorgrp.txt"},
      {"client\\armorgrp.txt", "Button1", L"File not found.", 2, "client\\armorgrp.txt"},
      {"Script", "Button2", L"Invalid filename.", 3, "Script\\npcdata.txt"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.removed);
    TempFolder folder;
    testing::WriteSixListsFolder(folder);
    folder.Remove(c.removed);
    form_->SetFolder(Wide(folder.path()));
    errors_.clear();
    HWND button = form_->Control(c.button);
    SetFocus(button);
    Click(button);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].owner, form_->hwnd());
    EXPECT_EQ(errors_[0].caption, kTitle);
    EXPECT_EQ(errors_[0].style, UINT(MB_ICONERROR | MB_OK));
    // The system's words, where they say more than the error's text; what
    // is missing on disk last.
    const std::wstring words = SystemWords(c.code);
    ASSERT_FALSE(words.empty());
    const std::wstring head = std::wstring(c.text) + L"\n\n" +
                              (words == c.text ? L"" : words + L"\n") +
                              Widen(c.file) + L" in " + Wide(folder.path()) + L"\n";
    EXPECT_EQ(errors_[0].text.substr(0, head.size()), head);
    EXPECT_EQ(errors_[0].text.substr(head.size(), 12), L"There is no ")
        << errors_[0].text;
    EXPECT_EQ(AllLines(), kNoLines);
    EXPECT_TRUE(IsWindowEnabled(form_->hwnd()));
    EXPECT_EQ(GetFocus(), button);

    // And the window goes on: the same click on whole data works.
    form_->SetFolder(Wide(data_.path()));
    Click(button);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_FALSE(LinesOf(c.button == std::string("Button1") ? 1 : 4).empty());
    for (int list = 1; list <= 6; ++list) form_->ClearList(Box(list));
  }
}

// A result list takes 100,000 lines in one fill, keeps them in order, and
// scrolls sideways exactly as far as its widest line, Cyrillic included,
// as the system measures it.
TEST_F(Win32WindowTest, ResultListTakesManyLinesAtOnceAndKnowsItsWidth) {
  LinesBox lines(form_->ListBox3, form_->Controller());
  HWND box = lines.box;
  std::vector<std::string> many;
  for (int i = 0; i < 100000; ++i) {
    many.push_back("Item id= " + std::to_string(i) + " " + Cp1251("отсутсвует в") + " client");
    if (i == 70000) many.back() += std::string(300, 'W') + Cp1251("Щ");
  }
  lines.Add(std::move(many));
  ASSERT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 100000);
  EXPECT_EQ(BoxLine(box, 99999), L"Item id= 99999 \x43E\x442\x441\x443\x442\x441\x432\x443\x435\x442 \x432 client");
  const std::wstring widest = BoxLine(box, 70000);
  HDC dc = GetDC(box);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, widest.c_str(), static_cast<int>(widest.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(box, dc);
  EXPECT_EQ(SendMessageW(box, LB_GETHORIZONTALEXTENT, 0, 0), size.cx + 4);
  // Scrolled to its end, the box shows its last lines.
  SendMessageW(box, LB_SETTOPINDEX, 99999, 0);
  EXPECT_GT(SendMessageW(box, LB_GETTOPINDEX, 0, 0), 99990);
  lines.list->Clear();
  EXPECT_EQ(SendMessageW(box, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(BoxLine(box, 0), L"");
}

// A list box that refuses more lines once it holds `limit`: one more
// (LB_ADDSTRING) or a count above it (LB_SETCOUNT).
struct RefusingBox {
  static LRESULT CALLBACK Proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam) {
    if ((message == LB_ADDSTRING &&
         CallWindowProcW(original, box, LB_GETCOUNT, 0, 0) >= limit) ||
        (message == LB_SETCOUNT && static_cast<LRESULT>(wparam) > limit)) {
      return refusal;
    }
    return CallWindowProcW(original, box, message, wparam, lparam);
  }
  static inline WNDPROC original = nullptr;
  static inline LRESULT limit = 0;
  static inline LRESULT refusal = LB_ERRSPACE;
};

TEST_F(Win32WindowTest, RefusedLineRaisesTheErrorAndEarlierLinesStay) {
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  ASSERT_GE(expected[1].size() + expected[2].size(), 1u);
  for (LRESULT refusal : {LB_ERRSPACE, LB_ERR}) {
    SCOPED_TRACE(refusal);
    for (int list = 1; list <= 6; ++list) form_->ClearList(Box(list));
    errors_.clear();
    RefusingBox::limit = 0;
    RefusingBox::refusal = refusal;
    RefusingBox::original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        form_->ListBox2, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RefusingBox::Proc)));
    Click(form_->Button1);
    SetWindowLongPtrW(form_->ListBox2, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(RefusingBox::original));

    ASSERT_EQ(errors_.size(), 1u);
    // A box without a file names the folder.
    EXPECT_EQ(errors_[0].text, L"Unable to insert a line.\n\nData folder: " + Wide(data_.path()));
    EXPECT_EQ(errors_[0].caption, kTitle);
    // List 1 was whole before list 2 refused its first line; list 3 never began.
    EXPECT_EQ(LinesOf(1), expected[0]);
    EXPECT_EQ(LinesOf(2), Lines{});
    EXPECT_EQ(LinesOf(3), Lines{});

    Click(form_->Button1);
    EXPECT_EQ(errors_.size(), 1u);
    EXPECT_EQ(LinesOf(1), Repeated(expected[0], 2));
    EXPECT_EQ(LinesOf(2), expected[1]);
    EXPECT_EQ(LinesOf(3), expected[2]);
  }
}

// Larger than at the start, the lists share the room, the captions and
// buttons move with them and the status line stays at the bottom; back at
// the start size everything is where the table puts it.
TEST_F(Win32WindowTest, LargerWindowGivesTheListsTheRoom) {
  HWND window = form_->hwnd();
  const SIZE start = StartClient(WindowScale{}, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW);
  for (const SIZE extra : {SIZE{500, 300}, SIZE{0, 200}, SIZE{301, 0}}) {
    SetWindowPos(window, nullptr, 0, 0, kFrameWidth + extra.cx, kStartFrameHeight + extra.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    RECT client;
    GetClientRect(window, &client);
    ASSERT_EQ(client.right - start.cx, extra.cx);
    ASSERT_EQ(client.bottom - start.cy, extra.cy);
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    for (const ControlSpec& spec : kControls) {
      const ControlPlace want =
          GrownPlace(spec, kCanvasWidth + extra.cx, kCanvasHeight + extra.cy);
      const RECT got = PlaceOf(form_->Control(spec.name));
      EXPECT_EQ(got.left, want.left) << spec.name;
      EXPECT_EQ(got.top, want.top) << spec.name;
      if (spec.kind != ControlKind::kLabel) {
        EXPECT_EQ(got.right - got.left, want.width) << spec.name;
        EXPECT_EQ(got.bottom - got.top, want.height) << spec.name;
      }
    }
    EXPECT_GT(PlaceOf(form_->Status()).top, PlaceOf(form_->ListBox6).bottom);
    EXPECT_LE(PlaceOf(form_->Status()).bottom, client.bottom);
  }
  // Maximized and restored: the status line is drawn whole again.
  form_->SetFolder(Widen(VELKARO_SAMPLE_DIR));
  form_->CheckAll();
  Pump();
  ShowWindow(window, SW_MAXIMIZE);
  Pump();
  ExpectStatusShownWhole(*form_);
  ShowWindow(window, SW_RESTORE);
  SetWindowPos(window, nullptr, 0, 0, kFrameWidth, kStartFrameHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  ExpectStatusShownWhole(*form_);
  for (const ControlSpec& spec : kControls) {
    EXPECT_EQ(PlaceOf(form_->Control(spec.name)).left, spec.left) << spec.name;
    EXPECT_EQ(PlaceOf(form_->Control(spec.name)).top, spec.top) << spec.name;
  }
}

TEST_F(Win32WindowTest, SmallClientAreaScrollsAllControlsTogether) {
  HWND window = form_->hwnd();
  auto resize = [&](int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
  };
  auto bars = [&] {
    return GetWindowLongW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
  };
  auto expect_places = [&](int dx, int dy) {
    for (const ControlSpec& spec : kControls) {
      const RECT place = PlaceOf(form_->Control(spec.name));
      EXPECT_EQ(place.left, spec.left - dx) << spec.name;
      EXPECT_EQ(place.top, spec.top - dy) << spec.name;
      if (spec.kind != ControlKind::kLabel) {
        EXPECT_EQ(place.right - place.left, spec.width) << spec.name;
        EXPECT_EQ(place.bottom - place.top, spec.height) << spec.name;
      }
    }
  };

  resize(600, 400);
  EXPECT_EQ(bars(), WS_HSCROLL | WS_VSCROLL);
  expect_places(0, 0);
  SendMessageW(window, WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessageW(window, WM_VSCROLL, SB_PAGEDOWN, 0);
  const int dx = GetScrollPos(window, SB_HORZ), dy = GetScrollPos(window, SB_VERT);
  EXPECT_GT(dx, 0);
  EXPECT_GT(dy, 0);
  expect_places(dx, dy);

  // At the end the status line's strip, which scrolls with the controls,
  // shows whole below the last list box, its bottom edge the client area's.
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(PlaceOf(form_->Status()).bottom, client.bottom);
  EXPECT_GE(PlaceOf(form_->Status()).top, PlaceOf(form_->ListBox6).bottom);
  SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(PlaceOf(form_->ListBox6).right, client.right);

  // Tab scrolls the control it reaches into view.
  SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
  SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
  SetFocus(form_->Button2);
  Press(VK_TAB);
  Press(VK_TAB);
  Press(VK_TAB);
  ASSERT_EQ(GetFocus(), form_->ListBox6);
  const RECT shown = PlaceOf(form_->ListBox6);
  EXPECT_EQ(shown.bottom, client.bottom);
  EXPECT_GE(shown.left, 0);
  expect_places(GetScrollPos(window, SB_HORZ), GetScrollPos(window, SB_VERT));

  // Wide enough but too low: only the vertical bar.
  RECT frame;
  GetWindowRect(window, &frame);
  resize(kFrameWidth + GetSystemMetrics(SM_CXVSCROLL), 400);
  EXPECT_EQ(bars(), WS_VSCROLL);

  resize(kFrameWidth, kStartFrameHeight);
  EXPECT_EQ(bars(), 0);
  expect_places(0, 0);
}

TEST_F(Win32WindowTest, ListCommandsCopySaveAndClear) {
  Click(form_->Button1);
  const Lines lines = LinesOf(3);
  ASSERT_GE(lines.size(), 2u);

  SendMessageW(form_->ListBox3, LB_SETCURSEL, 1, 0);
  form_->RunCommand(Command::kCopyLine, form_->ListBox3);
  EXPECT_EQ(ClipboardText(), lines[1]);

  SetClipboardText(L"before");
  SetFocus(form_->ListBox3);
  SendMessageW(form_->ListBox3, LB_SETCURSEL, 0, 0);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), lines[0]);

  form_->RunCommand(Command::kCopyAllLines, form_->ListBox3);
  std::wstring all;
  for (const std::wstring& line : lines) all += line + L"\r\n";
  EXPECT_EQ(ClipboardText(), all);

  TempFolder out;
  const fs::path file = PathFromUtf8(out.path()) / L"lines.txt";
  ASSERT_TRUE(SaveLines(form_->ListBox3, file.wstring()));
  std::ifstream in(file, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  EXPECT_EQ(saved.str(), "\xEF\xBB\xBF" + Narrow(all));
  EXPECT_NE(saved.str().find("Sysname Mithmatch!!!"), std::string::npos);
  EXPECT_FALSE(SaveLines(form_->ListBox3, (PathFromUtf8(out.path()) / L"none" / L"x.txt").wstring()));
  EXPECT_EQ(std::distance(fs::directory_iterator(PathFromUtf8(out.path())),
                          fs::directory_iterator()),
            1)
      << "nothing left beside the saved file";

  form_->ClearList(form_->ListBox3);
  EXPECT_EQ(LinesOf(3), Lines{});
  EXPECT_EQ(LinesOf(1), CheckLines(data_.path())[0]);
}

std::string FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(Win32WindowTest, FailedSaveSaysWhyAndLeavesTheFileAsItWas) {
  Click(form_->Button1);
  TempFolder out;
  const fs::path file = PathFromUtf8(out.path()) / L"kept.txt";
  out.Write("kept.txt", "old lines\r\n");
  const std::wstring disk_full = SystemWords(ERROR_DISK_FULL);
  const std::wstring denied = SystemWords(ERROR_ACCESS_DENIED);
  ASSERT_FALSE(disk_full.empty());
  struct Case {
    const char* what;
    SaveCalls calls;
    const std::wstring* reason;
  };
  SaveCalls full_at_once, full_later, short_write, locked;
  full_at_once.write = [](HANDLE, const void*, DWORD, DWORD* written) {
    *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  };
  // Half of it written, then the disk is full.
  full_later.write = [](HANDLE file, const void* data, DWORD size, DWORD* written) {
    static bool first = true;
    if (std::exchange(first, false)) return WriteFile(file, data, size / 2, written, nullptr);
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
  };
  short_write.write = [](HANDLE, const void*, DWORD, DWORD* written) {
    *written = 0;
    return TRUE;
  };
  locked.replace = [](const wchar_t*, const wchar_t*) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  };
  const Case cases[] = {{"disk full", full_at_once, &disk_full},
                        {"disk full halfway", full_later, &disk_full},
                        {"no progress", short_write, &disk_full},
                        {"replace refused", locked, &denied}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring error;
    EXPECT_FALSE(SaveLines(form_->ListBox3, file.wstring(), &error, c.calls));
    EXPECT_EQ(error, L"The lines could not be saved.\n\n" + file.wstring() +
                         L": " + *c.reason);
    EXPECT_EQ(FileBytes(file), "old lines\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(PathFromUtf8(out.path())),
                            fs::directory_iterator()),
              1);
  }
  // The same save without a fault replaces it.
  EXPECT_TRUE(SaveLines(form_->ListBox3, file.wstring()));
  EXPECT_EQ(FileBytes(file).substr(0, 3), "\xEF\xBB\xBF");
}

TEST_F(Win32WindowTest, SaveRefusesWhatIsNoRegularFile) {
  Click(form_->Button1);
  TempFolder out;
  out.MakeFolder("folder.txt");
  const std::wstring pipe_name = L"\\\\.\\pipe\\velkaro-save-test.txt";
  HANDLE pipe = CreateNamedPipeW(pipe_name.c_str(), PIPE_ACCESS_INBOUND,
                                 PIPE_TYPE_BYTE, 4, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  const std::wstring targets[] = {
      pipe_name, (PathFromUtf8(out.path()) / L"folder.txt").wstring()};
  for (const std::wstring& target : targets) {
    SCOPED_TRACE(Narrow(target));
    std::wstring error;
    EXPECT_FALSE(SaveLines(form_->ListBox3, target, &error));
    EXPECT_EQ(error, L"The lines could not be saved.\n\n" + target +
                         L" is not a regular file: the lines are saved only to a file.");
  }
  CloseHandle(pipe);
  EXPECT_TRUE(fs::is_directory(PathFromUtf8(out.path()) / L"folder.txt"));
}

// ---- The window's behaviour around the controls ---------------------------

// Every count shows whole, in the smallest client area that needs no
// scroll bar (the window with Windows 10's frames), after Check all, after
// a Cancel and with a velkaro.toml that has a mistake, beside a folder
// too long for a line, which gives way in its middle.
TEST_F(Win32WindowTest, StatusLineShowsEveryCountWhole) {
  HWND window = form_->hwnd();
  RECT frame = {0, 0, WindowScale{}.NeededClient().cx, WindowScale{}.NeededClient().cy};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
  RECT before;
  GetWindowRect(window, &before);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  TempFolder deep;
  const std::string long_folder = deep.path() + "\\" + std::string(150, 'd');
  CreateDirectoryW(Widen(long_folder).c_str(), nullptr);
  std::filesystem::copy(std::filesystem::path(Widen(VELKARO_SAMPLE_DIR)),
                        std::filesystem::path(Widen(long_folder)),
                        std::filesystem::copy_options::recursive);
  form_->SetFolder(Widen(long_folder));
  form_->CheckAll();
  Pump();
  EXPECT_NE(form_->StatusText().find(L" warnings"), std::wstring::npos);
  EXPECT_NE(form_->StatusText().find(L"    skills "), std::wstring::npos);
  ExpectStatusShownWhole(*form_);
  EXPECT_NE(ControlText(form_->Status()).find(L"\u2026"), std::wstring::npos) << Narrow(ControlText(form_->Status()));

  // A mistake in velkaro.toml says so beside the built-in checks' counts.
  std::filesystem::copy(std::filesystem::path(Widen(VELKARO_SAMPLE_DIR)),
                        std::filesystem::path(Widen(data_.path())),
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  std::ofstream(std::filesystem::path(Widen(data_.path() + "\\velkaro.toml")))
      << "[[check]]\nname = 3\n";
  form_->SetFolder(Widen(data_.path()));
  form_->CheckAll();
  Pump();
  EXPECT_NE(form_->StatusText().find(L"    velkaro.toml "), std::wstring::npos)
      << Narrow(form_->StatusText());
  ExpectStatusShownWhole(*form_);
  // Its box says where, as every error box does.
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].text.find(L"\nThe further checks did not run; data folder: " +
                                 Wide(data_.path())),
            std::wstring::npos)
      << Narrow(errors_[0].text);
  SetWindowPos(window, nullptr, 0, 0, before.right - before.left, before.bottom - before.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST_F(Win32WindowTest, StatusLineNamesTheFolderAndEachCheck) {
  const std::wstring folder = Wide(data_.path());
  EXPECT_EQ(form_->StatusText(), L"Folder " + folder);
  // Below the controls, across the client area.
  HWND status = form_->Status();
  EXPECT_TRUE(IsWindowVisible(status));
  const RECT place = PlaceOf(status);
  EXPECT_GE(place.top, kCanvasHeight);
  EXPECT_EQ(place.left, kStatusLeft);

  const std::array<Lines, 6> expected = CheckLines(data_.path());
  Click(form_->Button1);
  auto counts = [&](int first) {
    return std::to_wstring(expected[first].size()) + L" missing in client \u00b7 " +
           std::to_wstring(expected[first + 1].size()) + L" missing in script \u00b7 " +
           std::to_wstring(expected[first + 2].size()) + L" names differ";
  };
  std::wstring text = form_->StatusText();
  ASSERT_EQ(text.substr(0, folder.size() + 13), L"Folder " + folder + L"    It");
  // The fixture's records are all well-formed: no warnings to count.
  EXPECT_EQ(text.substr(text.size() - counts(0).size()), counts(0)) << Narrow(text);

  // A check with nothing to report says so; an error says its first line.
  data_.Write("Script\\npcdata.txt", "");
  data_.Write("client\\npcgrp.txt", "");
  Click(form_->Button2);
  text = form_->StatusText();
  EXPECT_EQ(text.substr(text.size() - 11), L"no findings") << Narrow(text);
  EXPECT_NE(text.find(counts(0) + L"    NPCs "), std::wstring::npos) << Narrow(text);
  data_.Remove("client");
  Click(form_->Button2);
  text = form_->StatusText();
  EXPECT_EQ(text.substr(text.size() - 17), L"Invalid filename.") << Narrow(text);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(Win32WindowTest, F5EmptiesTheListsAndChecksAll) {
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  Click(form_->Button1);
  Click(form_->Button1);
  Click(form_->Button2);
  ASSERT_EQ(LinesOf(1), Repeated(expected[0], 2));
  SetFocus(form_->ListBox2);
  Press(VK_F5);
  EXPECT_EQ(AllLines(), expected);
  EXPECT_EQ(GetFocus(), form_->ListBox2);
  form_->CheckAll();
  Pump();
  EXPECT_EQ(AllLines(), expected);
}

// Check all gives each list its new lines without emptying the box first:
// the box shows them as an emptied box would (at the top, nothing
// selected), keeps its scroll bar, and every box is drawn once the check's
// messages have been handled.
TEST_F(Win32WindowTest, CheckAllReplacesEachListsLinesAsAnEmptiedBoxShowsThem) {
  std::string items, names, npcs, npcgrp;
  for (int i = 0; i < 300; ++i) {
    const std::string id = std::to_string(100 + i);
    items += "item_begin\tweapon\t" + id + "\t[sword_" + id + "]\titem_end\n";
    names += "id=" + std::to_string(5000 + i) + "\tname=[Sword]\n";
    npcs += "npc_begin\twarrior\t" + std::to_string(10000 + i) + "\t[orc_" + id + "]\tnpc_end\n";
    npcgrp += "npcgrp_begin\tnpc_id=" + std::to_string(20000 + i) + "\tnpc_name=[orc]\tnpcgrp_end\n";
  }
  data_.Write("Script\\Itemdata.txt", items);
  data_.Write("client\\Itemname-e.txt", names);
  data_.Write("Script\\npcdata.txt", npcs);
  data_.Write("client\\npcgrp.txt", npcgrp);
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  const auto scroll_bar_shown = [](HWND box) {
    return (GetWindowLongPtrW(box, GWL_STYLE) & WS_VSCROLL) != 0;
  };
  form_->CheckAll();
  Pump();
  EXPECT_FALSE(form_->ListsDrawingHeld());
  EXPECT_EQ(AllLines(), expected);
  for (int list = 1; list <= 6; ++list) {
    SCOPED_TRACE(list);
    ASSERT_GE(expected[size_t(list - 1)].size(), 300u);
    EXPECT_TRUE(scroll_bar_shown(Box(list)));
  }

  HWND box = Box(3);
  SendMessageW(box, LB_SETCURSEL, 250, 0);
  SendMessageW(box, LB_SETTOPINDEX, 200, 0);
  ASSERT_GT(SendMessageW(box, LB_GETTOPINDEX, 0, 0), 0);
  form_->CheckAll();
  Pump();
  EXPECT_FALSE(form_->ListsDrawingHeld());
  EXPECT_EQ(AllLines(), expected);
  EXPECT_EQ(SendMessageW(box, LB_GETTOPINDEX, 0, 0), 0);
  EXPECT_EQ(SendMessageW(box, LB_GETCURSEL, 0, 0), LB_ERR);
  for (int list = 1; list <= 6; ++list) EXPECT_TRUE(scroll_bar_shown(Box(list))) << list;

  // Fewer lines than the box can show: no scroll bar, as in an emptied box.
  data_.Write("Script\\Itemdata.txt", "item_begin\tweapon\t1\t[sword]\titem_end\n");
  form_->CheckAll();
  Pump();
  EXPECT_EQ(AllLines(), CheckLines(data_.path()));
  EXPECT_FALSE(scroll_bar_shown(Box(1)));
}

TEST_F(Win32WindowTest, AnotherFolderEmptiesTheLists) {
  Click(form_->Button1);
  Click(form_->Button2);
  const std::array<Lines, 6> lines = AllLines();
  form_->SetFolder(Wide(data_.path()) + L"\\");  // the same folder
  EXPECT_EQ(AllLines(), lines);
  TempFolder other;
  testing::WriteSixListsFolder(other);
  form_->SetFolder(Wide(other.path()));
  EXPECT_EQ(AllLines(), kNoLines);
  EXPECT_EQ(form_->StatusText(), L"Folder " + Wide(other.path()));
  EXPECT_EQ(Settings(kTestSettings).Text(kSettingLastFolder), Wide(other.path()));
  // No folder: the buttons say so.
  form_->SetFolder(L"");
  EXPECT_EQ(form_->StatusText(), L"No data folder");
  Click(form_->Button1);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].text, Widen(kNoDataFolder));
}

TEST_F(Win32WindowTest, WatchedFilesCheckAgainWhenRewritten) {
  EXPECT_FALSE(form_->WatchesFiles());
  form_->SetWatchFiles(true);
  ASSERT_TRUE(form_->WatchesFiles());
  EXPECT_EQ(Settings(kTestSettings).Number(kSettingWatchFiles, 0), 1u);
  Click(form_->Button2);
  // A list saved into the data folder is no data file: nothing runs.
  data_.Write("velkaro-list-4.txt", "lines\r\n");
  for (int i = 0; i < 15; ++i) {
    Pump();
    Sleep(50);
  }
  EXPECT_EQ(LinesOf(1), Lines{});

  data_.Write("client\\npcgrp.txt", "");  // every NPC now lacks its client record
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  for (int i = 0; i < 100 && AllLines() != expected; ++i) {
    Pump();
    Sleep(50);
  }
  EXPECT_EQ(AllLines(), expected);
  EXPECT_TRUE(errors_.empty());

  // A further check's file, in a folder of its own, is watched too.
  testing::WriteSkillCheck(data_);
  std::string toml;
  {
    std::ifstream in(std::filesystem::path(Widen(data_.path() + "\\velkaro.toml")));
    toml.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = toml.find("Script/skilldata.txt");
  ASSERT_NE(at, std::string::npos);
  data_.Write("velkaro.toml", toml.replace(at, 6, "skills"));
  data_.Write("skills\\skilldata.txt", "skill_begin\tactive\t12\t[bash]\tskill_end\n");
  form_->CheckAll();
  Pump();
  WindowController& c = form_->Controller();
  ASSERT_EQ(c.LineCount(7), 1u) << Narrow(form_->StatusText());
  data_.Write("skills\\skilldata.txt", "skill_begin\tactive\t12\t[bash]\tskill_end\n"
                                       "skill_begin\tactive\t14\t[kick]\tskill_end\n");
  for (int i = 0; i < 100 && c.LineCount(7) != 2; ++i) {
    Pump();
    Sleep(50);
  }
  EXPECT_EQ(c.LineCount(7), 2u) << Narrow(form_->StatusText());
  EXPECT_TRUE(errors_.empty());
  form_->SetWatchFiles(false);
  EXPECT_FALSE(form_->WatchesFiles());
  EXPECT_EQ(Settings(kTestSettings).Number(kSettingWatchFiles, 1), 0u);
}

TEST_F(Win32WindowTest, OpenAtTheLineRunsTheEditorCommand) {
  std::unique_ptr<Env> env = NewDiskEnv(data_.path());
  std::array<FindingList, 6> found;
  CheckTables tables;
  RunItemCheck(*env, tables, found[0], found[1], found[2]);
  ASSERT_FALSE(found[1].findings.empty());
  const StoredFinding& first = found[1].findings[0];  // a client record
  std::wstring path = Widen(env->DiskPath(first.file));
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }

  std::vector<std::pair<std::wstring, std::wstring>> started;
  std::vector<std::wstring> opened;
  bool editor_starts = true, shell_opens = true;
  form_->SetLauncher([&](const std::wstring& program, const std::wstring& line) {
    started.emplace_back(program, line);
    return editor_starts;
  });
  form_->SetShellOpener([&](const std::wstring& file) {
    opened.push_back(file);
    return shell_opens;
  });
  form_->SetEditorCommand(L"my-editor -n%l \"%f\"");
  Click(form_->Button1);
  SetFocus(form_->ListBox2);
  SendMessageW(form_->ListBox2, LB_SETCURSEL, 0, 0);
  Press(VK_RETURN);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, L"my-editor");
  EXPECT_EQ(started[0].second,
            L"my-editor -n" + std::to_wstring(first.line) + L" " + path);
  // A double-click does the same.
  SendMessageW(form_->ListBox2, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(form_->ListBox2, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(started.size(), 2u);
  EXPECT_TRUE(opened.empty());

  // The editor does not start: said, naming the command, then the
  // desktop's program; neither: a box more.
  editor_starts = false;
  form_->OpenAtLine(form_->ListBox2, 0);
  EXPECT_EQ(opened, std::vector<std::wstring>{path});
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].text.substr(0, 60),
            L"The editor command could not be started: my-editor -n%l \"%f\"");
  shell_opens = false;
  form_->OpenAtLine(form_->ListBox2, 0);
  ASSERT_EQ(errors_.size(), 3u);
  EXPECT_EQ(errors_[2].text, Widen(CannotOpenText(Catalog(), Narrow(path), true)));
  form_->SetEditorCommand(L"");
  form_->OpenAtLine(form_->ListBox2, 0);
  EXPECT_EQ(started.size(), 4u);
  ASSERT_EQ(errors_.size(), 4u);
  EXPECT_EQ(errors_[3].text, Widen(CannotOpenText(Catalog(), Narrow(path), false)));
  EXPECT_EQ(GetFocus(), form_->ListBox2);
}

TEST_F(Win32WindowTest, CopyReportHoldsEveryListWithItsSources) {
  Click(form_->Button1);
  Click(form_->Button2);
  std::unique_ptr<Env> env = NewDiskEnv(data_.path());
  std::array<FindingList, 6> found;
  CheckTables tables;
  RunItemCheck(*env, tables, found[0], found[1], found[2]);
  RunNpcCheck(*env, tables, found[3], found[4], found[5]);
  form_->RunCommand(Command::kCopyReport, nullptr);
  const std::wstring report = ClipboardText();
  EXPECT_EQ(report.substr(0, 8), L"Velkaro ");
  EXPECT_NE(report.find(L"\r\nFolder: " + Wide(data_.path()) + L"\r\n"), std::wstring::npos);
  for (const FindingList& list : found) {
    for (const StoredFinding& f : list.findings) {
      const std::wstring line = L"    " + LineText(f.text) + L"  (" +
                                LineText(f.file) + L", line " +
                                std::to_wstring(f.line);
      EXPECT_NE(report.find(line), std::wstring::npos) << Narrow(line);
    }
  }
}

TEST_F(Win32WindowTest, LongCheckShowsProgressAndCanBeCancelled) {
  const std::array<Lines, 6> expected = CheckLines(data_.path());
  Click(form_->Button1);
  const std::array<Lines, 6> before = AllLines();
  read_delay_ = 300;

  // In the middle of the check, as the window's messages go on being
  // handled: what the window shows, then the Cancel button pressed.
  static std::wstring status_meanwhile;
  static bool cancel_shown;
  status_meanwhile.clear();
  cancel_shown = false;
  SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    status_meanwhile = ControlText(form_->Status());
    cancel_shown = IsWindowVisible(form_->CancelButton());
    SendMessageW(form_->CancelButton(), BM_CLICK, 0, 0);
  });
  Click(form_->Button1);
  EXPECT_NE(status_meanwhile.find(L"Reading the files: "), std::wstring::npos)
      << Narrow(status_meanwhile);
  EXPECT_TRUE(cancel_shown);
  EXPECT_FALSE(IsWindowVisible(form_->CancelButton()));
  EXPECT_EQ(AllLines(), before);
  EXPECT_TRUE(errors_.empty());
  const std::wstring status = form_->StatusText();
  EXPECT_NE(status.find(L": cancelled, the lists are as they were"), std::wstring::npos)
      << Narrow(status);

  // Left to run, the slow check appends what any check does.
  Click(form_->Button1);
  read_delay_ = 0;
  EXPECT_EQ(LinesOf(1), Repeated(expected[0], 2));
  EXPECT_EQ(LinesOf(3), Repeated(expected[2], 2));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(Win32WindowTest, WarningsCountToolTipAndList) {
  // "04" has a leading zero: a warned record, and a finding of list 2.
  data_.Write("client\\Itemname-e.txt",
              "id=1\tname=[Sword]\nid=2\tname=[Shield]\nid=04\tname=[Potion]\n");
  std::unique_ptr<Env> env = NewDiskEnv(data_.path());
  const std::vector<Warning> warnings = LintItemFiles(*env);
  ASSERT_FALSE(warnings.empty());
  Click(form_->Button1);
  const std::wstring status = form_->StatusText();
  const std::wstring count = std::to_wstring(warnings.size()) +
                             (warnings.size() == 1 ? L" warning" : L" warnings");
  EXPECT_EQ(status.substr(status.size() - count.size()), count) << Narrow(status);

  // The tool tip of the finding whose record is warned says so.
  const Lines list2 = LinesOf(2);
  bool found = false;
  for (size_t i = 0; i < list2.size(); ++i) {
    const std::wstring tip = ResultListBox::Of(form_->ListBox2)->ToolTip(i);
    EXPECT_EQ(tip.substr(0, list2[i].size() + 1), list2[i] + L"\n");
    if (list2[i].find(L"id= 04 ") == std::wstring::npos) continue;
    found = true;
    EXPECT_NE(tip.find(L"client\\Itemname-e.txt, line 3"), std::wstring::npos) << Narrow(tip);
    EXPECT_NE(tip.find(L"\nWarning: "), std::wstring::npos) << Narrow(tip);
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(SendMessageW(form_->ToolTip(), TTM_GETTOOLCOUNT, 0, 0), 2);  // the buttons
  EXPECT_EQ(SendMessageW(ResultListBox::Of(form_->ListBox2)->tool_tip(), TTM_GETTOOLCOUNT, 0, 0), 1);

  // The list names each warning's file and line; a line copies and opens.
  form_->ShowWarnings();
  Pump();
  const Lines shown = BoxLines(form_->WarningsBox());
  ASSERT_EQ(shown.size(), warnings.size());
  for (size_t i = 0; i < warnings.size(); ++i) {
    EXPECT_EQ(shown[i], Widen(WarningListLine(Catalog(), warnings[i])));
  }
  EXPECT_EQ(GetFocus(), form_->WarningsBox());
  SendMessageW(form_->WarningsBox(), LB_SETCURSEL, 0, 0);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), shown[0]);
  std::vector<std::wstring> opened;
  form_->SetShellOpener([&](const std::wstring& path) {
    opened.push_back(path);
    return true;
  });
  form_->SetEditorCommand(L"");
  Press(VK_RETURN);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(opened[0].size() - 14), L"Itemname-e.txt");
  PostMessageW(GetParent(form_->WarningsBox()), WM_CLOSE, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindowVisible(GetParent(form_->WarningsBox())));

  // Another folder has its own warnings.
  TempFolder clean;
  testing::WriteSixListsFolder(clean);
  form_->SetFolder(Wide(clean.path()));
  form_->ShowWarnings();
  EXPECT_EQ(BoxLines(form_->WarningsBox()),
            Lines{L"No warnings in the files the last checks read."});
  PostMessageW(GetParent(form_->WarningsBox()), WM_CLOSE, 0, 0);
  Pump();
}

TEST_F(Win32WindowTest, MoreChecksShowsTheFurtherChecksLists) {
  // Before a Check all has read velkaro.toml, it says so.
  form_->RunCommand(Command::kMoreChecks, nullptr);
  Pump();
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].text.rfind(L"No further checks have run in this folder.", 0), 0u)
      << Narrow(errors_[0].text);
  errors_.clear();

  testing::WriteSkillCheck(data_);
  form_->CheckAll();
  Pump();
  EXPECT_TRUE(errors_.empty());
  EXPECT_NE(form_->StatusText().find(L"    skills "), std::wstring::npos)
      << Narrow(form_->StatusText());
  form_->RunCommand(Command::kMoreChecks, form_->ListBox1);
  Pump();
  ListsWindow* window = form_->MoreChecks();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window->hwnd()));
  EXPECT_EQ(GetWindow(window->hwnd(), GW_OWNER), form_->hwnd());
  const auto text_of = [](HWND control) {
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    return std::wstring(text);
  };
  ASSERT_EQ(window->Headings().size(), 1u);
  EXPECT_EQ(text_of(window->Headings()[0]).rfind(L"skills: the skill check", 0), 0u);
  EXPECT_EQ(text_of(window->CaptionOf(7)), L"Missing IDs in \\client\\skillname-e.txt");
  EXPECT_EQ(text_of(window->CaptionOf(9)), L"Sysname mismatches");
  const WindowController& c = form_->Controller();
  for (int list = 7; list <= 9; ++list) {
    Lines expected;
    for (size_t row = 0; row < c.LineCount(list); ++row) {
      expected.push_back(Widen(c.LineText(list, row)));
    }
    EXPECT_FALSE(expected.empty()) << list;
    EXPECT_EQ(BoxLines(window->BoxOf(list)), expected) << list;
  }
  EXPECT_EQ(window->BoxOf(10), nullptr);

  // The line commands of the main lists, and their keys.
  HWND missing = window->BoxOf(7);
  EXPECT_EQ(GetFocus(), missing);
  SendMessageW(missing, LB_SETCURSEL, 0, 0);
  Press('C', VK_CONTROL);
  EXPECT_EQ(ClipboardText(), BoxLine(missing, 0));
  EXPECT_EQ(BoxLine(missing, 0).rfind(L"Skill id= 12 ", 0), 0u);
  std::vector<std::wstring> opened;
  form_->SetShellOpener([&](const std::wstring& path) {
    opened.push_back(path);
    return true;
  });
  form_->SetEditorCommand(L"");
  Press(VK_RETURN);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].substr(opened[0].size() - 13), L"skilldata.txt");
  HWND names = window->BoxOf(9);
  SendMessageW(names, LB_SETCURSEL, 0, 0);
  form_->RunCommand(Command::kOpenClientRecord, names);
  Pump();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1].substr(opened[1].size() - 12), L"skillgrp.txt");
  const std::wstring tip = ResultListBox::Of(names)->ToolTip(0);
  EXPECT_EQ(tip.rfind(BoxLine(names, 0) + L"\n", 0), 0u);
  EXPECT_NE(tip.find(L"Script\\skilldata.txt, line 2"), std::wstring::npos) << Narrow(tip);
  EXPECT_NE(tip.find(L"client\\skillgrp.txt, line 1"), std::wstring::npos) << Narrow(tip);
  const std::wstring saved = Wide(data_.path()) + L"\\skills.txt";
  ASSERT_TRUE(SaveLines(names, saved));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(saved)));

  // Escape hides it; another folder empties it.
  SetFocus(names);
  Press(VK_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(window->hwnd()));
  TempFolder other;
  testing::WriteSixListsFolder(other);
  form_->SetFolder(Wide(other.path()));
  EXPECT_EQ(window->BoxOf(7), nullptr);
}

// An HDROP as the shell makes one for a single dropped path.
HGLOBAL DropOf(const std::wstring& path) {
  const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(),
         path.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

TEST_F(Win32WindowTest, DroppedFolderIsTheDataFolder) {
  EXPECT_NE(GetWindowLongW(form_->hwnd(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  TempFolder other;
  testing::WriteSixListsFolder(other);
  other.Remove("client\\npcgrp.txt");

  // A file means the folder that holds it, checked at once: one box for
  // the whole Check all.
  SendMessageW(form_->hwnd(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(DropOf((PathFromUtf8(other.path()) / L"Script" / L"npcdata.txt").wstring())), 0);
  Pump();
  EXPECT_EQ(form_->FolderPath(), Wide(other.path()));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0].text.substr(0, 15), L"File not found.");
  EXPECT_FALSE(LinesOf(1).empty());

  // A folder with neither Script nor client is refused, saying so.
  TempFolder empty;
  SendMessageW(form_->hwnd(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(DropOf(Wide(empty.path()))), 0);
  Pump();
  EXPECT_EQ(form_->FolderPath(), Wide(other.path()));
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[1].text.substr(0, 32), L"There is no folder Script or cli");
}

TEST_F(Win32WindowTest, MinimizedAndRestoredComesBackAsItWas) {
  HWND window = form_->hwnd();
  // An ordinary top-level window: its own task bar button and Alt+Tab entry.
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  const LONG ex_style = GetWindowLongW(window, GWL_EXSTYLE);
  EXPECT_NE(ex_style & WS_EX_APPWINDOW, 0);
  EXPECT_EQ(ex_style & WS_EX_TOOLWINDOW, 0);

  Click(form_->Button1);
  const std::array<Lines, 6> before = AllLines();
  SetFocus(form_->ListBox3);
  SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  Pump();
  EXPECT_TRUE(IsIconic(window));
  SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
  Pump();
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  RECT frame;
  GetWindowRect(window, &frame);
  EXPECT_EQ(frame.left, kWindowLeft);
  EXPECT_EQ(frame.top, kWindowTop);
  EXPECT_EQ(frame.right - frame.left, kFrameWidth);
  EXPECT_EQ(frame.bottom - frame.top, kStartFrameHeight);
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
  for (const ControlSpec& spec : kControls) {
    HWND control = form_->Control(spec.name);
    const RECT place = PlaceOf(control);
    EXPECT_TRUE(IsWindowVisible(control)) << spec.name;
    EXPECT_EQ(place.left, spec.left) << spec.name;
    EXPECT_EQ(place.top, spec.top) << spec.name;
    if (spec.kind != ControlKind::kLabel) {
      EXPECT_EQ(place.right - place.left, spec.width) << spec.name;
      EXPECT_EQ(place.bottom - place.top, spec.height) << spec.name;
    }
  }
  EXPECT_EQ(AllLines(), before);
  EXPECT_EQ(GetFocus(), form_->ListBox3);
}

// Closes the first message box that the test's thread shows, from another
// thread, keeping its text.
class BoxCloser {
 public:
  BoxCloser() : owner_thread_(GetCurrentThreadId()) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  ~BoxCloser() { Join(); }
  void Join() {
    if (thread_ == nullptr) return;
    WaitForSingleObject(thread_, 20000);
    CloseHandle(thread_);
    thread_ = nullptr;
  }
  const std::wstring& text() const { return text_; }

 private:
  static DWORD WINAPI Run(void* self_pointer) {
    auto* self = static_cast<BoxCloser*>(self_pointer);
    for (int i = 0; i < 200; ++i) {
      HWND box = nullptr;
      EnumThreadWindows(
          self->owner_thread_,
          [](HWND window, LPARAM found) {
            if (ClassOf(window) == L"#32770" && IsWindowVisible(window)) {
              *reinterpret_cast<HWND*>(found) = window;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&box));
      if (box != nullptr) {
        self->text_ = TextOf(GetDlgItem(box, 0xFFFF));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return 0;
      }
      Sleep(50);
    }
    return 1;
  }

  DWORD owner_thread_;
  HANDLE thread_ = nullptr;
  std::wstring text_;
};

// Ctrl+C from the keyboard, as the system delivers it to the focused window.
void TypeCtrlC() {
  INPUT keys[4] = {};
  const WORD codes[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = codes[i];
    keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
  }
  SendInput(4, keys, sizeof(INPUT));
}

TEST_F(Win32WindowTest, AfterTheErrorBoxClosesKeysReachTheFocusedList) {
  // The NPC check works there, the item check stops.
  TempFolder broken;
  testing::WriteSixListsFolder(broken);
  broken.Remove("client");
  broken.Write("client\\npcgrp.txt", "");
  form_->SetFolder(Wide(broken.path()));
  Click(form_->Button2);
  const Lines lines = LinesOf(4);
  ASSERT_FALSE(lines.empty());
  form_->SetErrorBox(MessageBoxW);  // the system's own box, owned by the window
  SetForegroundWindow(form_->hwnd());
  SetFocus(form_->ListBox4);
  SendMessageW(form_->ListBox4, LB_SETCURSEL, 0, 0);
  {
    BoxCloser closer;
    // The button's notification, as a click sends it, but leaving the
    // focus in the list.
    SendMessageW(GetParent(form_->Button1), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(form_->Button1), BN_CLICKED),
                 reinterpret_cast<LPARAM>(form_->Button1));
    Pump();  // the check ends, and its box shows
    closer.Join();
    EXPECT_EQ(closer.text().substr(0, closer.text().find(L'\n')),
              L"File not found.");
  }
  Pump();
  EXPECT_EQ(GetActiveWindow(), form_->hwnd());
  EXPECT_EQ(GetForegroundWindow(), form_->hwnd());
  EXPECT_EQ(GetFocus(), form_->ListBox4);

  SetClipboardText(L"before");
  TypeCtrlC();
  for (int i = 0; i < 50 && ClipboardText() == L"before"; ++i) {
    Pump();
    Sleep(20);
  }
  EXPECT_EQ(ClipboardText(), lines[0]);
}

TEST_F(Win32WindowTest, FileHeldOpenForWritingShowsTheSystemsWords) {
  const fs::path held = PathFromUtf8(data_.path()) / L"client" / L"armorgrp.txt";
  HANDLE file = CreateFileW(held.c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  Click(form_->Button1);
  CloseHandle(file);
  ASSERT_EQ(errors_.size(), 1u);
  ASSERT_FALSE(SystemWords(ERROR_SHARING_VIOLATION).empty());
  EXPECT_EQ(errors_[0].text, L"I/O error 32.\n\n" +
                                 SystemWords(ERROR_SHARING_VIOLATION) +
                                 L"\nclient\\armorgrp.txt in " + Wide(data_.path()));
}

TEST_F(Win32WindowTest, FolderEndingInABackslashIsThatFolder) {
  const std::wstring folder = Wide(data_.path());
  // "C:\Data\" on a command line: the closing quote stays in the word.
  form_->SetFolder(Widen(WindowArguments((L"velkaro.exe \"" + folder + L"\\\"").c_str()).at(0)));
  EXPECT_EQ(form_->FolderPath(), folder);
  Click(form_->Button1);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(LinesOf(1), CheckLines(data_.path())[0]);
  form_->SetFolder(L"C:\\");
  EXPECT_EQ(form_->FolderPath(), L"C:\\");
}

}  // namespace
}  // namespace velkaro
