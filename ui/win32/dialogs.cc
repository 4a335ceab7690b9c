#include "ui/win32/dialogs.h"

#include <shlobj.h>
#include <commdlg.h>

#include <cwchar>

namespace velkaro {

std::optional<std::wstring> SaveDialog(HWND owner, const std::wstring& proposed) {
  const size_t slash = proposed.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : proposed.substr(0, slash);
  wchar_t path[MAX_PATH] = {};
  wcsncpy(path, proposed.substr(slash == std::wstring::npos ? 0 : slash + 1).c_str(),
          MAX_PATH - 1);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = L"Text files (*.txt)\0*.txt\0All files\0*.*\0";
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
  // The window adds the extension and asks about an existing file itself.
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return std::wstring(path);
}

std::optional<std::wstring> FolderDialog(HWND owner, const std::wstring&) {
  BROWSEINFOW browse = {};
  browse.hwndOwner = owner;
  browse.lpszTitle = L"The folder that holds Script and client";
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool got = SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  if (!got) return std::nullopt;
  return std::wstring(path);
}

// "Editor command…": one line to edit, with OK and Cancel, in a window of
// its own that the owner waits for while it is open (no check runs then:
// the menu that opens it is the window's).
std::optional<std::wstring> EditorCommandDialog(HINSTANCE instance, HWND owner,
                                                HFONT font,
                                                const std::wstring& current) {
  constexpr int kEdit = 10;
  struct State {
    HWND edit = nullptr;
    bool done = false, ok = false;
    std::wstring text;
  } state;
  static const wchar_t kClass[] = L"VelkaroEditorCommand";
  WNDCLASSEXW cls = {};
  cls.cbSize = sizeof cls;
  cls.hInstance = instance;
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = kClass;
  cls.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
    auto* s = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (s != nullptr && message == WM_COMMAND &&
        (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
      s->ok = LOWORD(wparam) == IDOK;
      if (s->ok) {
        std::wstring text(size_t(GetWindowTextLengthW(s->edit)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(s->edit, text.data(), int(text.size()))));
        s->text = text;
      }
      s->done = true;
      return 0;
    }
    if (s != nullptr && message == WM_CLOSE) {
      s->done = true;
      return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  };
  RegisterClassExW(&cls);
  RECT frame;
  GetWindowRect(owner, &frame);
  HWND dialog = CreateWindowExW(
      WS_EX_DLGMODALFRAME, kClass, L"Editor command",
      WS_POPUP | WS_CAPTION | WS_SYSMENU, frame.left + 60, frame.top + 80, 520,
      170, owner, nullptr, instance, nullptr);
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  const auto child = [&](const wchar_t* cls_name, const wchar_t* text, DWORD style,
                         int x, int y, int w, int h, int id) {
    HWND c = CreateWindowExW(cls_name == std::wstring(L"EDIT") ? WS_EX_CLIENTEDGE : 0,
                             cls_name, text, WS_CHILD | WS_VISIBLE | style, x, y, w,
                             h, dialog, reinterpret_cast<HMENU>(INT_PTR(id)),
                             instance, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return c;
  };
  child(L"STATIC",
        L"The command that opens a file at a line: %f the file, %l the line.\n"
        L"For example notepad++ -n%l %f, code -g %f:%l, gvim +%l %f.\n"
        L"Empty: the program Windows opens the file with.",
        SS_LEFT | SS_NOPREFIX, 10, 10, 490, 48, 0);
  state.edit = child(L"EDIT", current.c_str(), WS_TABSTOP | ES_AUTOHSCROLL, 10, 64,
                     490, 22, kEdit);
  child(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 340, 100, 75, 25, IDOK);
  child(L"BUTTON", L"Cancel", WS_TABSTOP | BS_PUSHBUTTON, 425, 100, 75, 25, IDCANCEL);
  EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  SetFocus(state.edit);
  MSG msg;
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  SetActiveWindow(owner);
  if (!state.ok) return std::nullopt;
  return state.text;
}

}  // namespace velkaro
