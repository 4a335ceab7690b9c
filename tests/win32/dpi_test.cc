// The window at the DPI and frame thickness the system has: every control
// where the table puts it times dpi/96, a client area that holds the
// controls and the status line, no scroll bars at start; and a move to a
// monitor of another DPI (WM_DPICHANGED). tests/win32/dpi_frames_test.sh
// runs these at 96, 120 and 144 dpi and with Wine's and Windows 10's frames,
// naming the DPI to expect in VELKARO_EXPECT_DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checks/windows_text.h"
#include "tests/win32/box_lines.h"

#include "ui/command_line.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/dpi.h"
#include "ui/win32/main_window.h"
#include "ui/win32/system_language.h"
#include "ui/window_layout.h"

namespace velkaro {

// The status line shows every count of the controller's text as it is,
// none cut across two lines, on lines that fit the status line's width and
// height: each part but the folder whole, or where it must flow on, each
// of its pieces between " · "; the folder may give way in its middle.
void ExpectStatusShownWhole(const TForm1& form) {
  const std::wstring whole = form.StatusText(), shown = ControlText(form.Status());
  HWND status = form.Status();
  EXPECT_TRUE(IsWindowVisible(status));
  const auto split = [](const std::wstring& text, const std::wstring& gap) {
    std::vector<std::wstring> parts;
    for (size_t at = 0; at <= text.size();) {
      const size_t end = std::min(text.find(gap, at), text.size());
      parts.push_back(text.substr(at, end - at));
      at = end + gap.size();
    }
    return parts;
  };
  const std::vector<std::wstring> parts = split(whole, L"    ");
  for (size_t i = 1; i < parts.size(); ++i) {
    if (shown.find(parts[i]) != std::wstring::npos) continue;
    for (const std::wstring& piece : split(parts[i], L" \u00b7 ")) {
      EXPECT_NE(shown.find(piece), std::wstring::npos)
          << Narrow(piece) << "\nis not whole in\n" << Narrow(shown);
    }
  }
  RECT client;
  GetClientRect(status, &client);
  HDC dc = GetDC(status);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(status, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  const std::vector<std::wstring> lines = split(shown, L"\r\n");
  for (const std::wstring& line : lines) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    EXPECT_LE(size.cx, client.right) << Narrow(line);
  }
  SelectObject(dc, old);
  ReleaseDC(status, dc);
  EXPECT_LE(int(lines.size()) * metrics.tmHeight, client.bottom) << Narrow(shown);
}

namespace {

TEST(Win32DpiTest, ScaleOfTheTable) {
  const struct {
    int dpi;
    SIZE client;
    int font_height;
    RECT list_box3;  // 8, 184, 889 x 97 at 96 dpi
  } cases[] = {
      {96, {897, 596}, -11, {8, 184, 897, 281}},
      {120, {1121, 745}, -13, {10, 230, 1121, 351}},
      {144, {1346, 894}, -16, {12, 276, 1346, 422}},
      {192, {1794, 1192}, -21, {16, 368, 1794, 562}},
  };
  for (const auto& c : cases) {
    const WindowScale scale{c.dpi};
    EXPECT_EQ(scale.NeededClient().cx, c.client.cx) << c.dpi;
    EXPECT_EQ(scale.NeededClient().cy, c.client.cy) << c.dpi;
    EXPECT_EQ(scale.FontHeight(), c.font_height) << c.dpi;
    const RECT r = scale.ControlRect(ControlNamed("ListBox3"));
    EXPECT_EQ(r.left, c.list_box3.left) << c.dpi;
    EXPECT_EQ(r.top, c.list_box3.top) << c.dpi;
    EXPECT_EQ(r.right, c.list_box3.right) << c.dpi;
    EXPECT_EQ(r.bottom, c.list_box3.bottom) << c.dpi;
    // Lists that meet at 96 dpi still meet: ListBox1 ends where ListBox2
    // begins, and the widest lists end at the canvas's edge.
    EXPECT_GE(scale.ControlRect(ControlNamed("ListBox1")).right,
              scale.ControlRect(ControlNamed("ListBox2")).left);
    EXPECT_EQ(scale.ControlRect(ControlNamed("ListBox6")).right, scale.Canvas().cx);
    EXPECT_EQ(scale.ControlRect(ControlNamed("ListBox6")).bottom, scale.Canvas().cy);
  }
}

class Win32DpiWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // In the system's language, as velkaro.exe is.
    ControllerOptions options;
    options.system_languages = SystemUiLanguages();
    form_ = std::make_unique<TForm1>(GetModuleHandleW(nullptr), L"Checker",
                                     Settings(L"Software\\Velkaro-win32-dpi-test"),
                                     std::move(options));
    form_->Show(SW_SHOWNORMAL);
    Pump();
  }
  void TearDown() override {
    form_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Velkaro-win32-dpi-test");
  }
  // Handles the window's messages until no check runs (30 s at most).
  void Pump() {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (form_ != nullptr && form_->PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
      if (form_ == nullptr || !form_->Running() || GetTickCount64() - start > 30000) return;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
  }
  RECT PlaceOnCanvas(HWND control) const {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  // Each control where the table puts it at `dpi`.
  void ExpectControlsAt(int dpi) {
    const WindowScale scale{dpi};
    for (const ControlSpec& spec : kControls) {
      const RECT want = scale.ControlRect(spec);
      const RECT got = PlaceOnCanvas(form_->Control(spec.name));
      EXPECT_EQ(got.left, want.left) << spec.name << " at " << dpi;
      EXPECT_EQ(got.top, want.top) << spec.name << " at " << dpi;
      if (spec.kind != ControlKind::kLabel) {  // a label is as large as its caption
        EXPECT_EQ(got.right, want.right) << spec.name << " at " << dpi;
        EXPECT_EQ(got.bottom, want.bottom) << spec.name << " at " << dpi;
      } else {
        EXPECT_NEAR(got.bottom - got.top, scale(13), scale(2)) << spec.name;
      }
    }
    HWND list = form_->ListBox1;
    EXPECT_EQ(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), scale(kListLineHeight));
  }
  // ... and the status line shown below them in a client area that holds
  // both, and no scroll bar.
  void ExpectLaidOutAt(int dpi) {
    ExpectControlsAt(dpi);
    const WindowScale scale{dpi};
    RECT client;
    GetClientRect(form_->hwnd(), &client);
    EXPECT_GE(client.right, scale.NeededClient().cx) << dpi;
    EXPECT_GE(client.bottom, scale.NeededClient().cy) << dpi;
    const LONG style = GetWindowLongW(form_->hwnd(), GWL_STYLE);
    EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0) << "scroll bars at " << dpi;
    HWND status = form_->Status();
    EXPECT_TRUE(IsWindowVisible(status));
    RECT line;
    GetWindowRect(status, &line);
    MapWindowPoints(HWND_DESKTOP, form_->hwnd(), reinterpret_cast<POINT*>(&line), 2);
    EXPECT_GE(line.top, scale.Canvas().cy);
    EXPECT_LE(line.bottom, client.bottom);
    EXPECT_NEAR(line.bottom - line.top, scale(kStatusStripHeight), 1);
  }

