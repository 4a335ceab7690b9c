/*
 * Windows dialogs for the window: the common save-file and folder dialogs, and a text dialog built
 * from plain windows, either to edit one line or to show a read-only text. SaveDialog and
 * FolderDialog wrap the system calls and give the chosen path or nothing. TextDialog registers its
 * window class and measures its text and note on a screen DC. It lays out child controls in 96-dpi
 * units scaled by the owner's DPI, disables the owner, and runs its own message loop until OK,
 * Cancel or close sets a flag in a State on its stack. LineDialog, EditorCommandDialog and
 * ShowTextInColumns are forms of it.
 */
#include "ui/win32/dialogs.h"

#include "checks/windows_text.h"

#include <algorithm>

#include "ui/window_arithmetic.h"
#include "ui/win32/dpi.h"
#include "ui/win32/window_class.h"

#include <shlobj.h>
#include <commdlg.h>

#include <cwchar>

namespace velkaro {

std::optional<std::wstring> SaveDialog(HWND owner, const std::wstring& proposed,
                                       const Catalog& texts) {
  // Either separator ends the folder: C:\out\log.txt gives C:\out here and log.txt below.
  const size_t slash = proposed.find_last_of(L"\\/");
  const std::wstring folder = slash == std::wstring::npos ? L"" : proposed.substr(0, slash);
  wchar_t path[MAX_PATH] = {};
  // The buffer the dialog writes into starts with the proposed name, cut to MAX_PATH - 1 so that
  // its final zero stays.
  wcsncpy(path, std::wstring(WindowsFileName(proposed)).c_str(), MAX_PATH - 1);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  // Its names and patterns, each ended by a 0, the whole by another.
  std::wstring filter = Widen(texts.Tr("Text files (*.txt)")) + L'\0' + L"*.txt" + L'\0' +
                        Widen(texts.Tr("All files")) + L'\0' + L"*.*" + L'\0';
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  // Without a folder, the dialog picks its own starting place.
  if (!folder.empty()) dialog.lpstrInitialDir = folder.c_str();
  // The window adds the extension and asks about an existing file itself.
  dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  return std::wstring(path);
}

std::optional<std::wstring> FolderDialog(HWND owner, const std::wstring&,
                                         const Catalog& texts) {
  BROWSEINFOW browse = {};
  browse.hwndOwner = owner;
  const std::wstring title = Widen(texts.Tr("The folder that holds Script and client"));
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  // Null when cancelled.
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
  if (chosen == nullptr) return std::nullopt;
  wchar_t path[MAX_PATH] = {};
  const bool got = SHGetPathFromIDListW(chosen, path);
  // The item list is freed only after the path has been read from it.
  CoTaskMemFree(chosen);
  if (!got) return std::nullopt;
  return std::wstring(path);
}

namespace {

// A window of its own that the owner waits for while it is open (no check
// runs then: what opens it is the window's): `note` above `text` in an
// edit box, one line to edit with OK and Cancel, or, read only, several
// lines in `text_font` with OK alone. Laid out at 96 dpi and scaled by the
// DPI of the owner (the system's without one), as the window is; the note
// as high as its lines, broken at its words, need. The text on OK, else
// nothing.
std::optional<std::wstring> TextDialog(HINSTANCE instance, HWND owner, HFONT font,
                                       HFONT text_font, const std::wstring& title,
                                       const std::wstring& note, const std::wstring& text,
                                       bool read_only, const Catalog& texts) {
  // Lives on this function's stack; the window procedure reaches it through GWLP_USERDATA, and the
  // loop below reads done and ok.
  struct State {
    HWND edit = nullptr;
    bool done = false, ok = false;
    std::wstring text;
  } state;
  static const wchar_t kClass[] = L"VelkaroTextDialog";
  RegisterWindowClass(instance, kClass, [](HWND hwnd, UINT message, WPARAM wparam,
                                           LPARAM lparam) -> LRESULT {
    // Messages that come before SetWindowLongPtrW, such as WM_CREATE, find no State and go to
    // DefWindowProcW.
    auto* s = reinterpret_cast<State*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (s != nullptr && message == WM_COMMAND &&
        (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
      s->ok = LOWORD(wparam) == IDOK;
      if (s->ok) {
        // One more than the length, for the terminator; the resize then cuts the string to what
        // was copied.
        std::wstring text(size_t(GetWindowTextLengthW(s->edit)) + 1, L'\0');
        text.resize(size_t(GetWindowTextW(s->edit, text.data(), int(text.size()))));
        s->text = text;
      }
      // Ends the loop below; after Cancel, ok is false and nothing is returned.
      s->done = true;
      return 0;
    }
    // The caption's close button acts as Cancel: ok stays false.
    if (s != nullptr && message == WM_CLOSE) {
      s->done = true;
      return 0;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
  });
  // Each scale(n) below turns a 96-dpi length into one at the owner's DPI.
  const WindowScale scale{DpiOf(owner)};
  // Read only: as large as the text in its font.
  HDC dc = GetDC(nullptr);
  // The text font is selected first, so that the metrics that size the edit box are its own.
  HGDIOBJ old = SelectObject(dc, text_font);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  const auto [edit_width, edit_height] =
      TextBoxSize(text, read_only, int(metrics.tmAveCharWidth), int(metrics.tmHeight),
                  scale(490), scale(8));
  // The note is measured in the dialog font, at the edit box's width.
  SelectObject(dc, font);
  RECT note_rect = {0, 0, edit_width, 0};
  if (!note.empty()) {
    // DT_CALCRECT only measures: bottom becomes the wrapped note's height, and nothing is drawn.
    DrawTextW(dc, note.c_str(), int(note.size()), &note_rect,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // A gap below the note; the static control later gets note_height minus this gap.
    note_rect.bottom += scale(10);
  }
  // The DC's own font goes back before the DC is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const int margin = scale(10), note_height = note_rect.bottom;
  const int button_width = scale(75), button_height = scale(25);
  // At 96 dpi, a 20-pixel note (30 with its gap) gives top = 10 + 30 = 40, and a 23-pixel edit box
  // gives buttons = 40 + 23 + 14 = 77.
  const int top = margin + note_height, buttons = top + edit_height + scale(14);
  RECT frame = {0, 0, 0, 0};
  // With no owner the frame stays at zero, so the dialog opens offset from the screen's corner.
  if (owner != nullptr) GetWindowRect(owner, &frame);
  // Turns the wanted client size into the window size for these styles at this DPI.
  const SIZE outer =
      OuterSize({edit_width + 2 * margin, buttons + button_height + margin},
                WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, scale.dpi);
  HWND dialog = CreateWindowExW(WS_EX_DLGMODALFRAME, kClass, title.c_str(),
                                WS_POPUP | WS_CAPTION | WS_SYSMENU, frame.left + scale(60),
                                frame.top + scale(80), outer.cx, outer.cy, owner, nullptr,
                                instance, nullptr);
  // Stored right after creation, before any click can reach the procedure.
  SetWindowLongPtrW(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
  struct Place {
    int x, y, width, height;
  };
  const auto child = [&](const wchar_t* kind, const std::wstring& caption, DWORD style,
                         Place place, int id, HFONT child_font) {
    // Only edit boxes get the sunken edge.
    HWND c = CreateWindowExW(std::wstring(kind) == L"EDIT" ? WS_EX_CLIENTEDGE : 0, kind,
                             caption.c_str(), WS_CHILD | WS_VISIBLE | style, place.x,
                             place.y, place.width, place.height, dialog,
                             reinterpret_cast<HMENU>(INT_PTR(id)), instance, nullptr);
    SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(child_font), FALSE);
    return c;
  };
  if (!note.empty()) {
    child(L"STATIC", note, SS_LEFT | SS_NOPREFIX,
          {margin, margin, edit_width, note_height - scale(10)}, 0, font);
  }
  // An edit box breaks lines at CR LF.
  state.edit = child(L"EDIT", WithCrLf(text),
                     WS_TABSTOP | (read_only ? ES_MULTILINE | ES_READONLY : ES_AUTOHSCROLL),
                     {margin, top, edit_width, edit_height}, 10, text_font);
  // OK, and Cancel beside it, at the right edge.
  const int right = margin + edit_width;
  // Read only, OK stands alone at the right edge; otherwise it sits one button width plus a scaled
  // 10 left of Cancel.
  child(L"BUTTON", Widen(texts.Tr("OK")), WS_TABSTOP | BS_DEFPUSHBUTTON,
        {right - button_width - (read_only ? 0 : button_width + scale(10)), buttons,
         button_width, button_height},
        IDOK, font);
  if (!read_only) {
    child(L"BUTTON", Widen(texts.Tr("Cancel")), WS_TABSTOP | BS_PUSHBUTTON,
          {right - button_width, buttons, button_width, button_height}, IDCANCEL, font);
  }
  // With the owner disabled, only this window takes input, as with a modal dialog.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(dialog, SW_SHOW);
  // Editing puts the focus in the line; reading puts it on OK, so Enter closes.
  SetFocus(read_only ? GetDlgItem(dialog, IDOK) : state.edit);
  MSG msg;
  // WM_QUIT or an error from GetMessageW also ends the loop.
  while (!state.done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    // Gives Tab between controls, Enter as the default button IDOK and Escape as IDCANCEL.
    if (IsDialogMessageW(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  // The owner is enabled before the dialog is destroyed, so that activation can return to it.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  if (owner != nullptr) SetActiveWindow(owner);
  // Cancel, close or a loop ended by WM_QUIT all give nothing.
  if (!state.ok) return std::nullopt;
  return state.text;
}

}  // namespace

std::optional<std::wstring> LineDialog(HINSTANCE instance, HWND owner, HFONT font,
                                       const std::wstring& title, const std::wstring& note,
                                       const std::wstring& current, const Catalog& texts) {
  // The same font serves the note and the line.
  return TextDialog(instance, owner, font, font, title, note, current, false, texts);
}

std::optional<std::wstring> EditorCommandDialog(HINSTANCE instance, HWND owner,
                                                HFONT font,
                                                const std::wstring& current,
                                                const Catalog& texts) {
  // The note's "\n" breaks lines both in the measurement and in the static control.
  return LineDialog(
      instance, owner, font, Widen(texts.Tr("Editor command")),
      Widen(texts.Tr(
          "The command that opens a file at a line: %f the file, %l the line.\n"
          "For example notepad++ -n%l %f, code -g %f:%l, gvim +%l %f.\n"
          "Empty: the program Windows opens the file with.")),
      current, texts);
}

void ShowTextInColumns(HINSTANCE instance, const std::wstring& title,
                       const std::wstring& text, const Catalog& texts) {
  // The system's fixed-pitch font, so that columns of spaces line up.
  HFONT fixed = CreateFontW(-MulDiv(9, DpiOf(nullptr), 72), 0, 0, 0, FW_NORMAL, FALSE,
                            FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FIXED_PITCH | FF_MODERN,
                            L"Courier New");
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  // No owner, so nothing is disabled and the dialog is placed from the screen's corner.
  TextDialog(instance, nullptr, font, fixed, title, L"", text, true, texts);
  // Deleted only after the dialog, and the edit box that used the font, are gone.
  DeleteObject(fixed);
}

}  // namespace velkaro
