// The "Language" menu of both windows: "System", then each language by its
// own name ("English", "Русский"), whichever the windows are shown in. The
// choice is kept in the settings (kSettingLanguage) and takes effect at the
// next start: the texts already on the screen, the menus, the open
// dialogs, stay in the language they were made in.
#ifndef VELKARO_UI_LANGUAGE_MENU_H_
#define VELKARO_UI_LANGUAGE_MENU_H_

#include <string>
#include <vector>

#include "ui/catalog.h"

namespace velkaro {

struct LanguageMenuItem {
  LanguageChoice choice;
  std::string text;  // UTF-8, with its access key marked by "&"
};

// The menu's own title, "&Language".
std::string LanguageMenuTitle(const Catalog& catalog);
// In menu order.
std::vector<LanguageMenuItem> LanguageMenuItems(const Catalog& catalog);

// The box after a choice, in the language chosen (`chosen`, the system's
// for "System"), so that whoever chose it reads it.
std::string LanguageChangedText(Language chosen);

}  // namespace velkaro

#endif  // VELKARO_UI_LANGUAGE_MENU_H_
