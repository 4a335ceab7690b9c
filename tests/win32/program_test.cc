// Starts velkaro.exe itself, as a user does, and works it from outside
// through the window system: the window's place and size, the lists after
// both clicks against the checks' own lines, and the error box with the
// title made from the program's file name.
#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "checks/env.h"
#include "tests/testing/finding_lists.h"
#include "checks/windows_text.h"
#include "tests/testing/fixture.h"
#include "ui/win32/application_title.h"
#include "ui/win32/dpi.h"
#include "tests/win32/box_lines.h"
#include "ui/win32/result_list.h"
#include "ui/command_line.h"
#include "ui/window_behaviour.h"
#include "ui/window_layout.h"
#include "tests/testing/built_in_checks.h"

namespace velkaro {
namespace {

using Lines = std::vector<std::wstring>;

// A path the build gives as a Unix one names the same file on Wine's Z:.
std::wstring WindowsPath(std::string_view path) {
  std::wstring wide = Widen(path);
  if (!wide.empty() && wide[0] == L'/') wide = L"Z:" + wide;
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return wide;
}

std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);  // also across processes
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The program, started in `folder`; ended when the test is done with it.
class Program {
 public:
  // `arguments` follow the program's name on its command line as they are.
  explicit Program(const std::wstring& folder, const std::wstring& arguments = L"") {
    const std::wstring exe = WindowsPath(VELKARO_EXE);
    std::wstring command_line = L"\"" + exe + L"\"";
    if (!arguments.empty()) command_line += L" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    started_ = CreateProcessW(exe.c_str(), command_line.data(), nullptr,
                              nullptr, FALSE, 0, nullptr, folder.c_str(),
                              &startup, &process_);
    if (started_) WaitForInputIdle(process_.hProcess, 30000);
  }
  ~Program() {
    if (!started_) return;
    if (!Ended()) {
      if (HWND main = MainWindow()) PostMessageW(main, WM_CLOSE, 0, 0);
    }
    if (WaitForSingleObject(process_.hProcess, 20000) != WAIT_OBJECT_0) {
      TerminateProcess(process_.hProcess, 1);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  bool started() const { return started_; }

  // The program's visible top-level window of this class, waiting for it.
  // A window of the program of this class, looked for `tries` times a
  // tenth of a second apart.
  HWND Window(const wchar_t* window_class, int tries = 300) const {
    for (int i = 0; i < tries; ++i) {
      struct Search {
        DWORD pid;
        const wchar_t* window_class;
        HWND found;
      } search = {process_.dwProcessId, window_class, nullptr};
      EnumWindows(
          [](HWND window, LPARAM data) {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == s->pid && IsWindowVisible(window) &&
                ClassOf(window) == s->window_class) {
              s->found = window;
              return FALSE;
            }
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&search));
      if (search.found != nullptr) return search.found;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return nullptr;
  }
  HWND MainWindow() const { return Window(L"TForm1"); }

  // The window's controls of one class, in the order they were made.
  std::vector<HWND> Controls(const wchar_t* control_class) const {
    std::vector<HWND> found;
    HWND canvas = FindWindowExW(MainWindow(), nullptr, L"VelkaroCanvas", nullptr);
    for (HWND c = GetWindow(canvas, GW_CHILD); c != nullptr;
         c = GetWindow(c, GW_HWNDNEXT)) {
      if (_wcsicmp(ClassOf(c).c_str(), control_class) == 0) found.push_back(c);
    }
    return found;
  }

  // Waits up to 20 s for the program to end.
  bool Ended() const {
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0;
  }
  bool WaitForEnd() const {
    return WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0;
  }

  DWORD ExitCode() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  bool started_ = false;
  PROCESS_INFORMATION process_ = {};
};

// The length of each line of a box of another process. The result lists
// keep their lines in the window (owner-data boxes), so another process
// learns their lengths but not their text; the window's own tests read
// the text.
std::vector<LRESULT> LineLengthsAcross(HWND box) {
  std::vector<LRESULT> lengths;
  const LRESULT count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    lengths.push_back(SendMessageW(box, LB_GETTEXTLEN, i, 0));
  }
  return lengths;
}

TEST(Win32ProgramTest, StartedInTheSampleFolderShowsTheChecksLines) {
  const std::wstring sample = WindowsPath(VELKARO_SAMPLE_DIR);
  Program program(sample);
  ASSERT_TRUE(program.started());
  HWND main = program.MainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(TextOf(main), L"Velkaro");
  RECT frame;
  GetWindowRect(main, &frame);
  EXPECT_EQ(frame.left, kWindowLeft);
  EXPECT_EQ(frame.top, kWindowTop);
  EXPECT_EQ(frame.right - frame.left, kFrameWidth);
  EXPECT_EQ(frame.bottom - frame.top, kStartFrameHeight);

  // The program's own top-level window, with its task bar button.
  EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
  EXPECT_NE(GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_APPWINDOW, 0);

  const std::vector<HWND> buttons = program.Controls(L"Button");
  const std::vector<HWND> boxes = program.Controls(L"ListBox");
  ASSERT_EQ(buttons.size(), 2u);
  ASSERT_EQ(boxes.size(), 6u);
  // Started in a data folder, it checks it at once: every list gets its
  // lines when the run has ended.
  for (int i = 0; i < 400 && SendMessageW(boxes[5], LB_GETCOUNT, 0, 0) == 0; ++i) Sleep(25);

  std::unique_ptr<Env> env = NewDiskEnv(VELKARO_SAMPLE_DIR);
  std::array<LineList, 6> lists;
  CheckTables tables;
  RunItemCheck(*env, tables, lists[0], lists[1], lists[2]);
  RunNpcCheck(*env, tables, lists[3], lists[4], lists[5]);
  for (size_t i = 0; i < boxes.size(); ++i) {
    std::vector<LRESULT> expected;
    for (const std::string& line : lists[i].lines) {
      expected.push_back(static_cast<LRESULT>(LineText(line).size()));
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(LineLengthsAcross(boxes[i]), expected) << "ListBox" << i + 1;
  }
  // A click returns at once, and appends its check's lines when it ends.
  SendMessageW(buttons[1], BM_CLICK, 0, 0);
  for (int i = 0; i < 400 && size_t(SendMessageW(boxes[5], LB_GETCOUNT, 0, 0)) <
                                 2 * lists[5].lines.size();
       ++i) {
    Sleep(25);
  }
  EXPECT_EQ(size_t(SendMessageW(boxes[5], LB_GETCOUNT, 0, 0)), 2 * lists[5].lines.size());

  // Minimized from its frame and brought back, as a task bar click does.
  SendMessageW(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(main));
  SendMessageW(main, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(main));
  GetWindowRect(main, &frame);
  EXPECT_EQ(frame.left, kWindowLeft);
  EXPECT_EQ(frame.right - frame.left, kFrameWidth);
  EXPECT_EQ(frame.bottom - frame.top, kStartFrameHeight);
  EXPECT_TRUE(IsWindowVisible(boxes[5]));
  EXPECT_EQ(size_t(SendMessageW(boxes[5], LB_GETCOUNT, 0, 0)), 2 * lists[5].lines.size());
}

// "Open with Velkaro" on a client (or Script) folder gives that folder:
// the data folder that holds it is opened and checked.
TEST(Win32ProgramTest, ClientFolderGivenOpensTheFolderThatHoldsIt) {
  const std::wstring sample = WindowsPath(VELKARO_SAMPLE_DIR);
  for (const wchar_t* part : {L"\\client", L"\\Script\\"}) {
    Program program(sample, L"\"" + sample + part + L"\"");
    ASSERT_TRUE(program.started());
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    HWND status = FindWindowExW(main, nullptr, L"Static", nullptr);
    const std::wstring checked = L"Folder " + sample + L"    Items ";
    for (int i = 0; i < 400 && TextOf(status).rfind(checked, 0) != 0; ++i) Sleep(25);
    EXPECT_EQ(TextOf(status).rfind(checked, 0), 0u) << Narrow(TextOf(status));
    EXPECT_EQ(program.Window(L"#32770", 1), nullptr) << "an error box";
  }
}

TEST(Win32ProgramTest, FolderWithoutClientShowsInvalidFilename) {
  testing::TempFolder folder;
  folder.MakeFolder("Script");
  const std::wstring path = testing::PathFromUtf8(folder.path()).wstring();
  // Started elsewhere, the folder given as cmd quotes one that ends in '\'.
  const std::wstring elsewhere = WindowsPath(VELKARO_SAMPLE_DIR);
  {
    Program program(elsewhere, L"\"" + path + L"\\\"");
    ASSERT_TRUE(program.started());
    HWND main = program.MainWindow();
    ASSERT_NE(main, nullptr);
    const std::vector<HWND> buttons = program.Controls(L"Button");
    ASSERT_EQ(buttons.size(), 2u);
    // The check of the start fails first, then a click on Button1 (posted:
    // the click returns only when its box is closed); each says why in a
    // box of its own, one after the other.
    for (int box_of = 0; box_of < 2; ++box_of) {
      SCOPED_TRACE(box_of == 0 ? "the check of the start" : "Button1");
      if (box_of == 1) PostMessageW(buttons[0], BM_CLICK, 0, 0);
      HWND box = program.Window(L"#32770");
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(TextOf(box), ApplicationTitle(WindowsPath(VELKARO_EXE)));
      const std::wstring text = TextOf(GetDlgItem(box, 0xFFFF));
      EXPECT_EQ(text.substr(0, text.find(L'\n')), L"Invalid filename.");
      EXPECT_NE(text.find(L"\nclient\\armorgrp.txt in " + path), std::wstring::npos) << text;
      EXPECT_EQ(text.find(L'"'), std::wstring::npos) << text;
      EXPECT_FALSE(IsWindowEnabled(main));
      EXPECT_EQ(GetWindow(box, GW_OWNER), main);
      PostMessageW(box, WM_COMMAND, IDOK, 0);
      for (int i = 0; i < 100 && (IsWindow(box) || !IsWindowEnabled(main)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      EXPECT_TRUE(IsWindowEnabled(main));
      if (box_of == 0) {
        // The failed Check all of the start leaves one line that says so
        // (from outside, an owner-data list tells only its lines' lengths;
        // the controller's tests read the line itself).
        const std::vector<LRESULT> lengths =
            LineLengthsAcross(program.Controls(L"ListBox")[0]);
        ASSERT_EQ(lengths.size(), 1u);
        EXPECT_GT(lengths[0],
                  LRESULT(std::wstring(L"The check failed: Invalid filename.").size()));
      }
    }
  }
}

// The text of a message box and its OK, from outside.
std::wstring CloseBox(HWND box) {
  const std::wstring text = TextOf(GetDlgItem(box, 0xFFFF));
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return text;
}

// A resource of the program file at `path`, as the system loads it.
std::string ResourceOf(const std::wstring& path, LPCWSTR type, LPCWSTR name) {
  HMODULE file = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (file == nullptr) return {};
  std::string bytes;
  if (HRSRC found = FindResourceW(file, name, type)) {
    if (HGLOBAL loaded = LoadResource(file, found)) {
      bytes.assign(static_cast<const char*>(LockResource(loaded)),
                   SizeofResource(file, found));
    }
  }
  FreeLibrary(file);
  return bytes;
}

// Explorer's properties show both programs' versions; velkaro.exe's
// manifest asks for themed controls and for each monitor's own DPI.
TEST(Win32ProgramTest, VersionResourcesAndManifest) {
  for (const char* program : {VELKARO_EXE, VELKARO_CHECK_EXE}) {
    const std::wstring path = WindowsPath(program);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << program;
    std::string info(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    for (const wchar_t* key : {L"\\StringFileInfo\\040904B0\\ProductVersion",
                               L"\\StringFileInfo\\040904B0\\FileVersion"}) {
      void* value = nullptr;
      UINT length = 0;
      ASSERT_TRUE(VerQueryValueW(info.data(), key, &value, &length)) << program;
      EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(value)),
                Widen(VELKARO_VERSION));
    }
    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &fixed, &length));
    EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(fixed)->dwSignature, 0xFEEF04BDu);
  }
  const std::string manifest =
      ResourceOf(WindowsPath(VELKARO_EXE), RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
  for (const char* part : {"Microsoft.Windows.Common-Controls", "version=\"6.0.0.0\"",
                           ">true/pm</dpiAware>", ">PerMonitorV2, PerMonitor</dpiAwareness>"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

TEST(Win32ProgramTest, VersionInABoxAndAMissingFolderSaidAtStart) {
  const std::wstring sample = WindowsPath(VELKARO_SAMPLE_DIR);
  {
    // --help in a window of its own whose edit box holds the text as the
    // command line's parser writes it, in a fixed-pitch font.
    Program program(sample, L"--help");
    ASSERT_TRUE(program.started());
    HWND dialog = program.Window(L"VelkaroTextDialog");
    ASSERT_NE(dialog, nullptr);
    HWND edit = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    std::wstring text(8192, L'\0');
    text.resize(size_t(SendMessageW(edit, WM_GETTEXT, text.size(),
                                    reinterpret_cast<LPARAM>(text.data()))));
    std::wstring expected;
    for (wchar_t c : Widen(ParseWindowCommandLine({"--help"}).output)) {
      if (c == L'\n') expected += L'\r';
      expected += c;
    }
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find(L"--version"), std::wstring::npos);
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.ExitCode(), 0u);
  }
  {
    Program program(sample, L"--version");
    ASSERT_TRUE(program.started());
    HWND box = program.Window(L"#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(CloseBox(box), L"velkaro " + Widen(VELKARO_VERSION) + L"\n");
    ASSERT_TRUE(program.WaitForEnd());
    EXPECT_EQ(program.ExitCode(), 0u);
  }
  {
    const std::wstring missing = sample + L"\\no such folder";
    Program program(sample, L"\"" + missing + L"\"");
    ASSERT_TRUE(program.started());
    HWND box = program.Window(L"#32770");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetWindow(box, GW_OWNER), program.MainWindow());
    EXPECT_EQ(CloseBox(box), Widen(NoSuchFolderText(Catalog(), Narrow(missing))));
    // The window opens on no folder.
    HWND status = FindWindowExW(program.MainWindow(), nullptr, L"Static", nullptr);
    EXPECT_EQ(TextOf(status), L"No data folder");
  }
}

}  // namespace
}  // namespace velkaro
