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
#include "ui/win32/lists_window.h"
#include "ui/win32/result_list.h"
#include "ui/win32/window_class.h"
#include "ui/window_arithmetic.h"
#include "ui/window_texts.h"

namespace velkaro {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kCanvasClass[] = L"VelkaroCanvas";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr int kScrollLine = 8;        // pixels per scroll bar arrow click

// Messages of the window's own: the watch saw a data file change; the
// worker's run has ended.
constexpr UINT kFilesChanged = WM_APP + 1;
constexpr UINT kRunEnded = WM_APP + 2;
// Draws the next result list whose drawing is held.
constexpr UINT kDrawHeldList = WM_APP + 3;
constexpr UINT_PTR kSettleTimer = 1;
constexpr UINT_PTR kProgressTimer = 2;
constexpr int kCancelWidth = 75;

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
  if (const std::optional<unsigned long> number = SettingNumber(value)) {
    settings_.SetNumber(key, *number);
  } else {
    settings_.SetText(key, Widen(value));
  }
}

TForm1::TForm1(HINSTANCE instance, std::wstring title, Settings settings,
               ControllerOptions options)
    : instance_(instance), title_(std::move(title)), settings_(std::move(settings)) {
  WindowView& view = *this;
  options.windows_text = true;
  controller_ = std::make_unique<WindowController>(view, settings_, std::move(options));
  RegisterWindowClass(instance_, kFormClass, Proc<&TForm1::hwnd_, &TForm1::HandleForm>);
  RegisterWindowClass(instance_, kCanvasClass, Proc<&TForm1::canvas_, &TForm1::HandleCanvas>);
  error_box_ = MessageBoxW;
  ask_save_ = [this](const std::wstring& proposed) {
    return SaveDialog(hwnd_, proposed, controller_->Texts());
  };
  ask_folder_ = [this](const std::wstring& start) {
    return FolderDialog(hwnd_, start, controller_->Texts());
  };
  ask_editor_ = [this](const std::wstring& current) {
    return EditorCommandDialog(instance_, hwnd_, font_, current, controller_->Texts());
  };
  ask_record_limit_ = [this](const std::wstring& current) {
    const Catalog& texts = controller_->Texts();
    return LineDialog(instance_, hwnd_, font_, Widen(texts.Tr(kRecordLimitTitle)),
                      Widen(RecordLimitPrompt(texts, ShownName(controller_->Folder()))),
                      current, texts);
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
  const SIZE start = StartFrame(scale_, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW);
  SetWindowPos(hwnd_, nullptr, scale_(kWindowLeft), scale_(kWindowTop), start.cx, start.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The canvas takes part in the dialog keys of its controls.
  CreateWindowExW(WS_EX_CONTROLPARENT, kCanvasClass, L"",
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, scale_.Canvas().cx,
                  scale_.Canvas().cy, hwnd_, nullptr, instance_, this);
  // Its parts on as many lines as they need (ShowStatusLines).
  status_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX,
                            scale_(kStatusLeft), scale_(kCanvasHeight), 0,
                            scale_(kStatusHeight),
                            hwnd_, nullptr, instance_, nullptr);
  // Shown at the status line's end while a long check runs.
  cancel_ = CreateWindowExW(0, L"BUTTON", Widen(controller_->Texts().Tr("Cancel")).c_str(),
                            WS_CHILD | BS_PUSHBUTTON, 0, 0, scale_(kCancelWidth),
                            scale_(kStatusHeight), hwnd_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDCANCEL)),
                            instance_, nullptr);
  // Fonts and places for all of them (PlaceControls).
  CreateControls();
  CreateToolTips();
  DragAcceptFiles(hwnd_, TRUE);
  UpdateScrollBars();
  controller_->SetFolder({});
}

TForm1::~TForm1() {
  // They draw the controller's lines.
  more_checks_.reset();
  warnings_.reset();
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
  // Each control its own group, so that arrow keys never move the focus
  // from a button; Tab follows the creation order, which is the tab order.
  // PlaceControls gives each its place and size.
  for (size_t i = 0; i < kControls.size(); ++i) {
    const ControlSpec& spec = kControls[i];
    const int id = int(kFirstControlId + i);
    const auto make = [&](const wchar_t* kind, DWORD style) {
      return CreateWindowExW(0, kind, Widen(spec.caption).c_str(),
                             WS_CHILD | WS_VISIBLE | WS_GROUP | style, 0, 0, 0, 0, canvas_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                             nullptr);
    };
    switch (spec.kind) {
      case ControlKind::kLabel:
        controls_[i] = *labels[spec.list - 1] =
            make(L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX);
        break;
      case ControlKind::kButton:
        controls_[i] = *buttons[next_button++] = make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON);
        break;
      case ControlKind::kListBox: {
        // Lines drawn from the controller's (ui/win32/result_list.h).
        auto& list = lists_[size_t(spec.list - 1)];
        list = std::make_unique<ResultListBox>(canvas_, instance_, id, *controller_, spec.list);
        controls_[i] = *boxes[spec.list - 1] = list->box();
        break;
      }
    }
  }
  PlaceControls();
}

