// The application's title, made once at start from the program file's name.
// It captions the error box; the main window keeps its own caption.
#ifndef VELKARO_UI_QT_APPLICATION_TITLE_H_
#define VELKARO_UI_QT_APPLICATION_TITLE_H_

#include <QString>

namespace velkaro {

// The file name without its folder, cut at its first ".", every character
// after the first in lower case: "/opt/VELKARO" gives "Velkaro",
// "Data.Checker" gives "Data".
QString ApplicationTitle(const QString& programPath);

}  // namespace velkaro

#endif  // VELKARO_UI_QT_APPLICATION_TITLE_H_
