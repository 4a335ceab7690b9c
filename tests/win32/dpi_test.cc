// The window at the DPI and frame thickness the system has: every control
// where the table puts it times dpi/96, a client area that holds the
// controls and the status line, no scroll bars at start; and a move to a
// monitor of another DPI (WM_DPICHANGED). tests/win32/dpi_frames_test.sh
// runs these at 96, 120 and 144 dpi and with Wine's and Windows 10's frames,
// naming the DPI to expect in VELKARO_EXPECT_DPI.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "ui/win32/dpi.h"
#include "ui/win32/main_window.h"
#include "ui/window_layout.h"

namespace velkaro {
namespace {

TEST(Win32DpiTest, ScaleOfTheTable) {
  const struct {
    int dpi;
    SIZE client;
    int font_height;
    RECT list_box3;  // 8, 184, 889 x 97 at 96 dpi
  } cases[] = {
      {96, {897, 570}, -11, {8, 184, 897, 281}},
      {120, {1121, 713}, -13, {10, 230, 1121, 351}},
      {144, {1346, 855}, -16, {12, 276, 1346, 422}},
      {192, {1794, 1140}, -21, {16, 368, 1794, 562}},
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
    form_ = std::make_unique<TForm1>(GetModuleHandleW(nullptr), L"Checker",
                                     Settings(L"Software\\Velkaro-win32-dpi-test"));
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
    EXPECT_NEAR(line.bottom - line.top, scale(kStatusHeight), 1);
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
  EXPECT_EQ(frame.bottom - frame.top, std::max<int>(needed.cy, scale(kFrameHeight)));
  const char* frames = std::getenv("VELKARO_EXPECT_FRAMES");
  if (dpi == 96 && (frames == nullptr || std::string(frames) == "wine")) {
    EXPECT_EQ(frame.right - frame.left, kFrameWidth);
    EXPECT_EQ(frame.bottom - frame.top, kFrameHeight);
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

// With VELKARO_SHOT set (a file): the window after Check all on the data
// folder VELKARO_SHOT_FOLDER, its rectangle on the screen written to that
// file ("left top width height"), then held still for a picture of it.
TEST_F(Win32DpiWindowTest, HeldForAPictureAfterCheckAll) {
  const char* shot = std::getenv("VELKARO_SHOT");
  const char* folder = std::getenv("VELKARO_SHOT_FOLDER");
  if (shot == nullptr || folder == nullptr) GTEST_SKIP() << "no picture asked for";
  form_->SetFolder(std::wstring(folder, folder + std::string(folder).size()));
  form_->CheckAll();
  Pump();
  ExpectLaidOutAt(DpiOf(form_->hwnd()));
  RECT r;
  GetWindowRect(form_->hwnd(), &r);
  const std::string place = std::to_string(r.left) + " " + std::to_string(r.top) + " " +
                            std::to_string(r.right - r.left) + " " +
                            std::to_string(r.bottom - r.top) + "\n";
  HANDLE out = CreateFileA(shot, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(out, place.data(), static_cast<DWORD>(place.size()), &written, nullptr);
  CloseHandle(out);
  for (int i = 0; i < 40; ++i) {  // while the picture is taken
    Pump();
    Sleep(100);
  }
}

}  // namespace
}  // namespace velkaro
