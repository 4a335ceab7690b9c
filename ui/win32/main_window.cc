#include "ui/win32/main_window.h"

#include <commdlg.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "checks/cp1251.h"
#include "checks/errors.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "checks/windows_text.h"
#include "ui/win32/error_text.h"
#include "ui/win32/list_box_lines.h"

namespace velkaro {
namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kCanvasClass[] = L"VelkaroCanvas";
constexpr int kFirstControlId = 100;  // clear of IDOK and IDCANCEL
constexpr int kScrollLine = 8;        // pixels per scroll bar arrow click

enum ListCommand : UINT {
  kCopyLine = 1,
  kCopyAllLines,
  kSaveLinesAs,
  kClearList,
};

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

// "MS Sans Serif" at 8 points (96 dpi), regular.
HFONT WindowFont(BYTE char_set) {
  return CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, char_set,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
}

void RegisterClasses(HINSTANCE instance, WNDPROC form_proc,
                     WNDPROC canvas_proc) {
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

  WNDCLASSEXW canvas = form;
  canvas.lpfnWndProc = canvas_proc;
  canvas.hIcon = canvas.hIconSm = nullptr;
  canvas.lpszClassName = kCanvasClass;
  RegisterClassExW(&canvas);
}

}  // namespace

TForm1::TForm1(HINSTANCE instance, std::wstring title)
    : instance_(instance), title_(std::move(title)) {
  RegisterClasses(instance_, FormProc, CanvasProc);
  error_box_ = MessageBoxW;
  font_ = WindowFont(DEFAULT_CHARSET);
  // The lines are Windows-1251 text: their boxes take the same font in its
  // Cyrillic form, so that the Russian words read as Russian whatever the
  // system's code page.
  list_font_ = WindowFont(RUSSIAN_CHARSET);

  // Both window procedures find this object through their window's user
  // data, set from the creation parameter at WM_NCCREATE.
  // Owned by no window, so that the system treats it as the program's
  // window in the task bar, in Alt+Tab and when it is minimized.
  CreateWindowExW(WS_EX_APPWINDOW, kFormClass, Widen(kWindowCaption).c_str(),
                  WS_OVERLAPPEDWINDOW, kWindowLeft, kWindowTop, kFrameWidth,
                  kFrameHeight, nullptr, nullptr, instance_, this);
  // The canvas takes part in the dialog keys of its controls.
  CreateWindowExW(WS_EX_CONTROLPARENT, kCanvasClass, L"",
                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kCanvasWidth,
                  kCanvasHeight, hwnd_, nullptr, instance_, this);
  SendMessageW(canvas_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

  CreateControls();
  DragAcceptFiles(hwnd_, TRUE);
  UpdateScrollBars();
}

TForm1::~TForm1() {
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
            spec.left, spec.top, size.cx, size.cy, canvas_, id, instance_,
            nullptr);
        *labels[spec.list - 1] = control;
        break;
      }
      case ControlKind::kButton:
        control = CreateWindowExW(
            0, L"BUTTON", caption.c_str(),
            WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON,
            spec.left, spec.top, spec.width, spec.height, canvas_, id,
            instance_, nullptr);
        *buttons[next_button++] = control;
        break;
      case ControlKind::kListBox:
        control = CreateWindowExW(
            WS_EX_CLIENTEDGE, L"LISTBOX", L"",
            WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL |
                LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
            spec.left, spec.top, spec.width, spec.height, canvas_, id,
            instance_, nullptr);
        *boxes[spec.list - 1] = control;
        break;
    }
    HFONT font = spec.kind == ControlKind::kListBox ? list_font_ : font_;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // After the font, which sets a height of its own.
    if (spec.kind == ControlKind::kListBox) {
      SendMessageW(control, LB_SETITEMHEIGHT, 0, kListLineHeight);
    }
    controls_[i] = control;
  }
  SelectObject(dc, old_font);
  ReleaseDC(canvas_, dc);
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
  folder_ = folder.empty() ? folder : FullPath(folder);
  // "C:\Data\" is the folder C:\Data; "C:\" stays the drive's root.
  while (folder_.size() > 3 &&
         (folder_.back() == L'\\' || folder_.back() == L'/') &&
         folder_[folder_.size() - 2] != L':') {
    folder_.pop_back();
  }
  folder_env_ = folder_.empty() ? nullptr : NewDiskEnv(Narrow(folder_));
}

std::wstring TForm1::FolderPath() const {
  return folder_.empty() ? FullPath(L".") : folder_;
}

Env& TForm1::DataEnv() {
  return folder_env_ ? *folder_env_ : *Env::Default();
}

