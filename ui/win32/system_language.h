// The language the Windows user interface is shown in, for the catalog
// (ui/catalog.h): GetUserDefaultUILanguage as a BCP 47 tag.
#ifndef VELKARO_UI_WIN32_SYSTEM_LANGUAGE_H_
#define VELKARO_UI_WIN32_SYSTEM_LANGUAGE_H_

#include <string>
#include <vector>

namespace velkaro {

// {"ru-RU"}; empty when Windows names none.
std::vector<std::string> SystemUiLanguages();

}  // namespace velkaro

#endif  // VELKARO_UI_WIN32_SYSTEM_LANGUAGE_H_
