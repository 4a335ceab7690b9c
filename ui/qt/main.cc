// Velkaro: compares the item and NPC ids and system names of a game's
// script data ("Script") with its client data ("client"), both read from the
// folder named on the command line (`velkaro [FOLDER]`, ui/command_line.h).
#include <QApplication>
#include <QIcon>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "ui/command_line.h"
#include "ui/qt/application_title.h"
#include "ui/qt/main_window.h"
#include "ui/qt/system_language.h"

namespace {

// Help, version and the errors of the arguments; a write that fails (a full
// disk, a closed pipe) is an error too.
int Print(const velkaro::WindowStartOptions& options, const velkaro::Catalog& texts) {
  FILE* out = options.exit_code == 0 ? stdout : stderr;
  const QByteArray text = QString::fromStdString(options.output).toLocal8Bit();
  if (std::fputs(text.constData(), out) < 0 || std::fflush(out) != 0) {
    const std::string cause = std::strerror(errno);
    const std::string failure =
        options.exit_code == 0 ? texts.Tr("cannot write the output: %1", {cause})
                               : texts.Tr("cannot write the error: %1", {cause});
    std::fprintf(stderr, "velkaro: %s\n", failure.c_str());
    return options.exit_code == 0 ? 1 : options.exit_code;
  }
  return options.exit_code;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Help and version need no display: they are answered before Qt opens
  // one, in the window's language. Other arguments wait until Qt has taken
  // out its own options.
  velkaro::QtSettingsStore settings;
  const velkaro::Catalog texts(
      velkaro::StartLanguage(settings, velkaro::SystemUiLanguages()));
  if (const velkaro::WindowStartOptions early = velkaro::ParseWindowCommandLine(
          {argv + 1, argv + argc}, velkaro::PathOnDisk, texts);
      early.exit && early.exit_code == 0) {
    return Print(early, texts);
  }
  QApplication application(argc, argv);
  application.setWindowIcon(QIcon(QStringLiteral(":/icons/velkaro.png")));
  // The title captions the error box. The window's caption is its own, and
  // nothing is added to it because no display name is set.
  QApplication::setApplicationName(
      velkaro::ApplicationTitle(QApplication::applicationFilePath()));
  // QApplication has taken Qt's own options out of argv. The folder is
  // taken as the bytes the system gave, which need not be UTF-8 (a name
  // in Windows-1251 from an old archive tool): decoded, they would be lost.
  std::vector<std::string> arguments(argv + 1, argv + argc);
  const velkaro::WindowStartOptions options =
      velkaro::ParseWindowCommandLine(arguments, velkaro::PathOnDisk, texts);
  if (options.exit) return Print(options, texts);
  velkaro::ControllerOptions window_options;
  window_options.system_languages = velkaro::SystemUiLanguages();
  velkaro::TForm1 Form1(nullptr, std::move(window_options));
  // What Qt draws itself: its file dialog, its standard buttons.
  const std::vector<std::unique_ptr<QTranslator>> qt_texts =
      velkaro::QtOwnTranslations(Form1.Controller().Texts().language());
  for (const auto& translator : qt_texts) QApplication::installTranslator(translator.get());
  Form1.show();
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  Form1.Controller().Start(options, current.native());
  return application.exec();
}