void TForm1::Button1Click() {
  ListBoxLines list1(ListBox1), list2(ListBox2), list3(ListBox3);
  RunItemCheck(list1, list2, list3, DataEnv());
  for (ListBoxLines* list : {&list1, &list2, &list3}) list->AddToBox();
}

void TForm1::Button2Click() {
  ListBoxLines list4(ListBox4), list5(ListBox5), list6(ListBox6);
  RunNpcCheck(list4, list5, list6, DataEnv());
  for (ListBoxLines* list : {&list4, &list5, &list6}) list->AddToBox();
}

void TForm1::RunShowingErrors(void (TForm1::*handler)()) {
  // No message is handled until the check ends, so nothing sets the
  // pointer back meanwhile.
  HCURSOR before = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  try {
    (this->*handler)();
    SetCursor(before);
  } catch (const std::exception& error) {
    SetCursor(before);
    ShowError(ErrorBoxText(DataEnv(), error, FolderPath()));
  }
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
    if (msg->wParam == 'C' && GetKeyState(VK_CONTROL) < 0 && IsListBox(focus)) {
      CopyLine(focus);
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

  bool horizontal = width < kCanvasWidth;
  bool vertical = height < kCanvasHeight;
  if (horizontal && !vertical) vertical = height - bar_height < kCanvasHeight;
  if (vertical && !horizontal) horizontal = width - bar_width < kCanvasWidth;
  if (vertical) width -= bar_width;
  if (horizontal) height -= bar_height;

  scroll_x_ = horizontal ? std::clamp(scroll_x_, 0, kCanvasWidth - width) : 0;
  scroll_y_ = vertical ? std::clamp(scroll_y_, 0, kCanvasHeight - height) : 0;

  ShowScrollBar(hwnd_, SB_HORZ, horizontal);
  ShowScrollBar(hwnd_, SB_VERT, vertical);
  SCROLLINFO info = {};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (horizontal) {
    info.nMax = kCanvasWidth - 1;
    info.nPage = static_cast<UINT>(width);
    info.nPos = scroll_x_;
    SetScrollInfo(hwnd_, SB_HORZ, &info, TRUE);
  }
  if (vertical) {
    info.nMax = kCanvasHeight - 1;
    info.nPage = static_cast<UINT>(height);
    info.nPos = scroll_y_;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  }
  PlaceCanvas();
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
    case SB_LINEUP: pos -= kScrollLine; break;
    case SB_LINEDOWN: pos += kScrollLine; break;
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
  SetWindowPos(canvas_, nullptr, -scroll_x_, -scroll_y_, kCanvasWidth,
               kCanvasHeight, SWP_NOZORDER | SWP_NOACTIVATE);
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

void TForm1::ClearList(HWND box) { SendMessageW(box, LB_RESETCONTENT, 0, 0); }

void TForm1::SaveLinesAs(HWND box) {
  wchar_t path[MAX_PATH] = L"lines.txt";
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hwnd_;
  dialog.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files\0*.*\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrDefExt = L"txt";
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

  const bool has_lines = SendMessageW(box, LB_GETCOUNT, 0, 0) > 0;
  const bool has_selection = SendMessageW(box, LB_GETCURSEL, 0, 0) != LB_ERR;
  const UINT lines_state = has_lines ? MF_ENABLED : MF_GRAYED;
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING | (has_selection ? MF_ENABLED : MF_GRAYED),
              kCopyLine, L"&Copy line\tCtrl+C");
  AppendMenuW(menu, MF_STRING | lines_state, kCopyAllLines, L"Copy &all lines");
  AppendMenuW(menu, MF_STRING | lines_state, kSaveLinesAs,
              L"&Save lines as\u2026");
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING | lines_state, kClearList, L"C&lear list");
  const UINT command = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y,
                     0, hwnd_, nullptr));
  DestroyMenu(menu);
  switch (command) {
    case kCopyLine: CopyLine(box); break;
    case kCopyAllLines: CopyAllLines(box); break;
    case kSaveLinesAs: SaveLinesAs(box); break;
    case kClearList: ClearList(box); break;
    default: break;
  }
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
    case WM_COMMAND:
      if (HIWORD(wparam) == BN_CLICKED) {
        const auto from = reinterpret_cast<HWND>(lparam);
        if (from == Button1) RunShowingErrors(&TForm1::Button1Click);
        if (from == Button2) RunShowingErrors(&TForm1::Button2Click);
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      if (IsListBox(reinterpret_cast<HWND>(wparam))) {
        ShowListMenu(reinterpret_cast<HWND>(wparam), lparam);
        return 0;
      }
      break;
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
