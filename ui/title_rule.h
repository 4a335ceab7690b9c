// The application's title, made once at start from the program file's name:
// the name cut at its first ".", every character after the first in lower
// case ("VELKARO.EXE" gives "Velkaro"). It captions the error box and the
// task bar button; the main window keeps its own caption. Each front end
// takes the folder off with its own path rules and brings its own lower
// casing, so letters beyond ASCII fold as the window system folds them.
#ifndef VELKARO_UI_TITLE_RULE_H_
#define VELKARO_UI_TITLE_RULE_H_

#include <string>
#include <string_view>

namespace velkaro {

template <typename ToLower>
std::u16string TitleFromFileName(std::u16string_view file_name,
                                 ToLower to_lower) {
  std::u16string title(file_name.substr(0, file_name.find(u'.')));
  for (size_t i = 1; i < title.size(); ++i) title[i] = to_lower(title[i]);
  return title;
}

}  // namespace velkaro

#endif  // VELKARO_UI_TITLE_RULE_H_
