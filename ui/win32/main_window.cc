#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/windows_text.h"
#include "ui/win32/dialogs.h"
#include "ui/win32/dpi.h"
#include "ui/win32/error_text.h"
#include "ui/win32/list_box_lines.h"
#include "ui/win32/more_checks_window.h"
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

// Messages of the window's own: the watch saw a data file change; the
// worker's run has ended.
constexpr UINT kFilesChanged = WM_APP + 1;
constexpr UINT kRunEnded = WM_APP + 2;
// Draws the next result list whose drawing is held.
constexpr UINT kDrawHeldList = WM_APP + 3;
constexpr UINT_PTR kSettleTimer = 1;
constexpr UINT_PTR kProgressTimer = 2;
constexpr int kCancelWidth = 75;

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

std::optional<std::string> RegistrySettings::Text(std::string_view key) {
  const std::wstring text = settings_.Text(key, L"\x1");
  if (text != L"\x1") return Narrow(text);
  // Numbers are kept as numbers (a DWORD value).
  constexpr unsigned long kNone = 0xFFFFFFFFul;
  const unsigned long number = settings_.Number(key, kNone);
  if (number != kNone) return std::to_string(number);
  return std::nullopt;
}

void RegistrySettings::SetText(std::string_view key, const std::string& value) {
  // On and off, and numbers, are kept as numbers (a DWORD value).
  if (value == "true" || value == "false") {
    settings_.SetNumber(key, value == "true" ? 1 : 0);
  } else if (!value.empty() && value.size() < 10 &&
             value.find_first_not_of("0123456789") == std::string::npos) {
    settings_.SetNumber(key, std::stoul(value));
  } else {
    settings_.SetText(key, Widen(value));
  }
}