  std::unique_ptr<TForm1> form_;
};

TEST_F(Win32DpiWindowTest, OpensAtTheSystemsDpiWithRoomForEverything) {
  const int dpi = DpiOf(form_->hwnd());
  if (const char* expected = std::getenv("VELKARO_EXPECT_DPI")) {
    EXPECT_EQ(dpi, std::atoi(expected));
  }
  ExpectLaidOutAt(dpi);
  // The table's frame size at this DPI, larger by as much as a thick frame
  // takes from the client area the window needs.
  RECT frame;
  GetWindowRect(form_->hwnd(), &frame);
  const WindowScale scale{dpi};
  const SIZE needed = OuterSize(scale.NeededClient(), WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, dpi);
  EXPECT_EQ(frame.left, scale(kWindowLeft));
  EXPECT_EQ(frame.top, scale(kWindowTop));
  EXPECT_EQ(frame.right - frame.left, std::max<int>(needed.cx, scale(kFrameWidth)));
  EXPECT_EQ(frame.bottom - frame.top, std::max<int>(needed.cy, scale(kStartFrameHeight)));
  const char* frames = std::getenv("VELKARO_EXPECT_FRAMES");
  if (dpi == 96 && (frames == nullptr || std::string(frames) == "wine")) {
    EXPECT_EQ(frame.right - frame.left, kFrameWidth);
    EXPECT_EQ(frame.bottom - frame.top, kStartFrameHeight);
  }
}

// Moved to a monitor of another DPI, the window takes the rectangle it is
// given and lays itself out again at that DPI, and back.
TEST_F(Win32DpiWindowTest, MovesToAMonitorOfAnotherDpi) {
  const int start = DpiOf(form_->hwnd());
  for (int dpi : {144, 120, start}) {
    const WindowScale scale{dpi};
    const SIZE outer = OuterSize(scale.NeededClient(), WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, dpi);
    const RECT suggested = {20, 30, 20 + outer.cx, 30 + outer.cy};
    SendMessageW(form_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    Pump();
    RECT frame;
    GetWindowRect(form_->hwnd(), &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    EXPECT_EQ(frame.right, suggested.right);
    EXPECT_EQ(frame.bottom, suggested.bottom);
    ExpectControlsAt(dpi);
  }
  ExpectLaidOutAt(start);
  // The font follows.
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form_->Button1, WM_GETFONT, 0, 0)),
             sizeof font, &font);
  EXPECT_EQ(font.lfHeight, WindowScale{start}.FontHeight());
}

