#include "ui/win32/result_list.h"

#include <commctrl.h>
#include <windowsx.h>


#include "checks/windows_text.h"

namespace velkaro {
namespace {

constexpr UINT_PTR kSubclassId = 0x0D18;
constexpr size_t kNoRow = size_t(-1);

// The virtual key of a key of the key table (KeyTable).
WPARAM VirtualKey(std::string_view key) {
  if (key == "Return" || key == "Enter") return VK_RETURN;
  if (key == "Esc") return VK_ESCAPE;
  if (key.size() >= 2 && key[0] == 'F') return VK_F1 + WPARAM(std::stoi(std::string(key.substr(1))) - 1);
  return key.size() == 1 ? WPARAM(std::toupper(static_cast<unsigned char>(key[0]))) : 0;
}

}  // namespace

std::optional<Command> CommandForKey(KeyScope scope, WPARAM key, bool ctrl, bool shift) {
  static const std::vector<KeyBinding> table = KeyTable();
  for (const KeyBinding& binding : table) {
    if (binding.scope == scope && VirtualKey(binding.key) == key && binding.ctrl == ctrl &&
        binding.shift == shift) {
      return binding.command;
    }
  }
  return std::nullopt;
}

std::wstring MenuText(const CommandSpec& spec, const Catalog& texts) {
  std::wstring text = Widen(texts.Tr(spec.menu_text));
  if (!spec.keys.empty()) text += L"\t" + Widen(spec.keys);
  return text;
}

std::optional<Command> TrackCommandMenu(HWND owner, unsigned place, POINT point,
                                        const std::function<bool(Command)>& enabled,
                                        const std::function<bool(Command)>& checked,
                                        const std::function<bool(Command)>& offers,
                                        const Catalog& texts) {
  HMENU menu = CreatePopupMenu();
  bool first = true;
  for (size_t i = 0; i < kCommands.size(); ++i) {
    const CommandSpec& spec = kCommands[i];
    if ((spec.menus & place) == 0 || (offers && !offers(spec.command))) continue;
    if (spec.separator_before && !first) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    first = false;
    UINT flags = MF_STRING | (enabled(spec.command) ? MF_ENABLED : MF_GRAYED);
    if (spec.checkable && checked(spec.command)) flags |= MF_CHECKED;
    AppendMenuW(menu, flags, UINT(i + 1), MenuText(spec, texts).c_str());
  }
  const UINT id = static_cast<UINT>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, owner, nullptr));
  DestroyMenu(menu);
  if (id < 1 || id > kCommands.size()) return std::nullopt;
  return kCommands[id - 1].command;
}

ResultListBox::ResultListBox(HWND parent, HINSTANCE instance, int id, int list,
                       unsigned menu_place, const ListActions& actions)
    : list_(list), menu_place_(menu_place), actions_(actions) {
  box_ = CreateWindowExW(
      WS_EX_CLIENTEDGE, L"LISTBOX", L"",
      WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
          LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | OwnerDataList::kStyle,
      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance,
      nullptr);
  lines_ = std::make_unique<OwnerDataList>(
      box_, [this](size_t row) { return actions_.line(list_, row); });
  if (actions_.utf8) lines_->ShowUtf8();
  // Several lines: the whole line, its records, its warnings.
  tool_tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                              WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              GetAncestor(parent, GA_ROOT), nullptr, instance, nullptr);
  SendMessageW(tool_tip_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
  TOOLINFOW tool = {};
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = box_;  // which is asked for the text
  tool.uId = reinterpret_cast<UINT_PTR>(box_);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tool_tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SetWindowSubclass(box_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ResultListBox::~ResultListBox() {
  if (IsWindow(box_)) {
    RemoveWindowSubclass(box_, Proc, kSubclassId);
    lines_.reset();
    DestroyWindow(box_);
  }
  if (IsWindow(tool_tip_)) DestroyWindow(tool_tip_);
}

void ResultListBox::SetFont(HFONT font, const WindowScale& scale) {
  SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // After the font, which sets a height of its own.
  SendMessageW(box_, LB_SETITEMHEIGHT, 0, scale(kListLineHeight));
  SendMessageW(tool_tip_, TTM_SETMAXTIPWIDTH, 0, scale(800));
  lines_->FitWidth();
}

size_t ResultListBox::Selected() const {
  const LRESULT selected = SendMessageW(box_, LB_GETCURSEL, 0, 0);
  return selected == LB_ERR ? kNoRow : size_t(selected);
}

std::wstring ResultListBox::ToolTip(size_t row) const {
  if (row >= lines_->count()) return {};
  return actions_.tool_tip(list_, row);
}

bool ResultListBox::DrawItem(LPARAM draw_item) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(draw_item);
  const OwnerDataList* list = OwnerDataList::Of(item->hwndItem);
  if (list == nullptr) return false;
  list->Draw(*item);
  return true;
}

void ResultListBox::ShowMenu(LPARAM where) {
  POINT point = {GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    // From the keyboard: at the selected line, or the box's corner.
    RECT line = {};
    const size_t row = Selected();
    if (row == kNoRow ||
        SendMessageW(box_, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&line)) == LB_ERR) {
      line = {};
    }
    point = {line.left + 4, line.bottom};
    ClientToScreen(box_, &point);
  } else {
    // A right click selects the line under the pointer.
    POINT in_box = point;
    ScreenToClient(box_, &in_box);
    const LRESULT hit =
        SendMessageW(box_, LB_ITEMFROMPOINT, 0, MAKELPARAM(in_box.x, in_box.y));
    if (HIWORD(hit) == 0) SendMessageW(box_, LB_SETCURSEL, LOWORD(hit), 0);
  }
  SetFocus(box_);
  const size_t row = Selected();
  const std::optional<Command> chosen = TrackCommandMenu(
      GetAncestor(box_, GA_ROOT), menu_place_, point,
      [&](Command command) { return actions_.can_run(command, list_, row); },
      actions_.checked, actions_.offers,
      actions_.texts ? actions_.texts() : Catalog());
  if (chosen) actions_.run(*chosen, list_, row);
}

