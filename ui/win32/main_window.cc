#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <string>

#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "checks/warnings.h"
#include "checks/windows_text.h"
#include "ui/win32/dpi.h"
#include "ui/win32/error_text.h"
#include "ui/win32/list_box_lines.h"
#include "ui/win32/owner_data_list.h"

namespace velkaro {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kCanvasClass[] = L"VelkaroCanvas";
constexpr wchar_t kWarningsClass[] = L"VelkaroWarnings";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr int kScrollLine = 8;        // pixels per scroll bar arrow click

// Menu item ids: 1 + the command's place in kCommands.
UINT MenuId(Command command) {
  for (size_t i = 0; i < kCommands.size(); ++i) {
    if (kCommands[i].command == command) return static_cast<UINT>(i + 1);
  }
  return 0;
}

// A message of the window's own: the watch saw a data file change.
constexpr UINT kFilesChanged = WM_APP + 1;
constexpr UINT_PTR kSettleTimer = 1;
constexpr int kCancelWidth = 75;

ClockTime Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wHour, now.wMinute, now.wSecond};
}

// A command line word as a program's C runtime splits it back.
std::wstring Quoted(const std::wstring& word) {
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) {
    return word;
  }
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

bool StartProgram(const std::wstring& program, const std::wstring& command_line) {
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  std::wstring line = command_line;
  // The program is looked for as the command processor would: on the path.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0,
                      nullptr, nullptr, &startup, &process)) {
    (void)program;
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

bool OpenWithShell(const std::wstring& path) {
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return result > 32;
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  full.resize(got < n ? got : 0);
  return full.empty() ? path : full;
}

void PutOnClipboard(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* p = GlobalLock(memory)) {
      memcpy(p, text.c_str(), bytes);
      GlobalUnlock(memory);
      if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) {
    if (!text.empty()) text += L"\r\n";
    text += line;
  }
  return text;
}

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