// At the start size, at the system's DPI and frames, the status line
// shows every count of the sample's checks, the further one's among them,
// also where the data folder's path is far longer than a line.
TEST_F(Win32DpiWindowTest, StatusLineShowsEveryCountAtTheStartSize) {
  const std::filesystem::path sample = Widen(VELKARO_SAMPLE_DIR);
  const std::filesystem::path copies =
      std::filesystem::temp_directory_path() / L"velkaro-dpi-test";
  std::filesystem::path deep = copies;
  for (int i = 1; i <= 4; ++i) {
    deep /= L"Game data kept for the checks, copy " + std::to_wstring(i);
  }
  std::filesystem::create_directories(deep);
  std::filesystem::copy(sample, deep, std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing);
  for (const std::filesystem::path& folder : {sample, deep}) {
    SCOPED_TRACE(Narrow(folder.wstring()));
    form_->SetFolder(folder.wstring());
    form_->CheckAll();
    Pump();
    ASSERT_NE(form_->StatusText().find(L"    skills "), std::wstring::npos)
        << Narrow(form_->StatusText());
    ExpectStatusShownWhole(*form_);
  }
  form_->SetFolder(L"");
  std::filesystem::remove_all(copies);
}

// A data folder of eight further checks needs more lines than the start
// strip has: the strip takes them all, the controls keep their places, and
// the client area scrolls so far that the strip's last line shows.
TEST_F(Win32DpiWindowTest, StatusLineTakesTheLinesItNeeds) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / L"velkaro-dpi-many-checks";
  std::filesystem::create_directories(folder);
  std::filesystem::copy(Widen(VELKARO_SAMPLE_DIR), folder,
                        std::filesystem::copy_options::recursive |
                            std::filesystem::copy_options::overwrite_existing);
  std::ofstream toml(folder / L"velkaro.toml", std::ios::binary | std::ios::trunc);
  for (const char* name : {"spells", "talents", "crafts", "mounts", "titles", "pets",
                           "quests", "emotes"}) {
    toml << "[[check]]\nname = \"" << name << "\"\nword = \"Skill\"\n"
         << "[check.script]\nfile = \"Script/skilldata.txt\"\nlines = \"skill_begin\"\n"
         << "id = \"field 3\"\nname = \"brackets\"\n"
         << "[check.client_ids]\nfiles = [\"client/skillname-e.txt\"]\n"
         << "id = \"key skill_id=\"\n"
         << "[check.client_names]\nfiles = [\"client/skillgrp.txt\"]\n"
         << "id = \"key skill_id=\"\nname = \"key skill_name= without ends\"\n\n";
  }
  toml.close();
  const auto place_in_form = [this](HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(HWND_DESKTOP, form_->hwnd(), reinterpret_cast<POINT*>(&place), 2);
    return place;
  };
  const RECT list6 = place_in_form(form_->ListBox6);
  form_->SetFolder(folder.wstring());
  form_->CheckAll();
  Pump();
  for (const wchar_t* name : {L"    spells ", L"    emotes "}) {
    ASSERT_NE(form_->StatusText().find(name), std::wstring::npos)
        << Narrow(form_->StatusText());
  }
  ExpectStatusShownWhole(*form_);
  const std::wstring shown = ControlText(form_->Status());
  EXPECT_GT(std::count(shown.begin(), shown.end(), L'\n'), 2) << Narrow(shown);
  EXPECT_EQ(place_in_form(form_->ListBox6).bottom, list6.bottom);
  EXPECT_GE(place_in_form(form_->Status()).top, list6.bottom);
  EXPECT_TRUE(GetWindowLongW(form_->hwnd(), GWL_STYLE) & WS_VSCROLL);
  // Scrolled to its end, the strip's foot is the client area's.
  SendMessageW(form_->hwnd(), WM_VSCROLL, SB_BOTTOM, 0);
  Pump();
  RECT client;
  GetClientRect(form_->hwnd(), &client);
  EXPECT_EQ(place_in_form(form_->Status()).bottom, client.bottom);
  SendMessageW(form_->hwnd(), WM_VSCROLL, SB_TOP, 0);
  Pump();
  EXPECT_EQ(place_in_form(form_->ListBox6).bottom, list6.bottom);
  // Back to a folder of one further check: three lines, no scroll bar.
  form_->SetFolder(Widen(VELKARO_SAMPLE_DIR));
  form_->CheckAll();
  Pump();
  EXPECT_FALSE(GetWindowLongW(form_->hwnd(), GWL_STYLE) & WS_VSCROLL);
  GetClientRect(form_->hwnd(), &client);
  EXPECT_EQ(place_in_form(form_->Status()).bottom, client.bottom);
  form_->SetFolder(L"");
  std::filesystem::remove_all(folder);
}