LRESULT CALLBACK ResultListBox::Proc(HWND box, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR, DWORD_PTR data) {
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(box, Proc, kSubclassId);
    return DefSubclassProc(box, message, wparam, lparam);
  }
  return reinterpret_cast<ResultListBox*>(data)->Handle(message, wparam, lparam);
}

LRESULT ResultListBox::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  switch (message) {
    case WM_GETDLGCODE: {
      // The list's keys reach it rather than the dialog keys' handling.
      const auto* msg = reinterpret_cast<const MSG*>(lparam);
      const LRESULT code = DefSubclassProc(box_, message, wparam, lparam);
      if (msg != nullptr && msg->message == WM_KEYDOWN &&
          (CommandForKey(KeyScope::kList, msg->wParam, ctrl, shift) ||
           (msg->wParam == VK_ESCAPE && actions_.escape))) {
        return code | DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (CommandForKey(KeyScope::kWindow, wparam, ctrl, shift) == Command::kContextMenu) {
        ShowMenu(-1);
        return 0;
      }
      if (message == WM_KEYDOWN) {
        // A command that cannot run now leaves its key to the list.
        const std::optional<Command> command =
            CommandForKey(KeyScope::kList, wparam, ctrl, shift);
        if (command && actions_.can_run(*command, list_, Selected())) {
          actions_.run(*command, list_, Selected());
          return 0;
        }
        if (wparam == VK_ESCAPE && actions_.escape) {
          actions_.escape();
          return 0;
        }
      }
      break;
    case WM_CHAR:
      // The keys above make no character (no beep, no search by letter).
      if (wparam == L'\r' || wparam == 0x1B || (ctrl && wparam < 0x20)) return 0;
      break;
    case WM_SETFOCUS: {
      // Tabbed into, the list selects its first line, so that its keys
      // work at once.
      const LRESULT result = DefSubclassProc(box_, message, wparam, lparam);
      if (Selected() == kNoRow && lines_->count() > 0) {
        SendMessageW(box_, LB_SETCURSEL, 0, 0);
      }
      return result;
    }
    case WM_LBUTTONDBLCLK: {
      const LRESULT result = DefSubclassProc(box_, message, wparam, lparam);
      if (Selected() != kNoRow) actions_.run(Command::kOpenAtLine, list_, Selected());
      return result;
    }
    case WM_CONTEXTMENU:
      ShowMenu(lparam);
      return 0;
    case WM_MOUSEMOVE: {
      // The tool tip follows the line under the pointer.
      const LRESULT hit = SendMessageW(box_, LB_ITEMFROMPOINT, 0, lparam);
      const int row = HIWORD(hit) == 0 ? LOWORD(hit) : -1;
      if (row != tip_row_) {
        tip_row_ = row;
        SendMessageW(tool_tip_, TTM_UPDATE, 0, 0);
      }
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->hwndFrom == tool_tip_ && header->code == TTN_GETDISPINFOW) {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(box_, &point);
        const LRESULT hit =
            SendMessageW(box_, LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        tip_text_ = HIWORD(hit) == 0 ? ToolTip(LOWORD(hit)) : L"";
        reinterpret_cast<NMTTDISPINFOW*>(lparam)->lpszText = tip_text_.data();
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefSubclassProc(box_, message, wparam, lparam);
}

}  // namespace velkaro
