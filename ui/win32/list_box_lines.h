// The text of a result list's lines on Windows: each line shows as
// Windows-1251 text through the wide-character API whatever the system's
// code page, up to its first byte 0, with every other control byte shown as
// its visible mark (ShownLine, ui/window_behaviour.h), so no byte of the
// data breaks a line. The result lists themselves are owner-data list boxes
// (ui/win32/result_list.h).
#ifndef VELKARO_UI_WIN32_LIST_BOX_LINES_H_
#define VELKARO_UI_WIN32_LIST_BOX_LINES_H_

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/catalog.h"

namespace velkaro {

// The text a box shows for a line's bytes: up to the first byte 0, each
// byte decoded as Windows-1251, control bytes as their marks, a line of
// more than kListLineMost characters cut there (ListBoxLine), its length
// said in the language of `texts`.
std::wstring LineText(std::string_view bytes, const Catalog& texts = Catalog());

// The lines a box holds, in order.
std::vector<std::wstring> BoxLines(HWND box);

// One line of a box, or empty when there is none at `index`.
std::wstring BoxLine(HWND box, int index);

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_LIST_BOX_LINES_H_