// "MS Sans Serif" at 8 points, regular, at the scale's DPI.
HFONT WindowFont(BYTE char_set, const WindowScale& scale) {
  return CreateFontW(scale.FontHeight(), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, char_set,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

void RegisterClasses(HINSTANCE instance, WNDPROC form_proc,
                     WNDPROC canvas_proc, WNDPROC warnings_proc) {
  static bool registered = false;
  if (registered) return;
  registered = true;
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  if (icon == nullptr) icon = LoadIconW(nullptr, IDI_APPLICATION);

  WNDCLASSEXW form = {};
  form.cbSize = sizeof form;
  form.lpfnWndProc = form_proc;
  form.hInstance = instance;
  form.hIcon = icon;
  form.hIconSm = icon;
  form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  form.lpszClassName = kFormClass;
  RegisterClassExW(&form);

  WNDCLASSEXW warnings = form;
  warnings.lpfnWndProc = warnings_proc;
  warnings.lpszClassName = kWarningsClass;
  RegisterClassExW(&warnings);

  WNDCLASSEXW canvas = form;
  canvas.lpfnWndProc = canvas_proc;
  canvas.hIcon = canvas.hIconSm = nullptr;
  canvas.lpszClassName = kCanvasClass;
  RegisterClassExW(&canvas);
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, std::wstring title, Settings settings)
    : instance_(instance), title_(std::move(title)), settings_(std::move(settings)) {
  RegisterClasses(instance_, FormProc, CanvasProc, WarningsProc);
  error_box_ = MessageBoxW;
  launch_ = StartProgram;
  shell_open_ = OpenWithShell;

  // Both window procedures find this object through their window's user
  // data, set from the creation parameter at WM_NCCREATE.
  // Owned by no window, so that the system treats it as the program's
  // window in the task bar, in Alt+Tab and when it is minimized.
  CreateWindowExW(WS_EX_APPWINDOW, kFormClass, Widen(kWindowCaption).c_str(),
                  WS_OVERLAPPEDWINDOW, kWindowLeft, kWindowTop, kFrameWidth,
                  kFrameHeight, nullptr, nullptr, instance_, this);
  // DPI: the window's place and size, and the fonts, at the DPI of the
  // monitor it opened on (ui/win32/dpi.h).
  scale_.dpi = DpiOf(hwnd_);
  MakeFonts();
  {
    // The table's frame size, or larger where the frame is so thick that
    // its client area could not hold the controls and the status line.
    const SIZE outer = OuterSize(scale_.NeededClient(), WS_OVERLAPPEDWINDOW,
                                 WS_EX_APPWINDOW, scale_.dpi);
    SetWindowPos(hwnd_, nullptr, scale_(kWindowLeft), scale_(kWindowTop),
                 std::max<int>(outer.cx, scale_(kFrameWidth)),
                 std::max<int>(outer.cy, scale_(kFrameHeight)),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The canvas takes part in the dialog keys of its controls.
  CreateWindowExW(WS_EX_CONTROLPARENT, kCanvasClass, L"",
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, scale_.Canvas().cx,
                  scale_.Canvas().cy, hwnd_, nullptr, instance_, this);
  SendMessageW(canvas_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  status_ = CreateWindowExW(0, L"STATIC", L"",
                            WS_CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX |
                                SS_CENTERIMAGE,
                            scale_(kStatusLeft), scale_(kCanvasHeight), 0,
                            scale_(kStatusHeight),
                            hwnd_, nullptr, instance_, nullptr);
  SendMessageW(status_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // Shown at the status line's end while a long check runs.
  cancel_ = CreateWindowExW(0, L"BUTTON", L"Cancel",
                            WS_CHILD | BS_PUSHBUTTON, 0, 0, scale_(kCancelWidth),
                            scale_(kStatusHeight), hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)),
                            instance_, nullptr);
  SendMessageW(cancel_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

  CreateControls();
  CreateToolTips();
  DragAcceptFiles(hwnd_, TRUE);
  UpdateScrollBars();
  ShowStatus();
  if (settings_.Number(kSettingWatchFiles, 0) != 0) SetWatchFiles(true);
  const unsigned long max_records =
      settings_.Number(kSettingMaxRecords, kDefaultMaxRecords);
  if (max_records >= 1 && max_records != kDefaultMaxRecords) {
    SetMaxRecords(static_cast<int>(std::min<unsigned long>(max_records, 1u << 24)));
  }
}

TForm1::~TForm1() {
  watch_.reset();
  if (IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    SetWindowLongPtrW(canvas_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  DeleteObject(font_);
  DeleteObject(list_font_);
}

void TForm1::CreateControls() {
  HWND* const labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6};
  HWND* const boxes[] = {&ListBox1, &ListBox2, &ListBox3,
                         &ListBox4, &ListBox5, &ListBox6};
  HWND* const buttons[] = {&Button1, &Button2};
  int next_button = 0;

  HDC dc = GetDC(canvas_);
  HGDIOBJ old_font = SelectObject(dc, font_);
  // Each control its own group, so that arrow keys never move the focus
  // from a button; Tab follows the creation order, which is the tab order.
  for (size_t i = 0; i < kControls.size(); ++i) {
    const ControlSpec& spec = kControls[i];
    const std::wstring caption = Widen(spec.caption);
    const auto id = reinterpret_cast<HMENU>(kFirstControlId + i);
    HWND control = nullptr;
    switch (spec.kind) {
      case ControlKind::kLabel: {
        // As large as its caption in the window's font.
        SIZE size = {};
        GetTextExtentPoint32W(dc, caption.c_str(),
                              static_cast<int>(caption.size()), &size);
        control = CreateWindowExW(
            0, L"STATIC", caption.c_str(),
            WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
            scale_(spec.left), scale_(spec.top), size.cx, size.cy, canvas_, id,
            instance_, nullptr);
        *labels[spec.list - 1] = control;
        break;
      }
      case ControlKind::kButton:
        control = CreateWindowExW(
            0, L"BUTTON", caption.c_str(),
            WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON,
            0, 0, 0, 0, canvas_, id, instance_, nullptr);
        *buttons[next_button++] = control;
        break;
      case ControlKind::kListBox:
        control = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"LISTBOX", L"",
            WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL |
                WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | OwnerDataList::kStyle,
            0, 0, 0, 0, canvas_, id, instance_, nullptr);
        *boxes[spec.list - 1] = control;
        // Lines drawn from those the window keeps (ui/win32/owner_data_list.h).
        owner_data_lists_[size_t(spec.list - 1)] = std::make_unique<OwnerDataList>(control);
        break;
    }
    controls_[i] = control;
  }
  SelectObject(dc, old_font);
  ReleaseDC(canvas_, dc);
  PlaceControls();
}

void TForm1::MakeFonts() {
  HFONT old_font = font_, old_list_font = list_font_;
  font_ = WindowFont(DEFAULT_CHARSET, scale_);
  // The lines are Windows-1251 text: their boxes take the same font in its
  // Cyrillic form, so that the Russian words read as Russian whatever the
  // system's code page.
  list_font_ = WindowFont(RUSSIAN_CHARSET, scale_);
  if (old_font != nullptr) DeleteObject(old_font);
  if (old_list_font != nullptr) DeleteObject(old_list_font);
}

void TForm1::PlaceControls() {
  HDC dc = GetDC(canvas_);
  HGDIOBJ old_font = SelectObject(dc, font_);
  for (size_t i = 0; i < kControls.size(); ++i) {
    const ControlSpec& spec = kControls[i];
    HWND control = controls_[i];
    HFONT font = spec.kind == ControlKind::kListBox ? list_font_ : font_;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    RECT place = scale_.ControlRect(spec);
    if (spec.kind == ControlKind::kLabel) {
      // As large as its caption in the window's font.
      const std::wstring caption = Widen(spec.caption);
      SIZE size = {};
      GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
      place.right = place.left + size.cx;
      place.bottom = place.top + size.cy;
    }
    SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // After the font, which sets a height of its own.
    if (spec.kind == ControlKind::kListBox) {
      SendMessageW(control, LB_SETITEMHEIGHT, 0, scale_(kListLineHeight));
    }
  }
  SelectObject(dc, old_font);
  ReleaseDC(canvas_, dc);
  for (HWND control : {canvas_, status_, cancel_}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
  if (warnings_box_ != nullptr) {
    SendMessageW(warnings_box_, WM_SETFONT, reinterpret_cast<WPARAM>(list_font_), TRUE);
  }
}

void TForm1::ChangeDpi(int dpi, const RECT& suggested) {
  scale_.dpi = dpi;
  MakeFonts();
  PlaceControls();
  for (HWND box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6}) {
    FitBoxWidth(box);
  }
  // The rectangle Windows suggests keeps the window's place and size in
  // step with the monitor it moved to.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top,
               suggested.right - suggested.left, suggested.bottom - suggested.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateScrollBars();
  InvalidateRect(hwnd_, nullptr, TRUE);
}

void TForm1::CreateToolTips() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, hwnd_, nullptr, instance_, nullptr);
  // Several lines: the whole line, its records, its warnings.
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, scale_(800));
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
  for (HWND box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6}) {
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(box);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    // The text follows the line under the pointer.
    SetWindowSubclass(box, BoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
}

LRESULT CALLBACK TForm1::BoxProc(HWND box, UINT message, WPARAM wparam,
                                 LPARAM lparam, UINT_PTR, DWORD_PTR data) {
  if (message == WM_MOUSEMOVE) {
    auto* form = reinterpret_cast<TForm1*>(data);
    const LRESULT hit = SendMessageW(box, LB_ITEMFROMPOINT, 0, lparam);
    const int index = HIWORD(hit) == 0 ? LOWORD(hit) : -1;
    if (box != form->tip_box_ || index != form->tip_index_) {
      form->tip_box_ = box;
      form->tip_index_ = index;
      SendMessageW(form->tooltip_, TTM_UPDATE, 0, 0);
    }
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

std::wstring TForm1::LineToolTip(HWND box, int index) const {
  const LRESULT count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) return {};
  std::wstring tip = BoxLine(box, index);
  if (const LineRecord* record = RecordOf(box, index)) {
    const int list = ListOf(box);
    const std::vector<Warning>& warnings = list <= 3 ? item_warnings_ : npc_warnings_;
    const std::string words = WarningsAt(warnings, record->file, record->line);
    const std::string source = LineSourceToolTip(
        {record->file, record->line}, record->mismatch,
        {record->client_file, record->client_line}, words);
    if (!source.empty()) tip += L"\n" + Widen(source);
  }
  return tip;
}

HWND TForm1::Control(std::string_view name) const {
  for (size_t i = 0; i < kControls.size(); ++i) {
    if (kControls[i].name == name) return controls_[i];
  }
  return nullptr;
}

void TForm1::Show(int show_command) {
  ShowWindow(hwnd_, show_command);
  UpdateWindow(hwnd_);
  last_focus_ = Button1;
  SetFocus(Button1);
}

void TForm1::SetFolder(const std::wstring& folder) {
  const std::wstring previous = folder_;
  folder_ = folder.empty() ? folder : FullPath(folder);
  // "C:\Data\" is the folder C:\Data; "C:\" stays the drive's root.
  while (folder_.size() > 3 &&
         (folder_.back() == L'\\' || folder_.back() == L'/') &&
         folder_[folder_.size() - 2] != L':') {
    folder_.pop_back();
  }
  const bool other = folder_ != previous;
  folder_env_ = folder_.empty() ? nullptr : NewDiskEnv(Narrow(folder_));
  if (other) {
    for (HWND box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6}) {
      ClearList(box);
    }
    items_.reset();
    npcs_.reset();
    item_warnings_.clear();
    npc_warnings_.clear();
    if (warnings_box_ != nullptr) FillWarnings();
  }
  if (!folder_.empty()) settings_.SetText(kSettingLastFolder, folder_);
  if (watch_ != nullptr) {
    watch_.reset();
    SetWatchFiles(true);
  }
  ShowStatus();
}

std::wstring TForm1::FolderPath() const { return folder_; }

Env& TForm1::DataEnv() {
  if (folder_env_ == nullptr) throw CheckError(kNoDataFolder);
  return *folder_env_;
}

void TForm1::Button1Click() {
  RunInWorker(CheckKind::kItems);
}

void TForm1::Button2Click() {
  RunInWorker(CheckKind::kNpcs);
}

// What a check running on the worker thread tells the window, and how the
// window stops it. Read and written from both threads.
class TForm1::WorkerProgress final : public CheckProgress {
 public:
  void BytesRead(uint64_t done, uint64_t total) override {
    done_ = done;
    total_ = total;
  }
  bool Cancelled() override { return cancelled_; }

  uint64_t done() const { return done_; }
  uint64_t total() const { return total_; }
  void Cancel() { cancelled_ = true; }

 private:
  std::atomic<uint64_t> done_{0}, total_{0};
  std::atomic<bool> cancelled_{false};
};

void TForm1::RunInWorker(CheckKind check) {
  Env& env = DataEnv();
  const ButtonBehaviour& button = ButtonFor(check);
  std::array<std::unique_ptr<ListBoxLines>, 3> lists;
  for (size_t i = 0; i < 3; ++i) {
    const int list = button.lists[i];
    lists[i] = std::make_unique<ListBoxLines>(
        Control("ListBox" + std::to_string(list)), &records_[size_t(list - 1)]);
  }
  WorkerProgress progress;
  struct Job {
    CheckKind check;
    Env* env;
    CheckTables* tables;
    ListBoxLines *first, *second, *third;
    WorkerProgress* progress;
    std::exception_ptr error;
    std::vector<Warning> warnings;
  } job = {check, &env, tables_.get(), lists[0].get(), lists[1].get(),
           lists[2].get(), &progress, nullptr, {}};
  // The check runs on a thread of its own while this one goes on handling
  // the window's messages, so the window repaints and the check can be
  // cancelled; the click still returns only when the check has ended.
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* data) -> DWORD {
        auto* job = static_cast<Job*>(data);
        try {
          RunCheck(job->check, *job->env, *job->tables, *job->first,
                   *job->second, *job->third, job->progress);
          // The records the field rules read as the writer did not mean,
          // in the files the check read.
          job->warnings = CheckWarnings(job->check, *job->env);
        } catch (...) {
          job->error = std::current_exception();
        }
        return 0;
      },
      &job, 0, nullptr);
  if (thread == nullptr) throw CheckError("The check could not be started");
  progress_ = &progress;
  HWND focus = GetFocus();
  const ULONGLONG start = GetTickCount64();
  bool shown = false;
  for (;;) {
    const DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, 100, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) break;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // For the message loop, once the check has ended.
        progress.Cancel();
        quit_code_ = static_cast<int>(msg.wParam);
        continue;
      }
      if (PreTranslateMessage(&msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (GetTickCount64() - start >= kProgressDelayMilliseconds) {
      if (!shown) {
        shown = true;
        ShowWindow(cancel_, SW_SHOW);
      }
      const std::wstring text =
          Widen(StatusLine(Narrow(folder_), items_, npcs_) + "    " +
                ProgressText(progress.done(), progress.total()));
      SetWindowTextW(status_, text.c_str());
    }
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  progress_ = nullptr;
  // The focus goes back from the Cancel button where it was.
  if (GetFocus() == cancel_) SetFocus(focus != nullptr ? focus : Button1);
  ShowWindow(cancel_, SW_HIDE);
  if (quit_code_ >= 0) {
    PostQuitMessage(quit_code_);
    quit_code_ = -1;
  }
  if (job.error) std::rethrow_exception(job.error);
  (check == CheckKind::kItems ? item_warnings_ : npc_warnings_) =
      std::move(job.warnings);
  for (auto& list : lists) list->AddToBox();
}

void TForm1::SetMaxRecords(int max_records) {
  if (progress_ == nullptr) tables_ = std::make_unique<CheckTables>(max_records);
}

void TForm1::CancelCheck() {
  if (progress_ != nullptr) progress_->Cancel();
}

void TForm1::CheckAll() {
  if (progress_ != nullptr) return;
  for (HWND box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6}) {
    ClearList(box);
  }
  RunShowingErrors(CheckKind::kItems);
  RunShowingErrors(CheckKind::kNpcs);
}

void TForm1::RunShowingErrors(CheckKind check) {
  // One check at a time: a click while one runs waits for nothing.
  if (progress_ != nullptr) return;
  const ButtonBehaviour& button = ButtonFor(check);
  HWND boxes[3];
  LRESULT before[3];
  for (size_t i = 0; i < 3; ++i) {
    boxes[i] = Control("ListBox" + std::to_string(button.lists[i]));
    before[i] = SendMessageW(boxes[i], LB_GETCOUNT, 0, 0);
  }
  // WM_SETCURSOR keeps it up while the check runs.
  HCURSOR pointer = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  std::wstring error_text;
  CheckOutcome outcome;
  try {
    if (check == CheckKind::kItems) {
      Button1Click();
    } else {
      Button2Click();
    }
  } catch (const CheckCancelled&) {
    outcome.end = CheckOutcome::End::kCancelled;
  } catch (const std::exception& error) {
    error_text = folder_env_ != nullptr
                     ? ErrorBoxText(*folder_env_, error, FolderPath())
                     : LineText(WithFullStop(error.what()));
    outcome.end = CheckOutcome::End::kFailed;
    outcome.error = Narrow(error_text.substr(0, error_text.find(L'\n')));
  }
  SetCursor(pointer);
  outcome.time = Now();
  for (size_t i = 0; i < 3; ++i) {
    outcome.counts[i] = SendMessageW(boxes[i], LB_GETCOUNT, 0, 0) - before[i];
  }
  if (outcome.end == CheckOutcome::End::kDone) {
    outcome.warnings = static_cast<int64_t>(
        (check == CheckKind::kItems ? item_warnings_ : npc_warnings_).size());
  }
  (check == CheckKind::kItems ? items_ : npcs_) = outcome;
  ShowStatus();
  if (warnings_box_ != nullptr) FillWarnings();
  // A check that runs by itself, when files change, says what went wrong
  // in the status line only, rather than in a box in the middle of an edit.
  if (!error_text.empty() && !auto_check_) ShowError(error_text);
}

void TForm1::ShowStatus() {
  const std::wstring text =
      Widen(StatusLine(Narrow(folder_), items_, npcs_));
  SetWindowTextW(status_, text.c_str());
}

std::wstring TForm1::StatusText() const {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(status_)) + 1, L'\0');
  text.resize(static_cast<size_t>(
      GetWindowTextW(status_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void TForm1::PlaceStatus(int width, int height) {
  // A strip below the controls where the client area has room for it.
  // From the canvas's edge to that of the client area it needs, whatever
  // the rounding of each at this DPI.
  const int status_left = scale_(kStatusLeft);
  const int status_height = scale_.NeededClient().cy - scale_.Canvas().cy;
  const int cancel_width = scale_(kCancelWidth);
  const bool room = height >= scale_.NeededClient().cy;
  const int status_width = std::max(0, width - 2 * status_left);
  SetWindowPos(status_, nullptr, status_left, height - status_height,
               std::max(0, status_width - cancel_width), status_height,
               SWP_NOZORDER | SWP_NOACTIVATE |
                   (room ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  SetWindowPos(cancel_, HWND_TOP, status_left + status_width - cancel_width,
               std::max(0, height - status_height), cancel_width, status_height,
               SWP_NOACTIVATE);
}

void TForm1::SetWatchFiles(bool on) {
  watch_.reset();
  if (on && !folder_.empty()) {
    watch_ = std::make_unique<FolderWatch>(folder_, hwnd_, kFilesChanged);
    if (!watch_->watching()) watch_.reset();
  }
  settings_.SetNumber(kSettingWatchFiles, on ? 1 : 0);
}

void TForm1::SetEditorCommand(const std::wstring& command) {
  settings_.SetText(kSettingEditorCommand, command);
}

void TForm1::ShowError(const std::wstring& text) {
  HWND focus = GetFocus();
  error_box_(hwnd_, text.c_str(), title_.c_str(), MB_ICONERROR | MB_OK);
  RestoreFocus(focus);
}

void TForm1::RestoreFocus(HWND focus) {
  if (!IsWindow(hwnd_)) return;
  if (GetActiveWindow() != hwnd_) SetActiveWindow(hwnd_);
  // Back where it was, also where the box handed the focus elsewhere.
  if (focus == nullptr || !IsChild(hwnd_, focus)) focus = last_focus_;
  if (focus != nullptr && GetFocus() != focus) SetFocus(focus);
}

bool TForm1::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    HWND focus = GetFocus();
    // A push button that is not the default one clicks on Enter only when
    // it has the focus.
    if (msg->wParam == VK_RETURN && (focus == Button1 || focus == Button2)) {
      SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
    if (focus != nullptr && focus == warnings_box_) {
      if (msg->wParam == VK_RETURN) {
        OpenWarning(static_cast<int>(SendMessageW(focus, LB_GETCURSEL, 0, 0)));
        return true;
      }
      if (msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
        CopyLine(focus);
        return true;
      }
    }
    if (msg->wParam == VK_RETURN && IsListBox(focus)) {
      const LRESULT selected = SendMessageW(focus, LB_GETCURSEL, 0, 0);
      if (selected != LB_ERR) OpenAtLine(focus, static_cast<int>(selected));
      return true;
    }
    if (msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && IsListBox(focus)) {
      if (GetKeyState(VK_SHIFT) < 0) {
        CopyAllLines(focus);
      } else {
        CopyLine(focus);
      }
      return true;
    }
    if (msg->wParam == VK_ESCAPE && progress_ != nullptr) {
      CancelCheck();
      return true;
    }
    if (msg->wParam == VK_F5 && (focus == nullptr || IsChild(hwnd_, focus))) {
      CheckAll();
      return true;
    }
  }
  if (!IsDialogMessageW(canvas_, msg)) return false;
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
    ScrollIntoView(GetFocus());
  }
  return true;
}

void TForm1::ScrollIntoView(HWND control) {
  if (control == nullptr || !IsChild(canvas_, control)) return;
  RECT place, client;
  GetWindowRect(control, &place);
  MapWindowPoints(HWND_DESKTOP, canvas_, reinterpret_cast<POINT*>(&place), 2);
  GetClientRect(hwnd_, &client);
  // Canvas coordinates of the part of the canvas that shows.
  auto fit = [](int pos, int page, int low, int high) {
    if (high > pos + page) pos = high - page;
    if (low < pos) pos = low;
    return pos;
  };
  const int x = fit(scroll_x_, client.right, place.left, place.right);
  const int y = fit(scroll_y_, client.bottom, place.top, place.bottom);
  if (x == scroll_x_ && y == scroll_y_) return;
  scroll_x_ = std::max(0, x);
  scroll_y_ = std::max(0, y);
  SetScrollPos(hwnd_, SB_HORZ, scroll_x_, TRUE);
  SetScrollPos(hwnd_, SB_VERT, scroll_y_, TRUE);
  PlaceCanvas();
}

bool TForm1::IsListBox(HWND window) const {
  return window != nullptr &&
         (window == ListBox1 || window == ListBox2 || window == ListBox3 ||
          window == ListBox4 || window == ListBox5 || window == ListBox6);
}

// Scrolling ------------------------------------------------------------

void TForm1::UpdateScrollBars() {
  // Not before the canvas is there, nor while minimised.
  if (updating_scroll_bars_ || canvas_ == nullptr || IsIconic(hwnd_)) return;
  updating_scroll_bars_ = true;
  // The client area without either scroll bar.
  RECT client;
  GetClientRect(hwnd_, &client);
  const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
  const int bar_width = GetSystemMetrics(SM_CXVSCROLL);
  const int bar_height = GetSystemMetrics(SM_CYHSCROLL);
  int width = client.right + ((style & WS_VSCROLL) ? bar_width : 0);
  int height = client.bottom + ((style & WS_HSCROLL) ? bar_height : 0);
  const int canvas_width = scale_.Canvas().cx, canvas_height = scale_.Canvas().cy;

  bool horizontal = width < canvas_width;
  bool vertical = height < canvas_height;
  if (horizontal && !vertical) vertical = height - bar_height < canvas_height;
  if (vertical && !horizontal) horizontal = width - bar_width < canvas_width;
  if (vertical) width -= bar_width;
  if (horizontal) height -= bar_height;

  scroll_x_ = horizontal ? std::clamp(scroll_x_, 0, canvas_width - width) : 0;
  scroll_y_ = vertical ? std::clamp(scroll_y_, 0, canvas_height - height) : 0;

  ShowScrollBar(hwnd_, SB_HORZ, horizontal);
  ShowScrollBar(hwnd_, SB_VERT, vertical);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (horizontal) {
    info.nMax = canvas_width - 1;
    info.nPage = static_cast<UINT>(width);
    info.nPos = scroll_x_;
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
  }
  if (vertical) {
    info.nMax = canvas_height - 1;
    info.nPage = static_cast<UINT>(height);
    info.nPos = scroll_y_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  }
  PlaceCanvas();
  PlaceStatus(width, height);
  updating_scroll_bars_ = false;
}

void TForm1::Scroll(int bar, WORD request) {
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  if (!GetScrollInfo(hwnd_, bar, &info)) return;
  int pos = info.nPos;
  const int page = static_cast<int>(info.nPage);
  switch (request) {
    case SB_LINEUP: pos -= scale_(kScrollLine); break;
    case SB_LINEDOWN: pos += scale_(kScrollLine); break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = info.nTrackPos; break;
    case SB_TOP: pos = info.nMin; break;
    case SB_BOTTOM: pos = info.nMax; break;
    default: return;
  }
  pos = std::clamp(pos, 0, std::max(0, info.nMax + 1 - page));
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetScrollInfo(hwnd_, bar, &info, TRUE);
  (bar == SB_HORZ ? scroll_x_ : scroll_y_) = pos;
  PlaceCanvas();
}

void TForm1::PlaceCanvas() {
  SetWindowPos(canvas_, nullptr, -scroll_x_, -scroll_y_, scale_.Canvas().cx,
               scale_.Canvas().cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The lists' commands -------------------------------------------------

void TForm1::CopyLine(HWND box) {
  const LRESULT selected = SendMessageW(box, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return;
  PutOnClipboard(hwnd_, BoxLine(box, static_cast<int>(selected)));
}

void TForm1::CopyAllLines(HWND box) {
  PutOnClipboard(hwnd_, JoinLines(BoxLines(box)));
}

bool TForm1::SaveLines(HWND box, const std::wstring& path,
                       std::wstring* error, const SaveCalls& calls) {
  // The byte order mark tells Notepad and spreadsheet imports that the
  // text is UTF-8, not the ANSI code page.
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::wstring& line : BoxLines(box)) bytes += Narrow(line) + "\r\n";
  std::wstring failure = SaveFile(path, bytes, calls);
  if (error != nullptr) *error = failure;
  return failure.empty();
}

void TForm1::ClearList(HWND box) {
  SendMessageW(box, LB_RESETCONTENT, 0, 0);
  SendMessageW(box, LB_SETHORIZONTALEXTENT, 0, 0);
  if (const int list = ListOf(box)) records_[list - 1].clear();
}

int TForm1::ListOf(HWND box) const {
  const HWND boxes[] = {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6};
  for (int i = 0; i < 6; ++i) {
    if (box != nullptr && boxes[i] == box) return i + 1;
  }
  return 0;
}

const LineRecord* TForm1::RecordOf(HWND box, int index) const {
  const int list = ListOf(box);
  if (list == 0 || index < 0) return nullptr;
  const std::vector<LineRecord>& records = records_[list - 1];
  return static_cast<size_t>(index) < records.size() ? &records[index] : nullptr;
}

void TForm1::OpenAtLine(HWND box, int index) {
  const LineRecord* record = RecordOf(box, index);
  if (record == nullptr || record->file.empty()) return;
  OpenFileAt(record->file, record->line);
}

void TForm1::OpenFileAt(const std::string& file, int64_t line_number) {
  if (folder_env_ == nullptr) return;
  std::wstring path = Widen(folder_env_->DiskPath(file));
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';  // Windows' own separator, for any program
  }
  const std::wstring command = settings_.Text(kSettingEditorCommand);
  if (!command.empty()) {
    const std::vector<std::string> words =
        EditorArguments(Narrow(command), Narrow(path), line_number);
    std::wstring line;
    for (const std::string& word : words) {
      if (!line.empty()) line += L' ';
      line += Quoted(Widen(word));
    }
    if (!words.empty() && launch_(Widen(words[0]), line)) return;
  }
  if (shell_open_(path)) return;
  HWND focus = GetFocus();
  error_box_(hwnd_, Widen(CannotOpenText(Narrow(path), !command.empty())).c_str(),
             title_.c_str(), MB_ICONERROR | MB_OK);
  RestoreFocus(focus);
}

std::wstring TForm1::ReportText() const {
  std::array<std::vector<ReportLine>, 6> lists;
  const HWND boxes[] = {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6};
  for (size_t list = 0; list < 6; ++list) {
    const std::vector<std::wstring> lines = BoxLines(boxes[list]);
    for (size_t i = 0; i < lines.size(); ++i) {
      ReportLine line;
      line.text = Narrow(lines[i]);
      if (i < records_[list].size()) {
        const LineRecord& record = records_[list][i];
        line.source = {record.file, record.line};
        line.mismatch = record.mismatch;
        line.client = {record.client_file, record.client_line};
      }
      lists[list].push_back(std::move(line));
    }
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  char time[32];
  std::snprintf(time, sizeof time, "%04u-%02u-%02u %02u:%02u:%02u", now.wYear,
                now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  std::wstring text = Widen(velkaro::ReportText(Narrow(folder_), time, lists));
  // Windows text on the clipboard ends its lines with CR LF.
  std::wstring crlf;
  for (wchar_t c : text) {
    if (c == L'\n') crlf += L'\r';
    crlf += c;
  }
  return crlf;
}

void TForm1::CopyReport() { PutOnClipboard(hwnd_, ReportText()); }

void TForm1::SaveLinesAs(HWND box) {
  wchar_t path[MAX_PATH] = {};
  wcsncpy(path, Widen(ProposedSaveName(ListOf(box))).c_str(), MAX_PATH - 1);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files\0*.*\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = L"txt";  // added when the name has no extension
  if (!folder_.empty()) dialog.lpstrInitialDir = folder_.c_str();
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  HWND focus = GetFocus();
  const bool chosen = GetSaveFileNameW(&dialog);
  RestoreFocus(focus);
  if (!chosen) return;
  std::wstring error;
  if (!SaveLines(box, path, &error)) ShowError(error);
}

void TForm1::ShowListMenu(HWND box, LPARAM where) {
  POINT point = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    // From the keyboard: at the selected line, or the box's corner.
    RECT line = {};
    const LRESULT selected = SendMessageW(box, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR ||
        SendMessageW(box, LB_GETITEMRECT, selected,
                     reinterpret_cast<LPARAM>(&line)) == LB_ERR) {
      line = {};
    }
    point = {line.left + 4, line.bottom};
    ClientToScreen(box, &point);
  } else {
    // A right click selects the line under the pointer.
    POINT in_box = point;
    ScreenToClient(box, &in_box);
    const LRESULT hit = SendMessageW(box, LB_ITEMFROMPOINT, 0,
                                     MAKELPARAM(in_box.x, in_box.y));
    if (HIWORD(hit) == 0) SendMessageW(box, LB_SETCURSEL, LOWORD(hit), 0);
  }
  SetFocus(box);

  TrackCommandMenu(kListMenu, box, point);
}

void TForm1::ShowBackgroundMenu(LPARAM where) {
  POINT point = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    point = {8, 8};
    ClientToScreen(hwnd_, &point);
  }
  TrackCommandMenu(kBackgroundMenu, nullptr, point);
}

void TForm1::TrackCommandMenu(unsigned place, HWND box, POINT point) {
  HMENU menu = CreatePopupMenu();
  AppendCommands(menu, place, box);
  const UINT id = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y,
                     0, hwnd_, nullptr));
  DestroyMenu(menu);
  if (id >= 1 && id <= kCommands.size()) RunCommand(kCommands[id - 1].command, box);
}

// The commands of the shared table that this window offers, for a menu at
// `place`; `box` is the list whose menu it is.
void TForm1::AppendCommands(HMENU menu, unsigned place, HWND box) {
  const bool has_lines = box != nullptr && SendMessageW(box, LB_GETCOUNT, 0, 0) > 0;
  const bool has_selection =
      box != nullptr && SendMessageW(box, LB_GETCURSEL, 0, 0) != LB_ERR;
  bool first = true;
  for (const CommandSpec& spec : kCommands) {
    if ((spec.menus & place) == 0) continue;
    bool enabled = true;
    switch (spec.command) {
      case Command::kCopyLine:
        enabled = has_selection;
        break;
      case Command::kOpenAtLine: {
        const LRESULT selected =
            box != nullptr ? SendMessageW(box, LB_GETCURSEL, 0, 0) : LB_ERR;
        const LineRecord* record =
            selected == LB_ERR ? nullptr : RecordOf(box, static_cast<int>(selected));
        enabled = record != nullptr && !record->file.empty();
        break;
      }
      case Command::kCopyAllLines:
      case Command::kSaveLinesAs:
      case Command::kClearList:
        enabled = has_lines;
        break;
      case Command::kSetEditorCommand:
        continue;  // not in this window yet
      default:
        break;
    }
    if (spec.separator_before && !first) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    first = false;
    std::wstring text = Widen(spec.name);
    if (!spec.keys.empty()) text += L"\t" + Widen(spec.keys);
    UINT flags = MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED);
    if (spec.checkable && spec.command == Command::kWatchFiles && WatchesFiles()) {
      flags |= MF_CHECKED;
    }
    AppendMenuW(menu, flags, MenuId(spec.command), text.c_str());
  }
}

void TForm1::RunCommand(Command command, HWND box) {
  switch (command) {
    case Command::kCheckAll: CheckAll(); break;
    case Command::kOpenAtLine: {
      const LRESULT selected = SendMessageW(box, LB_GETCURSEL, 0, 0);
      if (selected != LB_ERR) OpenAtLine(box, static_cast<int>(selected));
      break;
    }
    case Command::kCopyLine: CopyLine(box); break;
    case Command::kCopyAllLines: CopyAllLines(box); break;
    case Command::kSaveLinesAs: SaveLinesAs(box); break;
    case Command::kClearList: ClearList(box); break;
    case Command::kCopyReport: CopyReport(); break;
    case Command::kOpenDataFolder: {
      HWND focus = GetFocus();
      BROWSEINFOW browse = {};
      browse.hwndOwner = hwnd_;
      browse.lpszTitle = L"The folder that holds Script and client";
      browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
      PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
      RestoreFocus(focus);
      if (chosen != nullptr) {
        wchar_t path[MAX_PATH] = {};
        if (SHGetPathFromIDListW(chosen, path)) SetFolder(path);
        CoTaskMemFree(chosen);
      }
      break;
    }
    case Command::kWatchFiles: SetWatchFiles(!WatchesFiles()); break;
    case Command::kShowWarnings: ShowWarnings(); break;
    default: break;
  }
}

// The warnings window ---------------------------------------------------

std::vector<const Warning*> TForm1::AllWarnings() const {
  std::vector<const Warning*> all;
  for (const Warning& w : item_warnings_) all.push_back(&w);
  for (const Warning& w : npc_warnings_) all.push_back(&w);
  return all;
}

void TForm1::ShowWarnings() {
  if (warnings_window_ == nullptr) {
    RECT frame;
    GetWindowRect(hwnd_, &frame);
    // Owned by the window: above it, minimized and closed with it.
    warnings_window_ = CreateWindowExW(
        0, kWarningsClass, L"Warnings", WS_OVERLAPPEDWINDOW, frame.left + scale_(40),
        frame.top + scale_(60), scale_(700), scale_(300), hwnd_, nullptr, instance_, this);
    warnings_box_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"LISTBOX", L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
            LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
        0, 0, 0, 0, warnings_window_, nullptr, instance_, nullptr);
    SendMessageW(warnings_box_, WM_SETFONT, reinterpret_cast<WPARAM>(list_font_), FALSE);
    RECT client;
    GetClientRect(warnings_window_, &client);
    MoveWindow(warnings_box_, 0, 0, client.right, client.bottom, FALSE);
  }
  FillWarnings();
  ShowWindow(warnings_window_, SW_SHOWNORMAL);
  SetFocus(warnings_box_);
}

