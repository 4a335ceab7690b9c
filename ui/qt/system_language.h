// The desktop's side of the windows' language (ui/catalog.h): the
// languages its interface is shown in, and Qt's own translations of what
// Qt draws itself (the file dialogs, the standard buttons).
#ifndef VELKARO_UI_QT_SYSTEM_LANGUAGE_H_
#define VELKARO_UI_QT_SYSTEM_LANGUAGE_H_

#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "ui/catalog.h"

namespace velkaro {

// QLocale::system().uiLanguages() (from LANGUAGE, LC_ALL, LC_MESSAGES,
// LANG on Linux), as BCP 47 tags in order of preference.
std::vector<std::string> SystemUiLanguages();

// What Qt draws itself in `language`, to be installed in the application
// in this order: Qt's own translations where the system has them (Debian's
// qt6-translations-l10n), then the standard buttons (OK, Cancel, Yes, No,
// Close) from the windows' catalog, so that they follow the window's
// language also without Qt's. None for English.
std::vector<std::unique_ptr<QTranslator>> QtOwnTranslations(Language language);

}  // namespace velkaro

#endif  // VELKARO_UI_QT_SYSTEM_LANGUAGE_H_