TForm1::TForm1(HINSTANCE instance, std::wstring title, Settings settings,
               ControllerOptions options)
    : instance_(instance), title_(std::move(title)), settings_(std::move(settings)) {
  RegisterClasses(instance_, FormProc, CanvasProc, WarningsProc);
  error_box_ = MessageBoxW;
  ask_save_ = [this](const std::wstring& proposed) { return SaveDialog(hwnd_, proposed); };
  ask_folder_ = [this](const std::wstring& start) { return FolderDialog(hwnd_, start); };
  ask_editor_ = [this](const std::wstring& current) {
    return EditorCommandDialog(instance_, hwnd_, font_, current);
  };
  launch_ = velkaro::StartProgram;
  shell_open_ = velkaro::OpenWithShell;
  // The fonts are made at the window's DPI, once it is known (MakeFonts).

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
  // A line longer than the window ends in "…"; its tool tip has it whole.
  status_ = CreateWindowExW(0, L"STATIC", L"",
                            WS_CHILD | SS_LEFTNOWORDWRAP | SS_NOPREFIX |
                                SS_CENTERIMAGE | SS_ENDELLIPSIS,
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
  WindowView& view = *this;
  options.windows_text = true;
  controller_ = std::make_unique<WindowController>(view, settings_, std::move(options));
  CreateToolTips();
  DragAcceptFiles(hwnd_, TRUE);
  UpdateScrollBars();
  controller_->SetFolder({});
}

TForm1::~TForm1() {
  more_checks_.reset();  // it draws the controller's lines
  controller_.reset();  // its run's thread ends first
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
        // Lines drawn from the controller's (ui/win32/owner_data_list.h).
        owner_data_lists_[size_t(spec.list - 1)] = std::make_unique<OwnerDataList>(
            control, [this, list = spec.list](size_t row) {
              return controller_->LineBytes(list, row);
            });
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
  for (const std::unique_ptr<OwnerDataList>& list : owner_data_lists_) list->FitWidth();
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
  // The buttons say what they compare, in which folder.
  for (HWND button : {Button1, Button2}) {
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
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
  return Widen(controller_->LineToolTip(ListOf(box), size_t(index)));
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
  controller_->SetFolder(Narrow(folder));
}

std::wstring TForm1::FolderPath() const { return Widen(controller_->Folder()); }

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
  // The whole width, but for Cancel's place while it shows: the counts of
  // both checks need nearly all of it.
  const int text_width = status_width - (IsWindowVisible(cancel_) ? cancel_width : 0);
  SetWindowPos(status_, nullptr, status_left, height - status_height,
               std::max(0, text_width), status_height,
               SWP_NOZORDER | SWP_NOACTIVATE |
                   (room ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  SetWindowPos(cancel_, HWND_TOP, status_left + status_width - cancel_width,
               std::max(0, height - status_height), cancel_width, status_height,
               SWP_NOACTIVATE);
}

void TForm1::SetEditorCommand(const std::wstring& command) {
  settings_.SetText(kSettingEditorCommand, Narrow(command));
}

int TForm1::Box(const std::wstring& text, UINT style) {
  HWND focus = GetFocus();
  const int pressed = error_box_(hwnd_, text.c_str(), title_.c_str(), style);
  RestoreFocus(focus);
  return pressed;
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
        const LRESULT selected = SendMessageW(focus, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR) controller_->OpenWarning(size_t(selected));
        return true;
      }
      if (msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0) {
        CopyLine(focus);
        return true;
      }
      if (msg->wParam == VK_ESCAPE) {
        ShowWindow(warnings_window_, SW_HIDE);
        RestoreFocus(last_focus_);
        return true;
      }
    }
    // Shift+F10 opens the context menu, as the Menu key does.
    if (msg->wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && focus != nullptr) {
      SendMessageW(focus, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(focus), -1);
      return true;
    }
    if (msg->wParam == VK_RETURN && IsListBox(focus)) {
      const LRESULT selected = SendMessageW(focus, LB_GETCURSEL, 0, 0);
      if (selected != LB_ERR) OpenAtLine(focus, static_cast<int>(selected));
      return true;
    }
    if (msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && IsListBox(focus)) {
      if (GetKeyState(VK_SHIFT) < 0) {
        controller_->CopyAllLines(ListOf(focus));
      } else {
        CopyLine(focus);
      }
      return true;
    }
    if (msg->wParam == VK_ESCAPE && Running()) {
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
  if (box == warnings_box_) {
    PutOnClipboard(Narrow(BoxLine(box, int(selected))));
  } else {
    controller_->CopyLine(ListOf(box), size_t(selected));
  }
}

void TForm1::ClearList(HWND box) { controller_->ClearList(ListOf(box)); }

int TForm1::ListOf(HWND box) const {
  const HWND boxes[] = {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6};
  for (int i = 0; i < 6; ++i) {
    if (box != nullptr && boxes[i] == box) return i + 1;
  }
  return 0;
}

HWND TForm1::BoxOf(int list) const {
  const HWND boxes[] = {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6};
  return boxes[list - 1];
}

std::wstring TForm1::ReportText() const {
  // Windows text on the clipboard ends its lines with CR LF.
  std::wstring crlf;
  for (wchar_t c : Widen(controller_->ReportText())) {
    if (c == L'\n') crlf += L'\r';
    crlf += c;
  }
  return crlf;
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
// The commands of the shared table, for a menu at `place`; `box` is the
// list whose menu it is.
void TForm1::AppendCommands(HMENU menu, unsigned place, HWND box) {
  const int list = ListOf(box);
  const LRESULT cursel = box != nullptr ? SendMessageW(box, LB_GETCURSEL, 0, 0) : LB_ERR;
  const size_t row = cursel == LB_ERR ? size_t(-1) : size_t(cursel);
  const bool has_lines = list != 0 && controller_->LineCount(list) > 0;
  bool first = true;
  for (const CommandSpec& spec : kCommands) {
    if ((spec.menus & place) == 0) continue;
    bool enabled = true;
    switch (spec.command) {
      case Command::kCopyLine:
        enabled = list != 0 && row < controller_->LineCount(list);
        break;
      case Command::kOpenAtLine:
        enabled = list != 0 && controller_->CanOpen(list, row);
        break;
      case Command::kOpenClientRecord:
        enabled = list != 0 && controller_->CanOpen(list, row, true);
        break;
      case Command::kCopyAllLines:
      case Command::kSaveLinesAs:
      case Command::kClearList:
        enabled = has_lines;
        break;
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
  const int list = ListOf(box);
  const LRESULT selected = box != nullptr ? SendMessageW(box, LB_GETCURSEL, 0, 0) : LB_ERR;
  const size_t row = selected == LB_ERR ? size_t(-1) : size_t(selected);
  WindowController& c = *controller_;
  switch (command) {
    case Command::kCheckAll: c.CheckAll(); break;
    case Command::kOpenAtLine: if (list) c.OpenAtLine(list, row); break;
    case Command::kOpenClientRecord: if (list) c.OpenAtLine(list, row, true); break;
    case Command::kCopyLine: if (list) c.CopyLine(list, row); break;
    case Command::kCopyAllLines: if (list) c.CopyAllLines(list); break;
    case Command::kSaveLinesAs: if (list) c.SaveLines(list); break;
    case Command::kClearList: if (list) c.ClearList(list); break;
    case Command::kCopyReport: c.CopyReport(); break;
    case Command::kShowWarnings: ShowWarnings(); break;
    case Command::kMoreChecks: c.MoreChecks(); break;
    case Command::kOpenDataFolder: c.ChooseFolder(); break;
    case Command::kWatchFiles: c.SetWatching(!c.Watching()); break;
    case Command::kSetEditorCommand: c.ChooseEditorCommand(); break;
    default: c.Run(command, list, row); break;
  }
}

// The warnings window ---------------------------------------------------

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
  WarningsChanged();
  ShowWindow(warnings_window_, SW_SHOWNORMAL);
  SetFocus(warnings_box_);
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
          const LRESULT selected = SendMessageW(form->warnings_box_, LB_GETCURSEL, 0, 0);
          if (selected != LB_ERR) form->controller_->OpenWarning(size_t(selected));
          return 0;
        }
        break;
      case WM_CONTEXTMENU: {
        HMENU menu = CreatePopupMenu();
        const bool selected =
            SendMessageW(form->warnings_box_, LB_GETCURSEL, 0, 0) != LB_ERR;
        const UINT state = MF_STRING | (selected ? MF_ENABLED : MF_GRAYED);
        AppendMenuW(menu, state, 1, L"Open at the line\tEnter");
        AppendMenuW(menu, state, 2, L"Copy line\tCtrl+C");
        AppendMenuW(menu, MF_STRING, 3, L"Copy all");
        POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        const UINT id = static_cast<UINT>(TrackPopupMenu(
            menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd, nullptr));
        DestroyMenu(menu);
        const int index = static_cast<int>(
            SendMessageW(form->warnings_box_, LB_GETCURSEL, 0, 0));
        if (id == 1 && index >= 0) form->controller_->OpenWarning(size_t(index));
        if (id == 2) form->CopyLine(form->warnings_box_);
        if (id == 3) form->controller_->CopyWarnings();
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
  controller_->Drop(Narrow(path));
}

// What the controller asks --------------------------------------------

// The box draws the controller's lines; it learns only their new count.
// A box that takes no more throws CheckError, for the controller.
void TForm1::ShowLines(int list, const HeldLines& lines, size_t first) {
  OwnerDataList& box = *owner_data_lists_[size_t(list - 1)];
  // A box that gets its first lines shows its scroll bar: drawn in a
  // message of its own, as each of the others (kDrawHeldList).
  if (box.count() == 0 && !lines.empty()) {
    if (!ListsDrawingHeld()) PostMessageW(hwnd_, kDrawHeldList, 0, 0);
    box.HoldDrawing();
  }
  if (first == 0) {
    box.Replace(lines.size());
  } else {
    box.SetCount(lines.size());
  }
}

bool TForm1::ListsDrawingHeld() const {
  return std::any_of(owner_data_lists_.begin(), owner_data_lists_.end(),
                     [](const std::unique_ptr<OwnerDataList>& box) {
                       return box != nullptr && box->DrawingHeld();
                     });
}

void TForm1::ClearList(int list) { owner_data_lists_[size_t(list - 1)]->Clear(); }

void TForm1::ShowStatus(const std::string& text) {
  status_text_ = Widen(text);
  SetWindowTextW(status_, status_text_.c_str());
}

void TForm1::SetButtonToolTip(size_t button, const std::string& text) {
  if (button < button_tips_.size()) button_tips_[button] = Widen(text);
}

void TForm1::ShowProgress(const std::string& text, int) {
  if (!IsWindowVisible(cancel_)) {
    progress_focus_ = GetFocus();
    ShowWindow(cancel_, SW_SHOW);
    UpdateScrollBars();  // the status line makes room for it
  }
  SetWindowTextW(status_, (status_text_ + L"    " + Widen(text)).c_str());
}

void TForm1::HideProgress() {
  // The focus goes back from the Cancel button where it was.
  if (GetFocus() == cancel_) {
    SetFocus(progress_focus_ != nullptr ? progress_focus_ : Button1);
  }
  ShowWindow(cancel_, SW_HIDE);
  UpdateScrollBars();
  SetWindowTextW(status_, status_text_.c_str());
}

void TForm1::WarningsChanged() {
  if (warnings_box_ == nullptr) return;
  SendMessageW(warnings_box_, LB_RESETCONTENT, 0, 0);
  SendMessageW(warnings_box_, WM_SETREDRAW, FALSE, 0);
  for (const std::string& line : controller_->WarningLines()) {
    SendMessageW(warnings_box_, LB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(Widen(line).c_str()));
  }
  SendMessageW(warnings_box_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(warnings_box_, nullptr, TRUE);
}

void TForm1::ShowMoreChecks() {
  if (more_checks_ == nullptr) {
    more_checks_ = std::make_unique<MoreChecksWindow>(*controller_, instance_,
                                                      hwnd_, list_font_);
  }
  more_checks_->Show();
}

void TForm1::MoreChecksChanged() {
  if (more_checks_ != nullptr) more_checks_->Refill();
}

void TForm1::ShowError(const velkaro::ErrorBox& error) {
  const std::string detail = velkaro::ErrorBoxDetail(error);
  Box(Widen(detail.empty() ? error.text : error.text + "\n\n" + detail),
      MB_ICONERROR | MB_OK);
}

void TForm1::ShowMessage(const std::string& text, const std::string& detail) {
  Box(Widen(detail.empty() ? text : text + "\n\n" + detail), MB_ICONERROR | MB_OK);
}

bool TForm1::AskReplace(const std::string& path) {
  return Box(Widen(path) + L" exists. Replace it?",
             MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

std::optional<std::string> TForm1::ChooseFolder(const std::string& start) {
  HWND focus = GetFocus();
  const std::optional<std::wstring> chosen = ask_folder_(Widen(start));
  RestoreFocus(focus);
  if (!chosen) return std::nullopt;
  return Narrow(*chosen);
}

std::optional<std::string> TForm1::ChooseSaveFile(const std::string& proposed) {
  HWND focus = GetFocus();
  const std::optional<std::wstring> chosen = ask_save_(Widen(proposed));
  RestoreFocus(focus);
  if (!chosen) return std::nullopt;
  return Narrow(*chosen);
}

std::optional<std::string> TForm1::AskEditorCommand(const std::string& current) {
  HWND focus = GetFocus();
  const std::optional<std::wstring> command = ask_editor_(Widen(current));
  RestoreFocus(focus);
  if (!command) return std::nullopt;
  return Narrow(*command);
}

void TForm1::PutOnClipboard(const std::string& text) {
  std::wstring crlf;
  for (wchar_t c : Widen(text)) {
    if (c == L'\n') crlf += L'\r';
    crlf += c;
  }
  velkaro::PutOnClipboard(hwnd_, crlf);
}

bool TForm1::StartProgram(const std::vector<std::string>& words) {
  std::wstring line;
  for (const std::string& word : words) {
    if (!line.empty()) line += L' ';
    line += Quoted(Widen(word));
  }
  return launch_(Widen(words.at(0)), line);
}

bool TForm1::OpenWithDesktop(const std::string& path) {
  std::wstring native = Widen(path);
  for (wchar_t& c : native) {
    if (c == L'/') c = L'\\';  // Windows' own separator, for any program
  }
  return shell_open_(native);
}

std::string TForm1::WriteFileSafely(const std::string& path, const std::string& bytes) {
  const std::wstring failure = SaveFile(Widen(path), bytes, save_calls_);
  // The controller says what failed and where; the system's reason is the
  // last line of SaveFile's text.
  const size_t last = failure.rfind(L'\n');
  return Narrow(last == std::wstring::npos ? failure : failure.substr(last + 1));
}

LocalTime TForm1::Now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void TForm1::StartTimer(WindowTimer timer, int milliseconds) {
  SetTimer(hwnd_, timer == WindowTimer::kSettle ? kSettleTimer : kProgressTimer,
           UINT(milliseconds), nullptr);
}

void TForm1::StopTimer(WindowTimer timer) {
  KillTimer(hwnd_, timer == WindowTimer::kSettle ? kSettleTimer : kProgressTimer);
}

void TForm1::WatchPaths(const std::string& folder, const std::vector<std::string>&) {
  watch_.reset();
  if (folder.empty()) return;
  watch_ = std::make_unique<FolderWatch>(Widen(folder), hwnd_, kFilesChanged);
  if (!watch_->watching()) watch_.reset();
}

void TForm1::WakeFromWorker() {
  // From the worker's thread: the one call that crosses.
  PostMessageW(hwnd_, kRunEnded, 0, 0);
}

void TForm1::CloseWindow() {
  closing_ = true;
  PostMessageW(hwnd_, WM_CLOSE, 0, 0);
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
        if (box == Button1 || box == Button2) {
          tip_text_ = button_tips_[box == Button1 ? 0 : 1];
        } else {
          tip_text_ = HIWORD(hit) == 0 ? LineToolTip(box, LOWORD(hit)) : L"";
        }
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
      if (Running() && reinterpret_cast<HWND>(wparam) != cancel_) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // Closed while a check runs: it is cancelled, and the window goes
      // when it has ended.
      if (!closing_ && !controller_->CanClose()) return 0;
      break;
    case kFilesChanged:
      controller_->OnFilesChanged();
      return 0;
    case kRunEnded:
      controller_->OnRunEnded();
      return 0;
    case kDrawHeldList:
      for (const std::unique_ptr<OwnerDataList>& box : owner_data_lists_) {
        if (box->DrawingHeld()) {
          box->ReleaseDrawing();
          break;
        }
      }
      if (ListsDrawingHeld()) PostMessageW(hwnd_, kDrawHeldList, 0, 0);
      return 0;
    case WM_TIMER:
      if (wparam == kSettleTimer || wparam == kProgressTimer) {
        KillTimer(hwnd_, wparam);  // one shot
        controller_->OnTimer(wparam == kSettleTimer ? WindowTimer::kSettle
                                                    : WindowTimer::kProgress);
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
        if (from == Button1) Button1Click();
        if (from == Button2) Button2Click();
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
      if (Running()) {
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