void TForm1::MakeFonts() {
  HFONT old_font = font_, old_list_font = list_font_;
  // The window's own texts in Russian need the font's Cyrillic form too:
  // the system's default one may have no Cyrillic letters at all.
  font_ = WindowFont(controller_->Texts().language() == Language::kRussian ? RUSSIAN_CHARSET
                                                                           : DEFAULT_CHARSET,
                     scale_);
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
  // The canvas at 96 dpi, where the table is.
  const int width = MulDiv(canvas_size_.cx, kLayoutDpi, scale_.dpi);
  const int height = MulDiv(canvas_size_.cy, kLayoutDpi, scale_.dpi);
  for (size_t i = 0; i < kControls.size(); ++i) {
    const ControlSpec& spec = kControls[i];
    HWND control = controls_[i];
    if (spec.kind == ControlKind::kListBox) {
      lists_[size_t(spec.list - 1)]->SetFont(list_font_, scale_);
    } else {
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    }
    // In a larger client area the lists share the room.
    const ControlPlace grown = GrownPlace(spec, width, height);
    RECT place = {scale_(grown.left), scale_(grown.top), scale_(grown.left + grown.width),
                  scale_(grown.top + grown.height)};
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
  }
  SelectObject(dc, old_font);
  ReleaseDC(canvas_, dc);
  for (HWND control : {canvas_, status_, cancel_}) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  }
}

void TForm1::ChangeDpi(int dpi, const RECT& suggested) {
  // Not grown before, not grown after: the suggested rectangle's frame may
  // differ from the one the new DPI's metrics give by a few pixels.
  const bool at_start = canvas_size_.cx == scale_.Canvas().cx &&
                        canvas_size_.cy == scale_.Canvas().cy;
  scale_.dpi = dpi;
  start_client_ = {};
  MakeFonts();
  PlaceControls();
  // The rectangle Windows suggests keeps the window's place and size in
  // step with the monitor it moved to.
  SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top,
               suggested.right - suggested.left, suggested.bottom - suggested.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (at_start) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const LONG style = GetWindowLongW(hwnd_, GWL_STYLE);
    start_client_ = {
        client.right + ((style & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0),
        client.bottom + ((style & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0)};
  }
  UpdateScrollBars();
  // Every control anew in the new font, the status line among them.
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  if (more_checks_ != nullptr) more_checks_->Refill();
  if (warnings_ != nullptr) warnings_->Refill();
}

void TForm1::CreateToolTips() {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  // The buttons say what they compare, in which folder.
  tooltip_ = MakeToolTip(instance_, hwnd_, hwnd_, {Button1, Button2});
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, scale_(800));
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

std::vector<std::wstring> TForm1::LaidOutStatus(int width) const {
  // The parts: the folder, each check, the progress while a check runs.
  std::vector<std::wstring> parts;
  for (const StatusPart& part : status_parts_) parts.push_back(Widen(part.text));
  if (!progress_text_.empty()) parts.push_back(progress_text_);
  HDC dc = GetDC(status_);
  HGDIOBJ old_font = SelectObject(dc, font_);
  const auto width_of = [dc](const std::wstring& text) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return int(size.cx);
  };
  // In the start strip's lines where the folder giving way and the counts
  // flowing on make them fit, else on as many as they need.
  std::vector<std::wstring> lines = StatusLines(parts, width, width_of, L"    ", kStatusLines);
  SelectObject(dc, old_font);
  ReleaseDC(status_, dc);
  return lines;
}

int TForm1::StatusTextWidth(int client_width) const {
  // The whole width, but for Cancel's place while it shows: the counts of
  // both checks need nearly all of it.
  return std::max(0, client_width - 2 * scale_(kStatusLeft) -
                         (IsWindowVisible(cancel_) ? scale_(kCancelWidth) : 0));
}

