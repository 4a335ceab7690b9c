// Every text the Qt window shows in Russian is Russian: the window is
// started in Russian, each menu, dialog, box and window of its own is opened,
// and every visible text (titles, menus and their entries, labels, buttons,
// tool tips, the status line, the boxes' texts) is held against what is
// kept the same in every language: the captions, the result lines, the
// checks' own error texts, paths and file names, the options' and keys'
// names. A text a source shows without asking the catalog fails here.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "checks/errors.h"
#include "tests/testing/fixture.h"
#include "ui/catalog.h"
#include "ui/command_line.h"
#include "ui/language_menu.h"
#include "ui/qt/list_box.h"
#include "ui/qt/main_window.h"
#include "ui/qt/more_checks_window.h"
#include "ui/qt/status_strip.h"
#include "ui/qt/system_language.h"
#include "ui/window_behaviour.h"
#include "ui/window_layout.h"

using velkaro::testing::TempFolder;

namespace {

// Words that stay as they are in every language.
const QStringList kKeptWords = {
    "Velkaro", "velkaro", "Script", "client", "NPC", "id", "Ctrl", "Shift", "Enter",
    "Esc",     "F5",      "F10",    "gvim",   "code", "notepad", "UTF", "LF",
    // The further check's name and title, as its velkaro.toml gives them.
    "skills", "the", "skill", "check"};

// The texts seen, each with where it was seen.
class SeenTexts {
 public:
  void Add(const QString& where, const QString& text) {
    if (!text.isEmpty()) texts_.push_back({where, text});
  }

  void AddWidget(const QString& where, QWidget* widget) {
    if (widget->isWindow()) Add(where + " title", widget->windowTitle());
    Add(where + " tool tip", widget->toolTip());
    for (QAction* action : widget->actions()) AddAction(where, action);
    if (auto* label = qobject_cast<QLabel*>(widget)) Add(where + " label", label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      Add(where + " button", button->text());
    }
    if (auto* menu = qobject_cast<QMenu*>(widget)) Add(where + " menu", menu->title());
    if (auto* box = qobject_cast<QMessageBox*>(widget)) {
      Add(where + " box", box->text());
      Add(where + " box detail", box->informativeText());
    }
    if (auto* input = qobject_cast<QInputDialog*>(widget)) {
      Add(where + " prompt", input->labelText());
      Add(where + " ok", input->okButtonText());
      Add(where + " cancel", input->cancelButtonText());
    }
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // The result lists' lines are the checks' own; only their menus count.
      if (qobject_cast<velkaro::ListBox*>(child) != nullptr) {
        for (QAction* action : child->actions()) AddAction(where, action);
        continue;
      }
      if (child->isVisibleTo(widget) || qobject_cast<QMenu*>(child) != nullptr) {
        AddWidget(where, child);
      }
    }
  }

  void AddAction(const QString& where, QAction* action) {
    Add(where + " menu entry", action->text());
    if (action->toolTip() != action->text() &&
        action->toolTip() != QString(action->text()).remove('&')) {
      Add(where + " menu tool tip", action->toolTip());
    }
    if (QMenu* menu = action->menu()) {
      Add(where + " menu", menu->title());
      for (QAction* entry : menu->actions()) AddAction(where, entry);
    }
  }

  // The lines with a word that is neither Russian nor kept as it is, once
  // the texts kept whole are taken out.
  QStringList Escaped(const QStringList& kept_lines) const {
    QStringList escaped;
    for (const auto& [where, text] : texts_) {
      for (const QString& line : text.split('\n')) {
        QString rest = line;
        for (const QString& kept : kept_lines) {
          if (!kept.isEmpty()) rest.replace(kept, " ");
        }
        if (HasForeignWord(rest)) escaped << where + ": " + line;
      }
    }
    escaped.removeDuplicates();
    return escaped;
  }

  qsizetype size() const { return qsizetype(texts_.size()); }
  QStringList All() const {
    QStringList all;
    for (const auto& [where, text] : texts_) all << where + ": " + text;
    return all;
  }