// Where a picture is taken of the screen: the rectangle of `windows`
// together, written to the file `shot` as "left top width height".
void WritePlace(const char* shot, const std::vector<HWND>& windows) {
  RECT all = {};
  for (HWND window : windows) {
    RECT r;
    if (window == nullptr || !GetWindowRect(window, &r)) continue;
    UnionRect(&all, IsRectEmpty(&all) ? &r : &all, &r);
  }
  const std::string place = std::to_string(all.left) + " " + std::to_string(all.top) + " " +
                            std::to_string(all.right - all.left) + " " +
                            std::to_string(all.bottom - all.top) + "\n";
  HANDLE out = CreateFileA(shot, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(out, place.data(), static_cast<DWORD>(place.size()), &written, nullptr);
  CloseHandle(out);
}

// What a picture shows beside the window while a box or dialog of it is
// open: taken once it shows (the place written), then closed.
struct HeldDialog {
  static inline const char* shot = nullptr;
  static inline HWND main = nullptr;
  static void CALLBACK Shown(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    WritePlace(shot, {main, GetActiveWindow()});
  }
  static void CALLBACK Close(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(GetActiveWindow(), WM_CLOSE, 0, 0);
  }
  // Runs `open`, which returns once the dialog has closed.
  static void Hold(const char* to, HWND window, const std::function<void()>& open) {
    shot = to;
    main = window;
    SetTimer(nullptr, 0, 1000, Shown);
    SetTimer(nullptr, 0, 5000, Close);
    open();
  }
};

// With VELKARO_SHOT set (a file): the window after Check all on the data
// folder VELKARO_SHOT_FOLDER (maximized with VELKARO_SHOT_MAXIMIZED), its
// rectangle on the screen written to that file ("left top width height"),
// then held still for a picture of it. VELKARO_SHOT_SHOW names what shows
// beside it: "more" ("More checks…"), "warnings", or the boxes and dialogs
// "about", "editor" (the editor command), "limit" (the record limit) and
// "help" (--help).
TEST_F(Win32DpiWindowTest, HeldForAPictureAfterCheckAll) {
  const char* shot = std::getenv("VELKARO_SHOT");
  const char* folder = std::getenv("VELKARO_SHOT_FOLDER");
  if (shot == nullptr || folder == nullptr) GTEST_SKIP() << "no picture asked for";
  form_->SetFolder(std::wstring(folder, folder + std::string(folder).size()));
  form_->CheckAll();
  Pump();
  ExpectLaidOutAt(DpiOf(form_->hwnd()));
  // VELKARO_SHOT_MAXIMIZED: the window maximized, every count still shown.
  if (std::getenv("VELKARO_SHOT_MAXIMIZED") != nullptr) {
    ShowWindow(form_->hwnd(), SW_MAXIMIZE);
    Pump();
    ExpectStatusShownWhole(*form_);
  }
  const std::string show = std::getenv("VELKARO_SHOT_SHOW") ? std::getenv("VELKARO_SHOT_SHOW") : "";
  const struct {
    const char* name;
    Command command;
  } dialogs[] = {{"about", Command::kAbout},
                 {"editor", Command::kSetEditorCommand},
                 {"limit", Command::kSetRecordLimit}};
  for (const auto& dialog : dialogs) {
    if (show == dialog.name) {
      HeldDialog::Hold(shot, form_->hwnd(), [&] { form_->RunCommand(dialog.command, nullptr); });
      return;
    }
  }
  if (show == "help") {
    HeldDialog::Hold(shot, form_->hwnd(), [] {
      ShowTextInColumns(GetModuleHandleW(nullptr), L"Velkaro",
                        Widen(ParseWindowCommandLine({"--help"}).output));
    });
    return;
  }
  std::vector<HWND> shown = {form_->hwnd()};
  if (show == "more" || show == "warnings") {
    form_->RunCommand(show == "more" ? Command::kMoreChecks : Command::kShowWarnings, nullptr);
    Pump();
    shown.push_back(GetActiveWindow());
  }
  WritePlace(shot, shown);
  for (int i = 0; i < 40; ++i) {  // while the picture is taken
    Pump();
    Sleep(100);
  }
}

}  // namespace
}  // namespace velkaro
