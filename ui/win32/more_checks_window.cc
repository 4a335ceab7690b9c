#include "ui/win32/more_checks_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <exception>

#include "checks/windows_text.h"
#include "ui/win32/list_box_lines.h"

namespace velkaro {
namespace {

constexpr wchar_t kMoreChecksClass[] = L"VelkaroMoreChecks";
constexpr int kMargin = 8;
constexpr int kTextHeight = 13;
constexpr int kBoxHeight = 97;
constexpr int kScrollLine = 16;

// The commands of a further list's context menu, in menu order.
constexpr Command kLineCommands[] = {Command::kOpenAtLine,
                                     Command::kOpenClientRecord,
                                     Command::kCopyLine, Command::kCopyAllLines,
                                     Command::kSaveLinesAs};

void RegisterClassOnce(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW wc = {};
  if (GetClassInfoExW(instance, kMoreChecksClass, &wc)) return;
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kMoreChecksClass;
  RegisterClassExW(&wc);
}

}  // namespace

MoreChecksWindow::MoreChecksWindow(WindowController& controller,
                                   HINSTANCE instance, HWND owner,
                                   const HFONT& font)
    : controller_(controller), instance_(instance), owner_(owner), font_(&font) {
  RegisterClassOnce(instance_, Proc);
  RECT frame;
  GetWindowRect(owner_, &frame);
  // Owned by the window: above it, minimized and closed with it.
  hwnd_ = CreateWindowExW(0, kMoreChecksClass, L"More checks",
                          WS_OVERLAPPEDWINDOW | WS_VSCROLL, frame.left + 30,
                          frame.top + 40, 912, 560, owner_, nullptr, instance_,
                          this);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, hwnd_, nullptr, instance_, nullptr);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 800);
  SendMessageW(tooltip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

MoreChecksWindow::~MoreChecksWindow() {
  if (hwnd_ != nullptr && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

void MoreChecksWindow::Show() {
  Refill();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
  for (const Row& row : rows_) {
    if (row.box) {
      SetFocus(row.control);
      break;
    }
  }
}

void MoreChecksWindow::Refill() {
  for (const Row& row : rows_) {
    if (row.box) {
      TOOLINFOW tool = {};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.hwnd = hwnd_;
      tool.uId = reinterpret_cast<UINT_PTR>(row.control);
      SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    DestroyWindow(row.control);
  }
  rows_.clear();
  tip_box_ = nullptr;
  int top = kMargin;
  const auto add = [&](HWND control, int list, bool box, int height) {
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(*font_), FALSE);
    rows_.push_back({control, list, box, top, height});
    top += height + (box ? kMargin : 3);
  };
  for (const MoreCheckSection& section : controller_.MoreCheckSections()) {
    add(CreateWindowExW(0, L"STATIC", Widen(section.heading).c_str(),
                        WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP,
                        0, 0, 0, 0, hwnd_, nullptr, instance_, nullptr),
        0, false, kTextHeight);
    for (size_t k = 0; k < 3; ++k) {
      const int list = section.lists[k];
      add(CreateWindowExW(0, L"STATIC", Widen(section.captions[k]).c_str(),
                          WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP,
                          0, 0, 0, 0, hwnd_, nullptr, instance_, nullptr),
          list, false, kTextHeight);
      HWND box = CreateWindowExW(
          WS_EX_CLIENTEDGE, L"LISTBOX", L"",
          WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
              LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
          0, 0, 0, 0, hwnd_, nullptr, instance_, nullptr);
      // As the main lists show them; the controller keeps them whole for
      // copying and saving. A box out of room keeps the lines before.
      const size_t count = controller_.LineCount(list);
      SendMessageW(box, WM_SETREDRAW, FALSE, 0);
      SendMessageW(box, LB_INITSTORAGE, count, count * 64);
      for (size_t row = 0; row < count; ++row) {
        const std::wstring text = LineText(controller_.LineBytes(list, row));
        const LRESULT added =
            SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (added == LB_ERR || added == LB_ERRSPACE) break;
      }
      SendMessageW(box, WM_SETREDRAW, TRUE, 0);
      add(box, list, true, kBoxHeight);
      TOOLINFOW tool = {};
      tool.cbSize = TTTOOLINFOW_V2_SIZE;
      tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      tool.hwnd = hwnd_;
      tool.uId = reinterpret_cast<UINT_PTR>(box);
      tool.lpszText = LPSTR_TEXTCALLBACKW;
      SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
      SetWindowSubclass(box, BoxProc, 0, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  content_height_ = top;
  Layout();
}

HWND MoreChecksWindow::BoxOf(int list) const {
  for (const Row& row : rows_) {
    if (row.box && row.list == list) return row.control;
  }
  return nullptr;
}

HWND MoreChecksWindow::CaptionOf(int list) const {
  for (const Row& row : rows_) {
    if (!row.box && row.list == list) return row.control;
  }
  return nullptr;
}

std::vector<HWND> MoreChecksWindow::Headings() const {
  std::vector<HWND> headings;
  for (const Row& row : rows_) {
    if (!row.box && row.list == 0) headings.push_back(row.control);
  }
  return headings;
}

int MoreChecksWindow::ListOf(HWND box) const {
  for (const Row& row : rows_) {
    if (row.box && row.control == box) return row.list;
  }
  return 0;
}

size_t MoreChecksWindow::Selected(HWND box) const {
  const LRESULT selected = SendMessageW(box, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? size_t(-1) : size_t(selected);
}

void MoreChecksWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  const int width = std::max(int(client.right) - 2 * kMargin, 100);
  const int most = std::max(0, content_height_ - int(client.bottom));
  scroll_ = std::clamp(scroll_, 0, most);
  SCROLLINFO info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS};
  info.nMin = 0;
  info.nMax = content_height_ - 1;
  info.nPage = UINT(std::max<LONG>(client.bottom, 0));
  info.nPos = scroll_;
  SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
  for (const Row& row : rows_) {
    MoveWindow(row.control, kMargin, row.top - scroll_, width, row.height, TRUE);
  }
}

void MoreChecksWindow::Scroll(int code) {
  RECT client;
  GetClientRect(hwnd_, &client);
  SCROLLINFO info = {sizeof info, SIF_TRACKPOS};
  GetScrollInfo(hwnd_, SB_VERT, &info);
  switch (code) {
    case SB_LINEUP: scroll_ -= kScrollLine; break;
    case SB_LINEDOWN: scroll_ += kScrollLine; break;
    case SB_PAGEUP: scroll_ -= client.bottom; break;
    case SB_PAGEDOWN: scroll_ += client.bottom; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: scroll_ = info.nTrackPos; break;
    case SB_TOP: scroll_ = 0; break;
    case SB_BOTTOM: scroll_ = content_height_; break;
    default: return;
  }
  Layout();
}

void MoreChecksWindow::RunCommand(Command command, HWND box) {
  const int list = ListOf(box);
  if (list == 0) return;
  const size_t row = Selected(box);
  switch (command) {
    case Command::kOpenAtLine: controller_.OpenAtLine(list, row); break;
    case Command::kOpenClientRecord: controller_.OpenAtLine(list, row, true); break;
    case Command::kCopyLine: controller_.CopyLine(list, row); break;
    case Command::kCopyAllLines: controller_.CopyAllLines(list); break;
    case Command::kSaveLinesAs: controller_.SaveLines(list); break;
    default: break;
  }
}

void MoreChecksWindow::ShowMenu(HWND box, LPARAM where) {
  const int list = ListOf(box);
  POINT point = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    point = {8, 8};
    ClientToScreen(box, &point);
  } else {
    // A right click selects the line under it first.
    POINT in_box = point;
    ScreenToClient(box, &in_box);
    const LRESULT at =
        SendMessageW(box, LB_ITEMFROMPOINT, 0, MAKELPARAM(in_box.x, in_box.y));
    if (HIWORD(at) == 0) SendMessageW(box, LB_SETCURSEL, LOWORD(at), 0);
  }
  SetFocus(box);
  const size_t row = Selected(box);
  HMENU menu = CreatePopupMenu();
  for (size_t i = 0; i < std::size(kLineCommands); ++i) {
    const CommandSpec& spec = CommandOf(kLineCommands[i]);
    bool enabled = true;
    switch (spec.command) {
      case Command::kOpenAtLine: enabled = controller_.CanOpen(list, row); break;
      case Command::kOpenClientRecord:
        enabled = controller_.CanOpen(list, row, true);
        break;
      case Command::kCopyLine: enabled = row < controller_.LineCount(list); break;
      default: enabled = controller_.LineCount(list) > 0; break;
    }
    if (spec.separator_before && i > 0) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    std::wstring text = Widen(spec.name);
    if (!spec.keys.empty()) text += L"\t" + Widen(spec.keys);
    AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), UINT(i + 1),
                text.c_str());
  }
  const UINT id = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, hwnd_, nullptr));
  DestroyMenu(menu);
  if (id >= 1 && id <= std::size(kLineCommands)) RunCommand(kLineCommands[id - 1], box);
}

