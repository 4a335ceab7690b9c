// Velkaro: compares the item and NPC ids and system names of a game's
// script data ("Script") with its client data ("client"), both read from the
// folder named on the command line (`velkaro [FOLDER]`), by default the one
// the program is started in.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <cstdio>

#include "ui/qt/application_title.h"
#include "ui/qt/main_window.h"
#include "ui/window_behaviour.h"

namespace {

int Print(const velkaro::StartOptions& options) {
  const QByteArray text = options.output.toLocal8Bit();
  std::fputs(text.constData(), options.exitCode == 0 ? stdout : stderr);
  return options.exitCode;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Help and version need no display: they are answered before Qt opens
  // one. Other arguments wait until Qt has taken out its own options.
  QStringList raw;
  for (int i = 0; i < argc; ++i) raw << QString::fromLocal8Bit(argv[i]);
  if (const velkaro::StartOptions early = velkaro::ParseCommandLine(raw);
      early.exit && early.exitCode == 0) {
    return Print(early);
  }
  QApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/icons/velkaro.png")));
  // The title captions the error box. The window's caption is its own, and
  // nothing is added to it because no display name is set.
  QApplication::setApplicationName(
      velkaro::ApplicationTitle(QApplication::applicationFilePath()));
  // QApplication has taken out Qt's own options.
  const velkaro::StartOptions options =
      velkaro::ParseCommandLine(QApplication::arguments());
  if (options.exit) return Print(options);
  velkaro::TForm1 Form1;
  if (options.maxRecords) Form1.SetMaxRecords(*options.maxRecords);
  if (QFileInfo(options.folder).isDir()) {
    Form1.SetDataFolder(options.folder);
  } else {
    // The window opens on no folder, with "Open data folder…" at hand.
    Form1.SetDataFolder(QString());
    Form1.show();
    QMessageBox::critical(
        &Form1, QApplication::applicationName(),
        QString::fromStdString(velkaro::NoSuchFolderText(
            QDir::toNativeSeparators(options.folder).toStdString())));
  }
  Form1.show();
  return application.exec();
}
