// The languages the desktop's interface is shown in, for the catalog
// (ui/catalog.h): QLocale::system().uiLanguages() (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG on Linux), as BCP 47 tags in order of preference.
#ifndef VELKARO_UI_QT_SYSTEM_LANGUAGE_H_
#define VELKARO_UI_QT_SYSTEM_LANGUAGE_H_

#include <string>
#include <vector>

namespace velkaro {

std::vector<std::string> SystemUiLanguages();

}  // namespace velkaro

#endif  // VELKARO_UI_QT_SYSTEM_LANGUAGE_H_