 private:
  static bool HasForeignWord(const QString& line) {
    for (QString word : line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
      // Paths, file names, placeholders, options: as they are.
      if (word.contains(QRegularExpression("[\\\\/._%]")) || word.startsWith('-') ||
          word.startsWith('+')) {
        continue;
      }
      for (const QString& part :
           word.split(QRegularExpression("[^A-Za-z]+"), Qt::SkipEmptyParts)) {
        if (part.size() >= 2 && !kKeptWords.contains(part)) return true;
      }
    }
    return false;
  }

  struct Seen {
    QString where, text;
  };
  std::vector<Seen> texts_;
};

// Answers each modal dialog the window opens, after taking its texts.
class ModalAnswerer {
 public:
  explicit ModalAnswerer(SeenTexts& seen) : seen_(seen) {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
  }
  QString where;
  int answered = 0;

 private:
  void Poll() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    seen_.AddWidget(where, dialog);
    ++answered;
    dialog->reject();
  }

  SeenTexts& seen_;
  QTimer poll_;
};

class WindowTextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName("Velkaro");
    settings_ = std::make_unique<TempFolder>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settings_->path()));
    // As the program installs them for a Russian window.
    translators_ = velkaro::QtOwnTranslations(velkaro::Language::kRussian);
    for (const auto& translator : translators_) {
      QApplication::installTranslator(translator.get());
    }
  }

  void everyTextShownInRussianIsRussian() {
    TempFolder data, broken, plain;
    velkaro::testing::WriteSixListsFolder(data);
    velkaro::testing::WriteSkillCheck(data);
    broken.Write("Script/npcdata.txt", "");  // no client folder
    velkaro::testing::WriteSixListsFolder(plain);

    velkaro::ControllerOptions options;
    options.system_languages = {"ru-RU"};
    velkaro::TForm1 form(nullptr, std::move(options));
    velkaro::WindowController& controller = form.Controller();
    QCOMPARE(controller.Texts().language(), velkaro::Language::kRussian);
    SeenTexts seen;
    ModalAnswerer answerer(seen);

    // A save to a file that is there asks whether to replace it; the file
    // dialogs are Qt's own.
    velkaro::Desktop desktop = velkaro::SystemDesktop(controller.Texts());
    const QString existing = QString::fromStdString(data.path() + "/Script/npcdata.txt");
    desktop.chooseSaveFile = [existing](QWidget*, const QString&) { return existing; };
    form.SetDesktop(desktop);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.SetDataFolder(QString::fromStdString(data.path()));
    form.CheckAll();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 20000);
    QCoreApplication::processEvents();
    seen.AddWidget("window", &form);
    seen.Add("status line", form.StatusText());
    QStringList kept = {QString::fromUtf8(velkaro::kWindowCaption.data())};
    for (const velkaro::ControlSpec& control : velkaro::kControls) {
      kept << QString::fromLatin1(control.caption.data(), control.caption.size());
    }
    // A line's tool tip: the line itself (the check's), then the window's
    // words about it.
    for (int list = 1; list <= 6; ++list) {
      QVERIFY(controller.LineCount(list) > 0);
      QStringList tip = QString::fromStdString(controller.LineToolTip(list, 0)).split('\n');
      tip.removeFirst();
      seen.Add(QString("list %1 line tool tip").arg(list), tip.join('\n'));
    }

    // The commands that open something of the window's own.
    for (const velkaro::Command command :
         {velkaro::Command::kAbout, velkaro::Command::kSetEditorCommand,
          velkaro::Command::kSetRecordLimit, velkaro::Command::kShowWarnings,
          velkaro::Command::kMoreChecks}) {
      answerer.where = QString::fromUtf8(velkaro::CommandOf(command).menu_text.data());
      controller.Run(command);
      QCoreApplication::processEvents();
    }
    controller.Run(velkaro::Command::kSaveLinesAs, 1);
    QVERIFY(form.Warnings() != nullptr && form.MoreChecks() != nullptr);
    seen.AddWidget("warnings", form.Warnings());
    // A warning's own words are the check's; where it is, the window's.
    auto* warnings = form.Warnings()->findChild<velkaro::ListBox*>("WarningsList");
    QVERIFY(warnings != nullptr && warnings->Count() > 0);
    for (int row = 0; row < warnings->Count(); ++row) {
      const QString line = warnings->Line(row);
      seen.Add("warnings line", line.left(line.indexOf(": ")));
      // Its tool tip: the line, then what its kind means.
      QStringList tip = QString::fromStdString(
                            controller.LineToolTip(velkaro::kWarningsList, size_t(row)))
                            .split('\n');
      tip.removeFirst();
      QVERIFY(!tip.isEmpty());
      seen.Add("warnings line tool tip", tip.join('\n'));
    }
    seen.AddWidget("more checks", form.MoreChecks());
    // The box after a choice is in the language chosen.
    controller.ChooseLanguage(velkaro::LanguageChoice::kRussian);
    // The languages' own names; the further check's list captions, as
    // velkaro-check gives them.
    for (const velkaro::LanguageMenuItem& item : velkaro::LanguageMenuItems(controller.Texts())) {
      if (item.choice != velkaro::LanguageChoice::kSystem) kept << QString::fromStdString(item.text);
    }
    for (const velkaro::MoreCheckSection& section : controller.MoreCheckSections()) {
      for (const std::string& caption : section.captions) kept << QString::fromStdString(caption);
    }

    // A check that fails: its error's own text stays, the rest is Russian.
    answerer.where = "error box";
    form.SetDataFolder(QString::fromStdString(broken.path()));
    form.Button2Click();
    QTRY_VERIFY_WITH_TIMEOUT(!form.Running(), 20000);
    QTRY_VERIFY(answerer.answered >= 6);
    for (int code : {2, 3, 4, 5, 100, 101, 106}) {
      kept << QString::fromStdString(velkaro::WithFullStop(velkaro::IoErrorText(code)));
    }
    seen.Add("status line", form.StatusText());
    // "More checks…" where there are none: a box.
    answerer.where = "no more checks";
    form.SetDataFolder(QString::fromStdString(plain.path()));
    controller.Run(velkaro::Command::kMoreChecks);
    QTRY_VERIFY(answerer.answered >= 7);

    QVERIFY2(seen.size() > 60, qPrintable(QString::number(seen.size())));
    const QStringList escaped = seen.Escaped(kept);
    if (qEnvironmentVariableIsSet("VELKARO_SHOW_TEXTS")) {
      qInfo().noquote() << seen.All().join('\n');
    }
    QVERIFY2(escaped.isEmpty(), qPrintable("\n" + escaped.join('\n')));
  }

  // velkaro --help and a mistake on its command line, as the program says
  // them: in the language of the "Language" menu's choice, else the
  // system's.
  void helpAndMistakesInTheWindowsLanguage() {
    struct Case {
      const char* system;   // LANG
      const char* setting;  // window/language; empty: none
      velkaro::Language language;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "", velkaro::Language::kRussian},
        {"C", "", velkaro::Language::kEnglish},
        {"C", "ru", velkaro::Language::kRussian},
        {"ru_RU.UTF-8", "en", velkaro::Language::kEnglish},
    };
    for (const Case& c : cases) {
      const TempFolder config;
      if (*c.setting != '\0') {
        config.Write("velkaro/velkaro.conf", std::string("[window]\nlanguage=") + c.setting + "\n");
      }
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.remove(name);
      environment.insert("LANG", c.system);
      environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path()));
      environment.insert("QT_QPA_PLATFORM", "offscreen");
      const velkaro::Catalog texts(c.language);
      const auto run = [&](const QString& argument, bool error) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(VELKARO_WINDOW_BIN, {argument});
        if (!program.waitForFinished(10000)) return QString("(no end)");
        return QString::fromUtf8(error ? program.readAllStandardError()
                                       : program.readAllStandardOutput());
      };
      const QString help = run("--help", false);
      QCOMPARE(help, QString::fromStdString(
                         velkaro::ParseWindowCommandLine({"--help"}, velkaro::PathOnDisk, texts)
                             .output));
      const QString mistake = run("--nope", true);
      QVERIFY2(mistake.endsWith(QString::fromStdString(
                   velkaro::ParseWindowCommandLine({"--nope"}, velkaro::PathOnDisk, texts)
                       .output)),
               qPrintable(mistake));
    }
  }

  void cleanupTestCase() {
    for (const auto& translator : translators_) {
      QApplication::removeTranslator(translator.get());
    }
    settings_.reset();
  }

 private:
  std::unique_ptr<TempFolder> settings_;
  std::vector<std::unique_ptr<QTranslator>> translators_;
};

}  // namespace

QTEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
