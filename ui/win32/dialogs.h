// The standard dialogs the Windows window asks with, and the small one of
// its own for the editor command. Each returns what was chosen, or nothing
// when cancelled.
#ifndef VELKARO_UI_WIN32_DIALOGS_H_
#define VELKARO_UI_WIN32_DIALOGS_H_

#include <windows.h>

#include <optional>
#include <string>

#include "ui/catalog.h"

namespace velkaro {

// A file to save to, proposing `proposed` (a path); asks nothing about an
// existing file and adds no extension.
std::optional<std::wstring> SaveDialog(HWND owner, const std::wstring& proposed,
                                       const Catalog& texts = Catalog());
// A folder.
std::optional<std::wstring> FolderDialog(HWND owner, const std::wstring& start,
                                         const Catalog& texts = Catalog());
// The editor command, starting from `current`, with the examples that work.
std::optional<std::wstring> EditorCommandDialog(HINSTANCE instance, HWND owner,
                                                HFONT font,
                                                const std::wstring& current,
                                                const Catalog& texts = Catalog());
// One line to edit, starting from `current`, below `note`, with OK and
// Cancel. Both dialogs are scaled by the owner's DPI, as the window is.
std::optional<std::wstring> LineDialog(HINSTANCE instance, HWND owner, HFONT font,
                                       const std::wstring& title, const std::wstring& note,
                                       const std::wstring& current,
                                       const Catalog& texts = Catalog());
// Shows `text` (the answer to --help) in a fixed-pitch font, so that its
// columns line up, until OK.
void ShowTextInColumns(HINSTANCE instance, const std::wstring& title,
                       const std::wstring& text, const Catalog& texts = Catalog());

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_DIALOGS_H_
