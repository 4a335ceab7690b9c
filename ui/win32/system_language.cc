#include "ui/win32/system_language.h"

#include <windows.h>

namespace velkaro {

std::vector<std::string> SystemUiLanguages() {
  const LANGID language = GetUserDefaultUILanguage();
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
  if (LCIDToLocaleName(MAKELCID(language, SORT_DEFAULT), name,
                       LOCALE_NAME_MAX_LENGTH, 0) > 0) {
    // A tag is ASCII.
    std::string tag;
    for (const wchar_t* c = name; *c != 0; ++c) tag += char(*c & 0x7F);
    return {tag};
  }
  // No name for it (an old system): its primary language alone.
  if (PRIMARYLANGID(language) == LANG_RUSSIAN) return {"ru"};
  if (PRIMARYLANGID(language) == LANG_ENGLISH) return {"en"};
  return {};
}

}  // namespace velkaro
