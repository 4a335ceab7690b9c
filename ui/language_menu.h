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

// Whether the context menu of list `list` (0: the window's background, 1
// to 6 its lists) ends with this menu: the main window's menus do, those
// of "More checks…" (a further check's lists) and the warnings list
// (kWarningsList) do not.
bool HasLanguageMenu(int list);

// The box after a choice, in the language chosen (`chosen`, the system's
// for "System"), so that whoever chose it reads it.
std::string LanguageChangedText(Language chosen);

}  // namespace velkaro

#endif  // VELKARO_UI_LANGUAGE_MENU_H_