int TForm1::StripHeight(size_t lines) const {
  // From the canvas's edge to the strip's, whatever the rounding of each at
  // this DPI; never lower than the start strip, so that the lists keep
  // their place as the status line takes fewer lines.
  const int extra = static_cast<int>(std::max<size_t>(lines, kStatusLines)) - 1;
  return scale_(kCanvasHeight + kStatusHeight + extra * kListLineHeight) -
         scale_(kCanvasHeight);
}

void TForm1::ShowStatusLines() {
  RECT client;
  GetClientRect(hwnd_, &client);
  const std::vector<std::wstring> lines = LaidOutStatus(StatusTextWidth(client.right));
  SetStatusText(lines);
  // More or fewer lines than the strip has: the strip and the scroll bars
  // follow.
  if (StripHeight(lines.size()) != strip_height_) UpdateScrollBars();
}

void TForm1::SetStatusText(const std::vector<std::wstring>& lines) {
  const std::wstring shown = JoinedLines(lines, L"\r\n");
  if (shown != shown_status_) {
    shown_status_ = shown;
    SetWindowTextW(status_, shown.c_str());
  }
}

void TForm1::PlaceStatus() {
  // Below the canvas, scrolled with it; in a client area taller than both,
  // at its foot.
  const int status_left = scale_(kStatusLeft);
  const int cancel_width = scale_(kCancelWidth);
  const int top = std::max(canvas_size_.cy - scroll_y_, client_.cy - strip_height_);
  const int status_width = std::max(0, int(client_.cx) - 2 * status_left);
  SetWindowPos(status_, nullptr, status_left, top, StatusTextWidth(client_.cx), strip_height_,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetWindowPos(cancel_, HWND_TOP, status_left + status_width - cancel_width, top, cancel_width,
               scale_(kStatusHeight), SWP_NOACTIVATE);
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
  }
  if (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) {
    // The window's keys (F5, Esc, Shift+F10), anywhere in it, where their
    // command can run now; a list takes its own.
    HWND focus = GetFocus();
    const std::optional<Command> command =
        CommandForKey(KeyScope::kWindow, msg->wParam, GetKeyState(VK_CONTROL) < 0,
                      GetKeyState(VK_SHIFT) < 0);
    if (command && (focus == nullptr || IsChild(hwnd_, focus)) &&
        (*command == Command::kContextMenu || controller_->Enabled(*command))) {
      RunCommand(*command, 0, size_t(-1));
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
  const int x = ScrollToShow(scroll_x_, client.right, place.left, place.right);
  const int y = ScrollToShow(scroll_y_, client.bottom, place.top, place.bottom);
  if (x == scroll_x_ && y == scroll_y_) return;
  scroll_x_ = std::max(0, x);
  scroll_y_ = std::max(0, y);
  SetScrollPos(hwnd_, SB_HORZ, scroll_x_, TRUE);
  SetScrollPos(hwnd_, SB_VERT, scroll_y_, TRUE);
  PlaceCanvas();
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
  const SIZE start = start_client_.cx > 0
                         ? start_client_
                         : StartClient(scale_, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW);
  std::vector<std::wstring> status = LaidOutStatus(StatusTextWidth(width));
  ScrollInput in = {
      .width = width, .height = height, .bar_width = bar_width, .bar_height = bar_height,
      .canvas_width = scale_.Canvas().cx, .canvas_height = scale_.Canvas().cy,
      .status_height = StripHeight(status.size()),
      .start_width = start.cx, .start_height = start.cy, .x = scroll_x_, .y = scroll_y_};
  ScrollPlace place = PlaceScroll(in);
  if (place.vertical) {  // the status line, narrower by the bar, may need more lines
    status = LaidOutStatus(StatusTextWidth(place.width));
    in.status_height = StripHeight(status.size());
    place = PlaceScroll(in);
  }
  strip_height_ = in.status_height;
  client_ = {place.width, place.height};
  scroll_x_ = place.x;
  scroll_y_ = place.y;
  ShowScrollBar(hwnd_, SB_HORZ, place.horizontal);
  ShowScrollBar(hwnd_, SB_VERT, place.vertical);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (place.horizontal) {
    info.nMax = scale_.Canvas().cx - 1;
    info.nPage = static_cast<UINT>(place.width);
    info.nPos = scroll_x_;
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
  }
  if (place.vertical) {
    info.nMax = place.range_height - 1;
    info.nPage = static_cast<UINT>(place.height);
    info.nPos = scroll_y_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  }
  if (place.grown_width != canvas_size_.cx || place.grown_height != canvas_size_.cy) {
    canvas_size_ = {place.grown_width, place.grown_height};
    PlaceControls();
  }
  PlaceCanvas();
  SetStatusText(status);
  updating_scroll_bars_ = false;
}

void TForm1::Scroll(int bar, WORD request) {
  if (const std::optional<int> pos = ScrollBarTo(hwnd_, bar, request, scale_(kScrollLine))) {
    (bar == SB_HORZ ? scroll_x_ : scroll_y_) = *pos;
    PlaceCanvas();
  }
}

void TForm1::PlaceCanvas() {
  SetWindowPos(canvas_, nullptr, -scroll_x_, -scroll_y_, canvas_size_.cx,
               canvas_size_.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceStatus();
}

// The lists' commands -------------------------------------------------

void TForm1::ClearList(HWND box) { controller_->ClearList(ListOf(box)); }

int TForm1::ListOf(HWND box) const {
  const ResultListBox* list = box != nullptr ? ResultListBox::Of(box) : nullptr;
  return list != nullptr ? list->list() : 0;
}

std::wstring TForm1::ReportText() const { return WithCrLf(Widen(controller_->ReportText())); }

void TForm1::ShowBackgroundMenu(LPARAM where) {
  POINT point = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    point = {8, 8};
    ClientToScreen(hwnd_, &point);
  }
  ShowCommandMenu(hwnd_, *controller_, 0, WindowController::kNoRow, point);
}

void TForm1::RunCommand(Command command, HWND box) {
  const ResultListBox* list = box != nullptr ? ResultListBox::Of(box) : nullptr;
  RunCommand(command, list != nullptr ? list->list() : 0,
             list != nullptr ? list->Selected() : WindowController::kNoRow);
}

void TForm1::RunCommand(Command command, int list, size_t row) {
  if (command == Command::kContextMenu) {
    HWND focus = GetFocus();
    if (focus != nullptr) SendMessageW(focus, WM_CONTEXTMENU, WPARAM(focus), -1);
  } else {
    controller_->Run(command, list, row);
  }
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
  ResultListBox& box = *lists_[size_t(list - 1)];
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
  return std::any_of(lists_.begin(), lists_.end(),
                     [](const std::unique_ptr<ResultListBox>& list) {
                       return list != nullptr && list->DrawingHeld();
                     });
}

void TForm1::ClearList(int list) { lists_[size_t(list - 1)]->Clear(); }

void TForm1::ShowStatus(const std::string& text) {
  ShowStatusParts({{StatusPart::Kind::kCheck, text}});
}

void TForm1::ShowStatusParts(const std::vector<StatusPart>& parts) {
  status_parts_ = parts;
  status_text_ = Widen(JoinedStatus(parts));
  ShowStatusLines();
}

void TForm1::SetButtonToolTip(size_t button, const std::string& text) {
  if (button < button_tips_.size()) button_tips_[button] = Widen(text);
}

void TForm1::ShowProgress(const std::string& text, int) {
  progress_text_ = Widen(text);
  if (!IsWindowVisible(cancel_)) {
    progress_focus_ = GetFocus();
    ShowWindow(cancel_, SW_SHOW);
    UpdateScrollBars();  // the status line makes room for it
  }
  ShowStatusLines();
}

void TForm1::HideProgress() {
  // The focus goes back from the Cancel button where it was.
  if (GetFocus() == cancel_) {
    SetFocus(progress_focus_ != nullptr ? progress_focus_ : Button1);
  }
  progress_text_.clear();
  ShowWindow(cancel_, SW_HIDE);
  UpdateScrollBars();
  ShowStatusLines();
}

void TForm1::ShowWarnings() { ShowListsWindow(warnings_, ListsWindow::Kind::kWarnings); }

void TForm1::WarningsChanged() {
  if (warnings_ != nullptr) warnings_->Refill();
}

void TForm1::ShowMoreChecks() {
  ShowListsWindow(more_checks_, ListsWindow::Kind::kMoreChecks);
}

void TForm1::ShowListsWindow(std::unique_ptr<ListsWindow>& window, ListsWindow::Kind kind) {
  if (window == nullptr) {
    window = std::make_unique<ListsWindow>(kind, *controller_, instance_, hwnd_, list_font_);
  }
  window->Show();
}

void TForm1::MoreChecksChanged() {
  if (more_checks_ != nullptr) more_checks_->Refill();
}

void TForm1::ShowError(const velkaro::ErrorBox& error) {
  // Its first line, then where it happened and what is missing.
  Box(Widen(Paragraphs({error.text, ErrorBoxDetail(error)})), MB_ICONERROR | MB_OK);
}

void TForm1::ShowMessage(const std::string& text, const std::string& detail) {
  Box(Widen(Paragraphs({text, detail})), MB_ICONERROR | MB_OK);
}

bool TForm1::AskAfterError(const velkaro::ErrorBox& error, const std::string& question,
                           const std::string&) {
  // Yes does what the offer says; the question names it.
  return Box(Widen(Paragraphs({error.text, ErrorBoxDetail(error), question})),
             MB_ICONERROR | MB_YESNO) == IDYES;
}

void TForm1::ShowAbout(const std::string& text) {
  Box(Widen(text), MB_ICONINFORMATION | MB_OK);
}

std::optional<int> TForm1::AskRecordLimit(int current) {
  const std::optional<std::string> typed = Asked(ask_record_limit_, std::to_string(current));
  // The controller takes only a limit in its range.
  return typed ? TypedRecordLimit(*typed) : std::nullopt;
}

bool TForm1::AskReplace(const std::string& path) {
  return Box(Widen(ReplaceQuestion(controller_->Texts(), path)),
             MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

std::optional<std::string> TForm1::ChooseFolder(const std::string& start) {
  return Asked(ask_folder_, start);
}

std::optional<std::string> TForm1::ChooseSaveFile(const std::string& proposed) {
  return Asked(ask_save_, proposed);
}

std::optional<std::string> TForm1::AskEditorCommand(const std::string& current) {
  return Asked(ask_editor_, current);
}

std::optional<std::string> TForm1::Asked(const Ask& ask, const std::string& proposed) {
  HWND focus = GetFocus();
  const std::optional<std::wstring> answer = ask(Widen(proposed));
  RestoreFocus(focus);
  if (!answer) return std::nullopt;
  return Narrow(*answer);
}

void TForm1::PutOnClipboard(const std::string& text) {
  velkaro::PutOnClipboard(hwnd_, WithCrLf(Widen(text)));
}

bool TForm1::StartProgram(const std::vector<std::string>& words) {
  return launch_(Widen(words.at(0)), Widen(CommandLineOf(words)));
}

bool TForm1::OpenWithDesktop(const std::string& path) {
  return shell_open_(WindowsSeparators(Widen(path)));
}

std::string TForm1::WriteFileSafely(const std::string& path, const std::string& bytes) {
  const std::wstring failure = SaveFile(Widen(path), bytes, save_calls_);
  // The controller says what failed and where; the system's reason is the
  // last line of SaveFile's text.
  return Narrow(LastLine(failure));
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

void TForm1::WatchPaths(const std::string& folder, const std::vector<std::string>& paths) {
  watch_.reset();
  std::vector<std::wstring> wide;
  for (const std::string& path : paths) wide.push_back(Widen(path));
  if (!wide.empty()) {
    watch_ = std::make_unique<FolderWatch>(Widen(folder), wide, hwnd_, kFilesChanged);
  }
  if (watch_ != nullptr && !watch_->watching()) watch_.reset();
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

LRESULT TForm1::HandleForm(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      UpdateScrollBars();
      // Maximized or restored, every control is drawn anew, the status
      // line among them.
      RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
      if (GetWindowLongW(hwnd_, GWL_STYLE) & WS_VSCROLL) ScrollByWheel(hwnd_, wparam);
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
        const auto button = reinterpret_cast<HWND>(header->idFrom);
        tip_text_ = button == Button1 ? button_tips_[0] : button_tips_[1];
        reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText = tip_text_.data();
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
      for (const std::unique_ptr<ResultListBox>& list : lists_) {
        if (list->DrawingHeld()) {
          list->ReleaseDrawing();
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
    case WM_DRAWITEM:  // a line of a result list
      if (ResultListBox::DrawItem(lparam)) return TRUE;
      break;
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) {
        const auto from = reinterpret_cast<HWND>(lparam);
        if (from == Button1) Button1Click();
        if (from == Button2) Button2Click();
        return 0;
      }
      break;
    default:
      break;
  }
  // WM_SETCURSOR and WM_CONTEXTMENU go on to the window, as a child's do.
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
