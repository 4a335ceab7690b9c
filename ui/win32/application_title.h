// The application's title on Windows and the folder the program is started
// on. The title is the program file's name by the shared rule
// (ui/title_rule.h), lower-cased as Windows lower-cases: "VELKARO.EXE" gives
// "Velkaro", "ДАННЫЕ.EXE" gives "Данные".
#ifndef VELKARO_UI_WIN32_APPLICATION_TITLE_H_
#define VELKARO_UI_WIN32_APPLICATION_TITLE_H_

#include <string>
#include <string_view>

namespace velkaro {

// The title made from a program path; the folder, up to the last '\' or
// '/', is left out.
std::wstring ApplicationTitle(std::wstring_view program_path);

// The path of the running program file.
std::wstring ProgramPath();

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_APPLICATION_TITLE_H_