std::wstring MoreChecksWindow::LineToolTip(HWND box, int index) const {
  const LRESULT count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) return {};
  return Widen(controller_.LineToolTip(ListOf(box), size_t(index)));
}

LRESULT CALLBACK MoreChecksWindow::BoxProc(HWND box, UINT message,
                                           WPARAM wparam, LPARAM lparam,
                                           UINT_PTR, DWORD_PTR data) {
  auto* window = reinterpret_cast<MoreChecksWindow*>(data);
  switch (message) {
    case WM_MOUSEMOVE: {
      // The tool tip follows the line under the pointer.
      const LRESULT hit = SendMessageW(box, LB_ITEMFROMPOINT, 0, lparam);
      const int index = HIWORD(hit) == 0 ? LOWORD(hit) : -1;
      if (box != window->tip_box_ || index != window->tip_index_) {
        window->tip_box_ = box;
        window->tip_index_ = index;
        SendMessageW(window->tooltip_, TTM_UPDATE, 0, 0);
      }
      break;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTALLKEYS | DefSubclassProc(box, message, wparam, lparam);
    case WM_KEYDOWN:
      if (wparam == VK_RETURN) {
        window->RunCommand(Command::kOpenAtLine, box);
        return 0;
      }
      if (wparam == 'C' && GetKeyState(VK_CONTROL) < 0) {
        window->RunCommand(GetKeyState(VK_SHIFT) < 0 ? Command::kCopyAllLines
                                                     : Command::kCopyLine,
                           box);
        return 0;
      }
      if (wparam == VK_ESCAPE) {
        ShowWindow(window->hwnd_, SW_HIDE);
        return 0;
      }
      if (wparam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        window->ShowMenu(box, -1);
        return 0;
      }
      break;
    case WM_CHAR:
      // The keys above make no character (no beep, no search by letter).
      if (wparam == L'\r' || wparam == 0x1B || wparam == 3) return 0;
      break;
    default:
      break;
  }
  return DefSubclassProc(box, message, wparam, lparam);
}

LRESULT CALLBACK MoreChecksWindow::Proc(HWND hwnd, UINT message, WPARAM wparam,
                                        LPARAM lparam) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(
                          reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  auto* window =
      reinterpret_cast<MoreChecksWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (window == nullptr || window->hwnd_ == nullptr) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return window->Handle(message, wparam, lparam);
}

LRESULT MoreChecksWindow::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_SIZE:
      Layout();
      return 0;
    case WM_VSCROLL:
      Scroll(LOWORD(wparam));
      return 0;
    case WM_MOUSEWHEEL: {
      const int notches = GET_WHEEL_DELTA_WPARAM(wparam) / WHEEL_DELTA;
      for (int i = 0; i < std::abs(notches) * 3; ++i) {
        Scroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN);
      }
      return 0;
    }
    case WM_COMMAND:
      if (HIWORD(wparam) == LBN_DBLCLK) {
        RunCommand(Command::kOpenAtLine, reinterpret_cast<HWND>(lparam));
        return 0;
      }
      break;
    case WM_CONTEXTMENU: {
      const auto box = reinterpret_cast<HWND>(wparam);
      if (ListOf(box) != 0) ShowMenu(box, lparam);
      return 0;
    }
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
    case WM_CLOSE:
      ShowWindow(hwnd_, SW_HIDE);  // kept for the next time
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace velkaro
