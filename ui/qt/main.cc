// Velkaro: compares the item and NPC ids and system names of a game's
// script data ("Script") with its client data ("client"), both read from the
// folder named on the command line (`velkaro [FOLDER]`), by default the one
// the program is started in.
#include <QApplication>
#include <QIcon>

#include "ui/qt/application_title.h"
#include "ui/qt/main_window.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/icons/velkaro.png")));
  // The title captions the error box. The window's caption is its own, and
  // nothing is added to it because no display name is set.
  QApplication::setApplicationName(
      velkaro::ApplicationTitle(QApplication::applicationFilePath()));
  velkaro::TForm1 Form1;
  // QApplication has taken out Qt's own options.
  Form1.SetDataFolder(
      velkaro::DataFolderFromArguments(QApplication::arguments()));
  Form1.show();
  return application.exec();
}