std::wstring TForm1::WarningLine(const Warning& warning) {
  return Widen(WarningListLine(warning));
}

void TForm1::FillWarnings() {
  SendMessageW(warnings_box_, LB_RESETCONTENT, 0, 0);
  SendMessageW(warnings_box_, LB_SETHORIZONTALEXTENT, 0, 0);
  SendMessageW(warnings_box_, WM_SETREDRAW, FALSE, 0);
  for (const Warning* warning : AllWarnings()) {
    const std::wstring line = WarningLine(*warning);
    SendMessageW(warnings_box_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  SendMessageW(warnings_box_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(warnings_box_, nullptr, TRUE);
}

void TForm1::OpenWarning(int index) {
  const std::vector<const Warning*> all = AllWarnings();
  if (index < 0 || static_cast<size_t>(index) >= all.size()) return;
  OpenFileAt(all[size_t(index)]->file, all[size_t(index)]->line);
}

LRESULT CALLBACK TForm1::WarningsProc(HWND hwnd, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(
                          reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form != nullptr) {
    switch (message) {
      case WM_SIZE:
        if (form->warnings_box_ != nullptr) {
          MoveWindow(form->warnings_box_, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
        }
        return 0;
      case WM_SETFOCUS:
        SetFocus(form->warnings_box_);
        return 0;
      case WM_COMMAND:
        if (HIWORD(wparam) == LBN_DBLCLK) {
          form->OpenWarning(static_cast<int>(
              SendMessageW(form->warnings_box_, LB_GETCURSEL, 0, 0)));
          return 0;
        }
        break;
      case WM_CONTEXTMENU: {
        HMENU menu = CreatePopupMenu();
        const bool selected =
            SendMessageW(form->warnings_box_, LB_GETCURSEL, 0, 0) != LB_ERR;
        const UINT state = MF_STRING | (selected ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(menu, state, 1, L"Open at the line\tReturn");
        AppendMenuW(menu, state, 2, L"Copy line\tCtrl+C");
        POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        const UINT id = static_cast<UINT>(TrackPopupMenu(
            menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd, nullptr));
        DestroyMenu(menu);
        const int index = static_cast<int>(
            SendMessageW(form->warnings_box_, LB_GETCURSEL, 0, 0));
        if (id == 1) form->OpenWarning(index);
        if (id == 2) form->CopyLine(form->warnings_box_);
        return 0;
      }
      case WM_CLOSE:
        ShowWindow(hwnd, SW_HIDE);  // kept for the next time
        return 0;
      default:
        break;
    }
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

void TForm1::DropFolder(HDROP drop) {
  const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
  std::wstring path(length + 1, L'\0');
  DragQueryFileW(drop, 0, path.data(), length + 1);
  path.resize(length);
  DragFinish(drop);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetFolder(path);
  } else {
    MessageBeep(MB_ICONWARNING);
  }
}

// Window procedures ------------------------------------------------------

LRESULT CALLBACK TForm1::FormProc(HWND hwnd, UINT message, WPARAM wparam,
                                  LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<TForm1*>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    created->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form =
      reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return form->HandleForm(message, wparam, lparam);
}

LRESULT CALLBACK TForm1::CanvasProc(HWND hwnd, UINT message, WPARAM wparam,
                                    LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* created = static_cast<TForm1*>(
        reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    created->canvas_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form =
      reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(hwnd, message, wparam, lparam);
  return form->HandleCanvas(message, wparam, lparam);
}

LRESULT TForm1::HandleForm(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      UpdateScrollBars();
      return 0;
    case WM_DPICHANGED:  // moved to a monitor of another DPI
      ChangeDpi(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
      return 0;
    case WM_HSCROLL:
      Scroll(SB_HORZ, LOWORD(wparam));
      return 0;
    case WM_VSCROLL:
      Scroll(SB_VERT, LOWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL:
      if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) {
        const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
        for (int i = 0; i < std::abs(notches) * 3; ++i) {
          Scroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
        }
      }
      return 0;
    case WM_ACTIVATE:
      // Like a dialog, the window keeps its focus while another is active.
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) last_focus_ = focus;
      } else if (!HIWORD(wparam)) {
        SetFocus(last_focus_ != nullptr ? last_focus_ : Button1);
      }
      return 0;
    case WM_SYSCOMMAND:
      // Minimizing takes the focus away before the window is told that it
      // is no longer active.
      if ((wparam & 0xFFF0) == SC_MINIMIZE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(hwnd_, focus)) last_focus_ = focus;
      }
      break;
    case WM_SETFOCUS:
      // Restored from minimized, the window itself gets the focus first.
      SetFocus(last_focus_ != nullptr ? last_focus_ : Button1);
      return 0;
    case WM_DROPFILES:
      DropFolder(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_CONTEXTMENU:
      ShowBackgroundMenu(lparam);
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
        const auto box = reinterpret_cast<HWND>(header->idFrom);
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(box, &point);
        const LRESULT hit =
            SendMessageW(box, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        tip_text_ = HIWORD(hit) == 0 ? LineToolTip(box, LOWORD(hit)) : L"";
        info->lpszText = tip_text_.data();
        return 0;
      }
      break;
    }
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) == cancel_ && HIWORD(wparam) == BN_CLICKED) {
        CancelCheck();
        return 0;
      }
      break;
    case WM_SETCURSOR:
      // While a check runs, but over the Cancel button.
      if (progress_ != nullptr && reinterpret_cast<HWND>(wparam) != cancel_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // Closed while a check runs: it is cancelled, and the window goes
      // when it has ended.
      if (progress_ != nullptr) {
        CancelCheck();
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        return 0;
      }
      break;
    case kFilesChanged:
      // Once the writes have settled: each change starts the wait anew.
      SetTimer(hwnd_, kSettleTimer, kWatchSettleMilliseconds, nullptr);
      return 0;
    case WM_TIMER:
      if (wparam == kSettleTimer) {
        if (progress_ != nullptr) return 0;  // the check running reads them
        KillTimer(hwnd_, kSettleTimer);
        auto_check_ = true;
        CheckAll();
        auto_check_ = false;
        return 0;
      }
      break;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

LRESULT TForm1::HandleCanvas(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MEASUREITEM:  // the result lists, as they are made
      reinterpret_cast<MEASUREITEMSTRUCT*>(lparam)->itemHeight =
          static_cast<UINT>(scale_(kListLineHeight));
      return TRUE;
    case WM_DRAWITEM: {  // a line of a result list
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (const OwnerDataList* list = OwnerDataList::Of(item->hwndItem)) {
        list->Draw(*item);
        return TRUE;
      }
      break;
    }
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) {
        const auto from = reinterpret_cast<HWND>(lparam);
        if (from == Button1) RunShowingErrors(CheckKind::kItems);
        if (from == Button2) RunShowingErrors(CheckKind::kNpcs);
        return 0;
      }
      if (HIWORD(wparam) == LBN_DBLCLK) {
        const auto box = reinterpret_cast<HWND>(lparam);
        const LRESULT selected = SendMessageW(box, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR) OpenAtLine(box, static_cast<int>(selected));
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (progress_ != nullptr) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CONTEXTMENU:
      if (IsListBox(reinterpret_cast<HWND>(wparam))) {
        ShowListMenu(reinterpret_cast<HWND>(wparam), lparam);
      } else {
        ShowBackgroundMenu(lparam);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcW(canvas_, message, wparam, lparam);
}

int RunMessageLoop(TForm1& form) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (form.PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace velkaro
