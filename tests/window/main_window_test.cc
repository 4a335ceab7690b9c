/*
 * Drives the main window, TForm1, against data folders written into temporary folders and compares
 * what it shows with what the checks give when run on their own. Before each test the user-scope
 * settings are cleared, a fresh data folder is written and made the current directory, and a new
 * window is pointed at it. Tests then click buttons, trigger actions or send keys, and read the
 * six list boxes, the status strip, tool tips, the clipboard and any message boxes. A click
 * returns before its check has ended, so each one is followed by WaitForChecks. MessageBoxAnswerer
 * answers message boxes from a timer, and FakeDesktop's Seam takes the place of the dialogs and
 * the desktop, so no test waits on a person.
 */
#include "ui/qt/main_window.h"
#include "ui/qt/more_checks_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include "checks/env.h"
#include "tests/testing/finding_lists.h"
#include "tests/testing/fixture.h"
#include "tests/testing/built_in_checks.h"
#include "ui/qt/list_box.h"
#include "ui/qt/status_strip.h"
#include "ui/command_line.h"
#include "ui/window_behaviour.h"
#include "ui/window_layout.h"

using velkaro::LineList;
using velkaro::ListBox;
using velkaro::TForm1;
using velkaro::testing::TempFolder;

namespace {

// Set as the application name in initTestCase; error boxes carry it as their title, while the main
// window's own title is "Velkaro".
constexpr char kTitle[] = "Checker";


// Makes a folder the current directory for as long as it lives.
class CurrentFolder {
 public:
  // The earlier directory is saved before the change, so the destructor can always go back to it.
  explicit CurrentFolder(const std::string& path)
      : saved_(std::filesystem::current_path()) {
    // std::filesystem::current_path throws if the folder cannot be entered; the destructor then
    // never runs, so nothing is restored.
    std::filesystem::current_path(path);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// Answers each message box from within the event loop that the box runs,
// so that a click which shows one returns; keeps what the last box showed
// and the texts of all.
class MessageBoxAnswerer {
 public:
  // Polls every 10 ms instead of waiting for a signal, because QMessageBox::exec runs an event
  // loop of its own. The timer keeps firing inside that loop and finds the box as the active modal
  // widget.
  MessageBoxAnswerer() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
  }

  // Set when the first box is answered and never reset, so a test that expects another box makes a
  // new answerer.
  bool seen = false;
  QString title;
  QString text;
  QString informativeText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  qsizetype buttonCount = 0;
  // The text of every box answered, in order; the other fields keep only what the last box showed.
  QStringList texts;
  Qt::TextFormat textFormat = Qt::AutoText;
  Qt::TextFormat informativeFormat = Qt::AutoText;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    seen = true;
    texts << box->text();
    title = box->windowTitle();
    textFormat = box->textFormat();
    // The informative label is found by the object name Qt gives it inside QMessageBox; if it is
    // not found, informativeFormat keeps its earlier value.
    if (auto* label = box->findChild<QLabel*>("qt_msgbox_informativelabel")) {
      informativeFormat = label->textFormat();
    }
    text = box->text();
    informativeText = box->informativeText();
    icon = box->icon();
    buttons = box->standardButtons();
    buttonCount = box->buttons().size();
    // Clicking OK ends the box's exec, so the click that showed the box can return; every box
    // these tests meet has an OK button.
    box->button(QMessageBox::Ok)->click();
  }

  QTimer poll_;
};

// Decodes the raw Windows-1251 lines as the boxes do, so the reference lines and the boxes' lines
// can be compared.
QStringList Decoded(const LineList& list) {
  QStringList lines;
  for (const std::string& line : list.lines) lines << velkaro::DecodeLine(line);
  return lines;
}

QStringList LinesOf(const ListBox* box) {
  QStringList lines;
  for (int row = 0; row < box->Count(); ++row) lines << box->Line(row);
  return lines;
}

// Lines that no check added, as lines of an earlier run.
void AddByHand(ListBox* box, const QStringList& lines) {
  // Every line is held first, and a single AddHeld after the loop adds them together.
  for (const QString& line : lines) box->Lines()->Hold(line.toStdString());  // ASCII
  box->Lines()->AddHeld();
}

// Where the box shows the line in `row`.
QRect RowRect(const ListBox* box, int row) {
  // visualRect is in viewport coordinates, which is why mouse and help events are sent to the
  // viewport.
  return box->visualRect(box->model()->index(row, 0));
}

QString FolderName(const TempFolder& folder) {
  // cleanPath gives the form in which the window reports its folder, so DataFolder and the status
  // texts compare equal with it.
  return QDir::cleanPath(QString::fromStdString(folder.path()));
}

// The six lists the checks give on `folder` when run on their own, decoded.
std::vector<QStringList> LinesIn(const std::string& folder) {
  // Runs the two built-in checks straight on a disk environment, with no window involved, sharing
  // one CheckTables. The item check fills lists 0 to 2 and the NPC check lists 3 to 5, and this
  // result is the reference the window tests compare against.
  const std::unique_ptr<velkaro::Env> env = velkaro::NewDiskEnv(folder);
  LineList list[6];
  velkaro::CheckTables tables;
  velkaro::RunItemCheck(*env, tables, list[0], list[1], list[2]);
  velkaro::RunNpcCheck(*env, tables, list[3], list[4], list[5]);
  std::vector<QStringList> lines;
  for (const LineList& l : list) lines.push_back(Decoded(l));
  return lines;
}

QStringList Joined(const std::vector<QStringList>& lists) {
  QStringList all;
  for (const QStringList& lines : lists) all << lines;
  return all;
}

// A second data folder, its files named in other letter cases, that gives
// other lines than WriteSixListsFolder.
void WriteOtherDataFiles(const TempFolder& folder) {
  // Starts from the usual folder, then swaps Script for a lowercase script folder whose files have
  // other letter cases and other records. Both the lines and the names on disk then differ from
  // data_'s.
  velkaro::testing::WriteSixListsFolder(folder);
  folder.Remove("Script");
  folder.Write("script\\ITEMDATA.TXT",
               "item_begin\tweapon\t9\t[axe]\titem_end\n");
  folder.Write("script\\NpcData.txt",
               "npc_begin\twarrior\t2001\t[imp]\tnpc_end\n");
}

QAction* ActionOf(const QWidget* widget, const QString& text) {
  // By the text a person reads: without the access key's "&".
  for (QAction* action : widget->actions()) {
    // The first action whose text matches is returned, or nullptr when none does; tests use that
    // null to show an action is absent.
    if (QString(action->text()).remove(u'&') == text) return action;
  }
  return nullptr;
}

// Stands in for the dialogs and the desktop, and keeps what was asked.
struct FakeDesktop {
  // An empty value answers as a cancelled folder dialog; folderOffered keeps the folder the dialog
  // was opened at.
  QString folderToChoose;
  // Empty means a cancelled save dialog; saveProposed keeps the name the window offered.
  QString fileToSaveTo;
  QString folderOffered;
  QString saveProposed;
  QList<QUrl> opened;
  bool opens = true;          // whether the desktop opens a file
  bool programStarts = true;  // whether the editor starts
  QList<QStringList> started;  // program, then its arguments
  // Left empty, the editor-command dialog gives no command.
  std::optional<QString> editorCommand;
  // The answer to every question about replacing a file; askedReplace keeps the paths it was asked
  // about.
  bool replace = true;
  QStringList askedReplace;

  // The hooks capture this, so the FakeDesktop must outlive every use the window makes of them;
  // each test keeps it on its stack for the whole test. Each hook records its argument in one
  // field and answers from another.
  velkaro::Desktop Seam() {
    return {
        [this](QWidget*, const QString& start) {
          folderOffered = start;
          return folderToChoose;
        },
        [this](QWidget*, const QString& proposed) {
          saveProposed = proposed;
          return fileToSaveTo;
        },
        [this](const QUrl& url) {
          opened << url;
          return opens;
        },
        [this](const QString& program, const QStringList& arguments) {
          started << (QStringList{program} + arguments);
          return programStarts;
        },
        [this](QWidget*, const QString&) { return editorCommand; },
        [this](QWidget*, const QString& path) {
          askedReplace << path;
          return replace;
        },
        // No test types a record limit: as if each asking were cancelled.
        [](QWidget*, const QString&, int) { return std::optional<int>(); },
    };
  }
};

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  // The tool tip of a line as the window shows it.
  QString ToolTipOf(ListBox* box, int row) {
    // The tip comes from the controller, looked up by the box's velkaroList property and the row;
    // other tests compare the tip shown on hover against it.
    return QString::fromStdString(form_->Controller().LineToolTip(
        box->property("velkaroList").toInt(), size_t(row)));
  }
  // A click returns at once; the lines arrive when the check has ended.
  void WaitForChecks() {
    // Waits up to 20 s for the controller to stop running, then lets pending events run once more
    // before the boxes are read.
    QTRY_VERIFY_WITH_TIMEOUT(!form_->Running(), 20000);
    QCoreApplication::processEvents();
  }
  ListBox* Box(const QString& name) {
    return form_->findChild<ListBox*>(name);
  }
  QPushButton* Button(const QString& name) {
    return form_->findChild<QPushButton*>(name);
  }
  QScrollArea* ScrollArea() { return form_->findChild<QScrollArea*>(); }
  QStringList AllLines() {
    QStringList all;
    for (const char* name : {"ListBox1", "ListBox2", "ListBox3", "ListBox4",
                             "ListBox5", "ListBox6"}) {
      all << LinesOf(Box(name));
    }
    return all;
  }
  // The six lists the checks give when run on their own, decoded.
  std::vector<QStringList> ExpectedLines() { return LinesIn("."); }
  ListBox* BoxOf(int list) {
    return Box(QStringLiteral("ListBox%1").arg(list));
  }
  // Key clicks, focus and hover tips need a shown and active window; tests that only click buttons
  // or trigger actions skip this.
  void ShowForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  std::unique_ptr<TempFolder> settingsFolder_;
  std::unique_ptr<TempFolder> data_;
  std::unique_ptr<CurrentFolder> current_;
  // Made anew in init and dropped first in cleanup.
  std::unique_ptr<TForm1> form_;

 private slots:
  void initTestCase() {
    // Error boxes take this name as their title, as errorIsShownAndTheWindowCarriesOn checks.
    QCoreApplication::setApplicationName(kTitle);
    // The window's settings go to a folder of the test's, not the user's.
    settingsFolder_ = std::make_unique<TempFolder>();
    // Moves the native user-scope store into the temporary folder for the whole run, so no test
    // reads or writes the user's own settings.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(settingsFolder_->path()));
  }

  void cleanupTestCase() { settingsFolder_.reset(); }

  void init() {
    // Clears whatever an earlier test stored, such as the watch switch or the record limit, so
    // each test starts from the defaults.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "velkaro",
              "velkaro")
        .clear();
    data_ = std::make_unique<TempFolder>();
    velkaro::testing::WriteSixListsFolder(*data_);
    // ExpectedLines reads ".", so the data folder must be the current directory before any test
    // asks for the reference.
    current_ = std::make_unique<CurrentFolder>(data_->path());
    form_ = std::make_unique<TForm1>();
    // The window is made after the directory change and is also given the folder explicitly.
    form_->SetDataFolder(QString::fromStdString(data_->path()));
  }

  void cleanup() {
    // The window goes first, then the directory is restored, and only then is the data folder
    // removed, so the folder is never deleted while it is still the current directory.
    form_.reset();
    current_.reset();
    data_.reset();
  }

  void controlsArePlacedAndCaptioned_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");  // a label's size is its caption's
    QTest::addColumn<QString>("caption");
    // The one table the window is built from; each control is checked
    // against it as the window shows it.
    for (const velkaro::ControlSpec& spec : velkaro::kControls) {
      // Every kind other than label and button is taken to be a list box.
      const char* kind = spec.kind == velkaro::ControlKind::kLabel    ? "QLabel"
                         : spec.kind == velkaro::ControlKind::kButton ? "QPushButton"
                                                                      : "velkaro::ListBox";
      const std::string name(spec.name);
      // Each row is named after the control, and the test looks the control up by that data tag.
      QTest::newRow(name.c_str())
          << kind << QRect(spec.left, spec.top, spec.width, spec.height)
          << QString::fromLatin1(spec.caption.data(), qsizetype(spec.caption.size()));
    }
  }

  void controlsArePlacedAndCaptioned() {
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Exactly one child may carry the name.
    QList<QWidget*> found = form_->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.front();
    // className gives the registered class name, so a list box must read "velkaro::ListBox".
    QCOMPARE(control->metaObject()->className(), kind);
    if (auto* label = qobject_cast<QLabel*>(control)) {
      // A label is as large as its caption in the window's font, which
      // here is not the one the table's sizes were measured in.
      QCOMPARE(label->pos(), geometry.topLeft());
      QCOMPARE(label->size(), label->sizeHint());
      QCOMPARE(label->text(), caption);
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
      QCOMPARE(control->geometry(), geometry);
      if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), caption);
      } else {
        // A new window's lists start empty.
        QCOMPARE(static_cast<ListBox*>(control)->Count(), 0);
      }
    }
  }

  void membersAreTheNamedControlsInCreationOrder() {
    const std::vector<std::pair<QWidget*, QString>> members = {
        {form_->Label1, "Label1"},     {form_->Label2, "Label2"},
        {form_->Label3, "Label3"},     {form_->Label4, "Label4"},
        {form_->Label5, "Label5"},     {form_->Label6, "Label6"},
        {form_->Button1, "Button1"},   {form_->ListBox1, "ListBox1"},
        {form_->ListBox2, "ListBox2"}, {form_->ListBox3, "ListBox3"},
        {form_->Button2, "Button2"},   {form_->ListBox4, "ListBox4"},
        {form_->ListBox5, "ListBox5"}, {form_->ListBox6, "ListBox6"}};
    // children() lists a widget's children in the order they were made, so comparing it with
    // members checks the creation order. Each member must also be a direct child of the same
    // canvas as Button1.
    QWidget* canvas = form_->Button1->parentWidget();
    QStringList created;
    for (QObject* child : canvas->children()) {
      if (child->isWidgetType()) created << child->objectName();
    }
    QStringList expected;
    for (const auto& [member, name] : members) {
      QCOMPARE(member->objectName(), name);
      QCOMPARE(member->parentWidget(), canvas);
      expected << name;
    }
    QCOMPARE(created, expected);
  }

  void windowStartsWithItsCaptionPlaceAndSize() {
    ShowForm();
    QCOMPARE(form_->windowTitle(), QStringLiteral("Velkaro"));
    QCOMPARE(form_->windowHandle()->title(), QStringLiteral("Velkaro"));
    // It is the frame's top left, not the client area's, that must sit at 57,93.
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(57, 93));
    // At least the table's 897 by 553, and at that size neither scroll bar shows.
    QVERIFY(form_->width() >= 897);
    QVERIFY(form_->height() >= 553);
    QVERIFY(!ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!ScrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(form_->font().pointSize(), 8);
    // The window's background takes the colour of the palette's buttons.
    QCOMPARE(form_->palette().color(QPalette::Window),
             form_->palette().color(QPalette::Button));
  }

  void smallWindowScrollsAllControlsTogether_data() {
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    // An invalid QSize leaves the window at its start size. Narrower than 897 brings a horizontal
    // bar, lower than 553 a vertical one, and both for the small size.
    QTest::newRow("start size") << QSize() << false << false;
    QTest::newRow("just fits") << QSize(897, 553) << false << false;
    QTest::newRow("narrow") << QSize(700, 590) << true << false;
    QTest::newRow("low") << QSize(960, 400) << false << true;
    QTest::newRow("small") << QSize(500, 300) << true << true;
  }

  void smallWindowScrollsAllControlsTogether() {
    QFETCH(QSize, clientSize);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    ShowForm();
    QWidget* canvas = form_->Button1->parentWidget();
    // Only the canvas's direct children, compared index by index with kControls below, so the two
    // orders must agree.
    QList<QWidget*> controls =
        canvas->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (clientSize.isValid()) {
      form_->resize(clientSize);
      QTRY_COMPARE(form_->size(), clientSize);
    }
    // Where a side is larger than at the start, the lists have grown into
    // it; elsewhere every control is where the table puts it.
    QList<QRect> placed;
    for (const velkaro::ControlSpec& spec : velkaro::kControls) {
      // GrownPlace gives each control's place for the canvas's present size: the table's own place
      // where the canvas is no larger than at the start.
      const velkaro::ControlPlace p =
          velkaro::GrownPlace(spec, canvas->width(), canvas->height());
      placed << QRect(p.left, p.top, p.width, p.height);
    }
    QScrollBar* hbar = ScrollArea()->horizontalScrollBar();
    QScrollBar* vbar = ScrollArea()->verticalScrollBar();
    QTRY_COMPARE(hbar->isVisible(), horizontal);
    QTRY_COMPARE(vbar->isVisible(), vertical);

    // Scrolling both bars to their ends must move Button1 by exactly their maxima, which shows
    // that all the controls sit on one scrolled canvas.
    const QPoint before = form_->Button1->mapTo(form_.get(), QPoint());
    hbar->setValue(hbar->maximum());
    vbar->setValue(vbar->maximum());
    const QPoint shift =
        form_->Button1->mapTo(form_.get(), QPoint()) - before;
    QCOMPARE(shift, QPoint(-hbar->maximum(), -vbar->maximum()));
    QCOMPARE(controls.size(), placed.size());
    for (qsizetype i = 0; i < controls.size(); ++i) {
      // Labels are checked by position only, since their size follows their caption.
      if (qobject_cast<QLabel*>(controls[i]) != nullptr) {
        QCOMPARE(controls[i]->pos(), placed[i].topLeft());
      } else {
        QCOMPARE(controls[i]->geometry(), placed[i]);
      }
    }
  }

  void statusShowsEveryCountAtTheStartSize_data() {
    // The language reaches the controller as the system's language, and the warnings column is how
    // a warnings count reads in that language.
    QTest::addColumn<QString>("language");  // the system's
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("warnings");  // how a warnings count ends
    QTest::newRow("English") << "en-US" << false << " warning";
    QTest::newRow("English, cancelled") << "en-US" << true << " warning";
    // Russian words run longer.
    QTest::newRow("Russian") << "ru-RU" << false << QString::fromUtf8(" предупрежд");
    QTest::newRow("Russian, cancelled") << "ru-RU" << true << QString::fromUtf8(" предупрежд");
  }

  // At the start size the status line shows every part whole: each check's
  // counts, built-in and further, their warnings, after a cancel the counts
  // of the lists still shown; only the folder's path gives way, shortened in
  // its middle. No line is wider than the window.
  void statusShowsEveryCountAtTheStartSize() {
    QFETCH(QString, language);
    QFETCH(bool, cancelled);
    QFETCH(QString, warnings);
    velkaro::ControllerOptions options;
    options.system_languages = {language.toStdString()};
    form_.reset();
    // Remade, because the system languages are given only when the window is built.
    form_ = std::make_unique<TForm1>(nullptr, std::move(options));
    // Adds a further check, so the status holds a third group of counts besides Items and NPCs.
    velkaro::testing::WriteSkillCheck(*data_);
    // A data folder with a long path, and a warning to count.
    const std::string deep = data_->path() + "/" + std::string(120, 'd') + "/game";
    // A 120-character folder name makes the path too long for the strip, so the path is the one
    // part that has to give way.
    std::filesystem::create_directories(deep);
    for (const char* side : {"Script", "client"}) {
      std::filesystem::copy(data_->path() + "/" + side, deep + "/" + side,
                            std::filesystem::copy_options::recursive);
    }
    // velkaro.toml is copied too, so the further check also runs in the deep folder.
    std::filesystem::copy(data_->path() + "/velkaro.toml", deep + "/velkaro.toml");
    ShowForm();
    form_->SetDataFolder(QString::fromStdString(deep));
    form_->CheckAll(); WaitForChecks();
    // A second Check all, cancelled at once. The cancel text must appear at least twice, once for
    // each check that was stopped.
    if (cancelled) {
      form_->CheckAll();
      form_->Controller().Cancel();
      WaitForChecks();
      QVERIFY2(form_->StatusText().count(QString::fromStdString(std::string(
                   form_->Controller().Texts().Tr("cancelled, the lists are as they were")))) >= 2,
               qPrintable(form_->StatusText()));
    }
    velkaro::StatusStrip* status = form_->StatusLabel();
    QVERIFY(status->isVisible());
    QVERIFY(!ScrollArea()->verticalScrollBar()->isVisible());
    QVERIFY(status->geometry().bottom() < form_->height());
    // The strip is exactly as tall as HeightFor gives for its width, so none of its lines is cut
    // off.
    QCOMPARE(status->height(), status->HeightFor(status->width()));
    // Each line as drawn, spaces standing in for the room between pieces.
    QStringList lines;
    // Each line is rebuilt from the strip's pieces, so its width can be measured with the strip's
    // own font.
    const QFontMetrics metrics = status->fontMetrics();
    for (const std::vector<velkaro::StatusPiece>& line : status->Pieces()) {
      // Spaces are added until the text reaches the piece's x, which gives the rebuilt line about
      // the gaps the strip draws between pieces.
      QString text;
      for (const velkaro::StatusPiece& piece : line) {
        while (metrics.horizontalAdvance(text) < piece.x) text += u' ';
        text += QString::fromStdString(piece.text);
      }
      lines << text;
    }
    for (const QString& line : lines) {
      QVERIFY2(metrics.horizontalAdvance(line) <= status->width(), qPrintable(line));
    }
    const QString shown = lines.join(u'\n');
    const std::vector<velkaro::StatusPart> parts = form_->Controller().StatusParts();
    QVERIFY(parts.size() >= 4);  // the folder, Items, NPCs, skills
    for (const velkaro::StatusPart& part : parts) {
      // The folder part is the only one allowed to shorten: its first word must begin the status
      // and an ellipsis must appear, while its last four characters still show.
      if (part.kind == velkaro::StatusPart::Kind::kFolder) {
        const QString word = QString::fromStdString(part.text).section(u' ', 0, 0);
        QVERIFY2(shown.startsWith(word + u' ') && shown.contains(u'\u2026'), qPrintable(shown));
        QVERIFY(shown.section(u'\n', 0, 0).endsWith(QString::fromStdString(part.text).right(4)) ||
                shown.contains(QString::fromStdString(part.text).right(4)));
        continue;
      }
      // Every other part joins its counts with a middle dot, and each count must appear whole
      // somewhere in what is drawn.
      for (const QString& piece : QString::fromStdString(part.text).split(QStringLiteral(" \u00b7 "))) {
        QVERIFY2(shown.contains(piece), qPrintable(piece + " in\n" + shown));
      }
    }
    QVERIFY2(shown.contains(warnings), qPrintable(shown));
    // The window's status text is the controller's, unchanged.
    QCOMPARE(form_->StatusText(), QString::fromStdString(form_->Controller().StatusText()));
  }

  // The menus grey out what the controller says cannot run; a line's
  // commands follow the current line.
  void menusGreyOutWhatCannotRun() {
    QAction* copyLine = ActionOf(form_->ListBox1, "Copy line");
    QAction* copyAll = ActionOf(form_->ListBox1, "Copy all lines");
    QVERIFY(copyLine != nullptr && copyAll != nullptr);
    // Before any check the list is empty, so neither copy command is offered.
    QVERIFY(!copyLine->isEnabled());
    QVERIFY(!copyAll->isEnabled());
    QVERIFY(ActionOf(form_.get(), "Check all")->isEnabled());
    form_->CheckAll();
    // While the check runs, Check all is greyed, so a second run cannot start on top of it.
    QVERIFY(!ActionOf(form_.get(), "Check all")->isEnabled());
    WaitForChecks();
    QVERIFY(ActionOf(form_.get(), "Check all")->isEnabled());
    QVERIFY(copyAll->isEnabled());
    QVERIFY(!copyLine->isEnabled());  // no line is current
    form_->ListBox1->setCurrentIndex(form_->ListBox1->Lines()->index(0));
    QVERIFY(copyLine->isEnabled());
    // A list-1 line names no client file, so opening the client's record stays greyed.
    QVERIFY(!ActionOf(form_->ListBox1, "Open the client's record")->isEnabled());
    ActionOf(form_->ListBox1, "Clear list")->trigger();
    // Clear list also greys the line commands, since no line and no current row remain.
    QVERIFY(!copyLine->isEnabled());
    QVERIFY(!copyAll->isEnabled());
    form_->SetDataFolder(QString());
    // Without a data folder, Check all cannot run.
    QVERIFY(!ActionOf(form_.get(), "Check all")->isEnabled());
  }

  // Tab into a list selects its first line, so that Enter and Ctrl+C work
  // at once.
  void tabIntoAListSelectsItsFirstLine() {
    ShowForm();
    form_->CheckAll(); WaitForChecks();
    form_->Button1->setFocus();
    // Tab from Button1 must reach ListBox1 and select row 0, so Ctrl+C copies that line without a
    // click first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form_->ListBox1));
    QCOMPARE(form_->ListBox1->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(form_->ListBox1->currentIndex().row(), 0);
    QTest::keyClick(form_->ListBox1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), form_->ListBox1->Line(0));
  }

  // "About Velkaro" says the version; the controller makes its text.
  void aboutSaysTheVersion() {
    MessageBoxAnswerer answerer;
    ActionOf(form_.get(), "About Velkaro")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    QCOMPARE(answerer.text, QString::fromStdString(form_->Controller().AboutText()));
    // VELKARO_VERSION is a string macro joined to the literal when the code is compiled.
    QVERIFY(answerer.text.startsWith("Velkaro " VELKARO_VERSION "\n"));
    QCOMPARE(answerer.icon, QMessageBox::Information);
    QCOMPARE(answerer.title, QStringLiteral("About Velkaro"));
  }

  // Too many records: the box names no command-line option and offers to
  // check again with room for ten times as many, beside OK.
  void tooManyRecordsOffersToCheckAgain() {
    // The group files hold three records, so a limit of 2 is overrun on the first read.
    form_->SetMaxRecords(2);
    MessageBoxAnswerer answerer;
    form_->CheckAll();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    WaitForChecks();
    QVERIFY2(answerer.text.startsWith("More than 2 records in "), qPrintable(answerer.text));
    QVERIFY(!answerer.text.contains("--max-records"));
    // The offer is ten times the limit, so 2 becomes 20.
    QVERIFY2(answerer.informativeText.contains(
                 "Check again with room for 20 records in each table?"),
             qPrintable(answerer.informativeText));
    // OK and the check-again button. The answerer clicks OK, so the limit stays at 2.
    QCOMPARE(answerer.buttonCount, 2);
    QCOMPARE(form_->MaxRecords(), 2);  // OK: as it was
  }

  // A window made larger than at its start gives the six lists the room:
  // they share it, the captions and buttons move with them, nothing
  // scrolls, and the status line stays below them whole.
  void largerWindowGivesTheListsTheRoom() {
    ShowForm();
    const QSize start = form_->size();
    QCOMPARE(form_->ListBox1->geometry(), QRect(8, 64, 449, 97));
    // 300 wider and 200 higher. Lists 1 and 2, side by side, take 150 each; the full-width list 3
    // takes all 300; the four rows of lists share the 200.
    form_->resize(start + QSize(300, 200));
    QTRY_COMPARE(form_->size(), start + QSize(300, 200));
    QTRY_COMPARE(form_->ListBox1->width(), 449 + 150);
    QCOMPARE(form_->ListBox2->width(), 441 + 150);
    QCOMPARE(form_->ListBox3->width(), 889 + 300);
    QCOMPARE(form_->ListBox1->height() + form_->ListBox3->height() +
                 form_->ListBox4->height() + form_->ListBox6->height(),
             4 * 97 + 200);
    // Label2, over ListBox2, moves right by the same 150.
    QCOMPARE(form_->Label2->x(), 464 + 150);
    // Button2 stays 8 pixels below ListBox3, however tall that list has grown.
    QCOMPARE(form_->Button2->y(), form_->ListBox3->geometry().bottom() + 8);
    QVERIFY(!ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!ScrollArea()->verticalScrollBar()->isVisible());
    velkaro::StatusStrip* status = form_->StatusLabel();
    QVERIFY(status->isVisible());
    // The strip's top is compared with the bottom of ListBox6, both mapped into window
    // coordinates.
    QVERIFY(status->geometry().top() >=
            form_->ListBox6->mapTo(form_.get(), QPoint(0, form_->ListBox6->height())).y());
    // Back to the start size: the table's places again.
    form_->resize(start);
    QTRY_COMPARE(form_->ListBox1->geometry(), QRect(8, 64, 449, 97));
    QCOMPARE(form_->ListBox6->geometry(), QRect(8, 456, 889, 97));
  }

  void focusStartsOnButton1AndTabsInTableOrder() {
    ShowForm();
    // The table's tab order, round to the start again.
    QStringList order(8);
    // Each control with a tab_order goes to that index of an eight-slot list, so the table's
    // values must run from 0 to 7.
    for (const velkaro::ControlSpec& spec : velkaro::kControls) {
      if (spec.tab_order >= 0) {
        order[spec.tab_order] =
            QString::fromLatin1(spec.name.data(), qsizetype(spec.name.size()));
      }
    }
    // The first control is added again at the end, so the forward walk must come back round to
    // Button1.
    order << order.front();
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    for (qsizetype i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
    // The backward walk starts from the last real entry, since the focus is on the first once
    // more.
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                      Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  void keysOnAFocusedButtonRunItsCheck_data() {
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("filled");
    const QStringList itemBoxes = {"ListBox1", "ListBox2", "ListBox3"};
    const QStringList npcBoxes = {"ListBox4", "ListBox5", "ListBox6"};
    // clang-format off
    QTest::newRow("Return on Button1") << "Button1" << int(Qt::Key_Return) << 0 << itemBoxes;
    // A keypad Enter arrives with KeypadModifier, as a real press of it does.
    QTest::newRow("Enter on Button1") << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << itemBoxes;
    QTest::newRow("Space on Button1") << "Button1" << int(Qt::Key_Space) << 0 << itemBoxes;
    QTest::newRow("Return on Button2") << "Button2" << int(Qt::Key_Return) << 0 << npcBoxes;
    QTest::newRow("Space on Button2") << "Button2" << int(Qt::Key_Space) << 0 << npcBoxes;
    // There is no default button: Enter elsewhere runs nothing.
    QTest::newRow("Return on a list box") << "ListBox2" << int(Qt::Key_Return) << 0 << QStringList();
    // clang-format on
  }

  void keysOnAFocusedButtonRunItsCheck() {
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, filled);
    ShowForm();
    QWidget* target = form_->findChild<QWidget*>(focused);
    // TabFocusReason gives the focus as a Tab press would.
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    WaitForChecks();
    for (int n = 1; n <= 6; ++n) {
      const QString name = QStringLiteral("ListBox%1").arg(n);
      // A box must hold lines exactly when the row names it, and all the others must stay empty.
      QCOMPARE(Box(name)->Count() > 0, filled.contains(name));
    }
  }

  void buttonsFillTheirOwnBoxesAndAppend_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("firstList");  // lists firstList to firstList + 2
    QTest::newRow("Button1") << "Button1" << 0;
    QTest::newRow("Button2") << "Button2" << 3;
  }

  void buttonsFillTheirOwnBoxesAndAppend() {
    QFETCH(QString, button);
    QFETCH(int, firstList);
    const std::vector<QStringList> expected = ExpectedLines();
    for (int list = firstList; list < firstList + 3; ++list) {
      // Guards the test itself: with an empty reference, appending could not be told apart from
      // replacing.
      QVERIFY2(!expected[list].isEmpty(), "the data gives no finding here");
    }
    // Each click appends one more copy, so after click n the button's own three lists hold the
    // reference n times and the other three stay empty.
    for (int clicks = 1; clicks <= 2; ++clicks) {
      Button(button)->click();
      WaitForChecks();
      for (int list = 0; list < 6; ++list) {
        const bool own = list >= firstList && list < firstList + 3;
        QStringList lines;
        for (int run = 0; own && run < clicks; ++run) lines << expected[list];
        QCOMPARE(LinesOf(Box(QStringLiteral("ListBox%1").arg(list + 1))),
                 lines);
      }
    }
  }

  void resultLinesReadInCyrillic() {
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    QCOMPARE(LinesOf(form_->ListBox1),
             QStringList{QString::fromUtf8(
                 "Item id= 3 отсутсвует в client\\Itemname-e.txt")});
    QCOMPARE(LinesOf(form_->ListBox2),
             QStringList{QString::fromUtf8(
                 "Item id= 4 отсутсвует в \\Script\\Itemdata.txt")});
    // last(), because list 3 holds two lines; in this one the client's name is empty.
    QCOMPARE(LinesOf(form_->ListBox3).last(),
             QString::fromUtf8("Sysname Mithmatch!!!itemdata.id= 3, "
                               "itemdata.sysname=шлем, client Sysname="));
    QCOMPARE(LinesOf(form_->ListBox5),
             QStringList{QString::fromUtf8(
                 "Npc id= 1003 отсутсвует в Script\\npcdata.txt")});
  }

  void listBoxShowsLinesAtThirteenPixelsAndScrollsSideways() {
    const QString longLine = QString(400, u'W');
    QStringList lines = {longLine};
    for (int i = 0; i < 20; ++i) lines << QString::number(i);
    AddByHand(form_->ListBox1, lines);
    ShowForm();
    ListBox* box = form_->ListBox1;
    // Rows 13 pixels high in a 97-pixel box make 21 lines overflow, so the vertical bar shows.
    QTRY_VERIFY(box->verticalScrollBar()->isVisible());
    QCOMPARE(box->height(), 97);
    QCOMPARE(RowRect(box, 0).height(), 13);
    QCOMPARE(RowRect(box, 1).top(), RowRect(box, 0).top() + 13);
    // The long line scrolls sideways to its end; a box of short lines
    // does not scroll.
    QTRY_VERIFY(box->horizontalScrollBar()->isVisible());
    const int longWidth = box->fontMetrics().horizontalAdvance(longLine);
    // The horizontal range must reach the long line's whole width.
    QVERIFY(box->horizontalScrollBar()->maximum() >=
            longWidth - box->viewport()->width());
    QVERIFY(!form_->ListBox2->horizontalScrollBar()->isVisible());
    // The box keeps the whole 400-character line, not a cut one.
    QCOMPARE(box->Line(0), longLine);
    // Emptied, the box forgets the long line's width.
    box->Clear();
    AddByHand(box, {"short"});
    // Cleared, the box measures widths afresh, so a single short line hides the bar again.
    QTRY_VERIFY(!box->horizontalScrollBar()->isVisible());
    AddByHand(box, lines);

    QTRY_VERIFY(box->horizontalScrollBar()->isVisible());
    // One line selected at a time, even with Ctrl held.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                      RowRect(box, 1).center());
    // Ctrl+click replaces the selection instead of adding to it: one row is selected at a time.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      RowRect(box, 2).center());
    QCOMPARE(box->selectionModel()->selectedIndexes().size(), 1);
    QCOMPARE(box->selectionModel()->selectedIndexes().front().row(), 2);
  }

  // A name of 10 MB: the box keeps and draws a line a person reads, which
  // says how long the whole one is; Copy line still takes all of it.
  void aLineOfMegabytesIsShownCutAndCopiedWhole() {
    // A 10 MiB name in a single record, so list 3 gets one line that contains it.
    const std::string name(10 * 1024 * 1024, 'n');
    data_->Write("Script\\Itemdata.txt",
                 "item_begin\tweapon\t1\t[" + name + "]\titem_end\n");
    form_->Button1->click(); WaitForChecks();
    ListBox* box = form_->ListBox3;
    QCOMPARE(box->Count(), 1);
    // LineText gives the whole line from the controller, longer than the name because it adds the
    // finding's own words.
    const QString whole =
        QString::fromStdString(form_->Controller().LineText(3, 0));
    QVERIFY(whole.size() > qsizetype(name.size()));
    const QString shown = box->Line(0);
    // What is shown is at most kListLineMost characters of the line plus a short suffix giving the
    // count.
    QVERIFY2(shown.size() <= qsizetype(velkaro::kListLineMost) + 30,
             qPrintable(QString::number(shown.size())));
    QVERIFY(whole.startsWith(shown.left(qsizetype(velkaro::kListLineMost))));
    // Groups the digits in threes from the right as the suffix writes them: "1234567" gets commas
    // inserted at positions 4 and then 1, giving "1,234,567".
    QString digits = QString::number(whole.size());
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    QVERIFY2(shown.endsWith(QStringLiteral("\u2026 (%1 characters)").arg(digits)),
             qPrintable(shown.right(40)));
    // The bytes the box keeps are cut as well, not only what it draws.
    QVERIFY(box->Lines()->LineBytes(0).size() <= velkaro::kListLineMost);
    // Its tool tip begins with the line as shown.
    QVERIFY(ToolTipOf(box, 0).startsWith(shown + u'\n'));
    ShowForm();
    QTRY_VERIFY(box->horizontalScrollBar()->isVisible());
    const QRect rect = RowRect(box, 0);
    QHelpEvent help(QEvent::ToolTip, rect.center(),
                    box->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(box->viewport(), &help);
    // The tip a hover shows stays short too, whatever the length of the line.
    QTRY_VERIFY(QToolTip::text().size() < 2000);
    QToolTip::hideText();

    box->setCurrentIndex(box->model()->index(0, 0));
    // Copy line takes the whole line from the controller, not the cut one the box holds.
    ActionOf(box, "Copy line")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), whole);
  }

  void keysMoveTheOneSelectedLine_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("from");
    // -1 for Page Down, because how far a page reaches depends on the box's height.
    QTest::addColumn<int>("to");  // -1: further than one line down
    // clang-format off
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 0 << 1;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 5 << 4;
    QTest::newRow("Up at the top") << int(Qt::Key_Up) << 0 << 0 << 0;
    QTest::newRow("Down at the bottom") << int(Qt::Key_Down) << 0 << 19 << 19;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << 3 << 19;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 12 << 0;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0 << 0 << -1;
    // One line at a time, even with Shift held.
    QTest::newRow("Shift+End") << int(Qt::Key_End) << int(Qt::ShiftModifier) << 2 << 19;
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << 2 << 3;
    // clang-format on
  }

  void keysMoveTheOneSelectedLine() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, from);
    QFETCH(int, to);
    QStringList lines;
    for (int i = 0; i < 20; ++i) lines << QStringLiteral("line %1").arg(i);
    AddByHand(form_->ListBox2, lines);
    ShowForm();
    ListBox* box = form_->ListBox2;
    box->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // The row is scrolled into view before the click, because an unseen row's rect lies outside
    // the viewport.
    box->scrollTo(box->model()->index(from, 0));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, RowRect(box, from).center());
    QCOMPARE(box->currentIndex().row(), from);

    QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const QModelIndexList selected = box->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 1);
    // The selected row and the current row move together.
    QCOMPARE(selected.front(), box->currentIndex());
    if (to >= 0) {
      QCOMPARE(selected.front().row(), to);
    } else {
      QVERIFY(selected.front().row() > from + 1);
    }
    // The box scrolls to the selected line.
    QVERIFY(box->viewport()->rect().contains(RowRect(box, selected.front().row())));
  }

  void errorIsShownAndTheWindowCarriesOn_data() {
    // A missing client folder is reported as an invalid filename and a missing file as not found.
    // "missing" is formatted with the data folder, and "file" names the first file the check could
    // not read.
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("missing");  // %1: the data folder
    // clang-format off
    QTest::newRow("no armorgrp.txt") << "client\\armorgrp.txt" << "Button1" << "File not found." << "client\\armorgrp.txt" << "There is no file armorgrp.txt in %1/client.";
    QTest::newRow("no weapongrp.txt") << "client\\weapongrp.txt" << "Button1" << "File not found." << "client\\weapongrp.txt" << "There is no file weapongrp.txt in %1/client.";
    QTest::newRow("no Itemname-e.txt") << "client\\Itemname-e.txt" << "Button1" << "File not found." << "client\\Itemname-e.txt" << "There is no file Itemname-e.txt in %1/client.";
    QTest::newRow("no client folder") << "client" << "Button1" << "Invalid filename." << "client\\armorgrp.txt" << "There is no folder client in %1.";
    QTest::newRow("no npcgrp.txt") << "client\\npcgrp.txt" << "Button2" << "File not found." << "client\\npcgrp.txt" << "There is no file npcgrp.txt in %1/client.";
    QTest::newRow("no Script folder") << "Script" << "Button2" << "Invalid filename." << "Script\\npcdata.txt" << "There is no folder Script in %1.";
    // clang-format on
  }

  void errorIsShownAndTheWindowCarriesOn() {
    QFETCH(QString, removed);
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(QString, file);
    QFETCH(QString, missing);
    ShowForm();
    // Removed after the window is shown, so the error comes from the click and not from start-up.
    data_->Remove(removed.toStdString());
    {
      MessageBoxAnswerer answerer;
      Button(button)->click();
      WaitForChecks();
      // Waited for on its own, because the end of the check does not prove that the box has
      // already been shown.
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QCOMPARE(answerer.text, text);
      // What to mend, and where.
      QCOMPARE(answerer.informativeText, file + " in " + FolderName(*data_) +
                                             "\n" + missing.arg(FolderName(*data_)));
      QCOMPARE(answerer.title, QString::fromLatin1(kTitle));
      QCOMPARE(answerer.icon, QMessageBox::Critical);
      QCOMPARE(answerer.buttons, QMessageBox::Ok);
      QCOMPARE(answerer.buttonCount, 1);
    }
    // A failed check adds no lines to any list.
    QCOMPARE(AllLines(), QStringList{});
    // Once the box closes, the window is active again and the focus is back on Button1.
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
    QCOMPARE(QApplication::focusWidget(), form_->Button1);

    // With the folder written again, both checks run without a box and give the reference lines.
    velkaro::testing::WriteSixListsFolder(*data_);
    MessageBoxAnswerer answerer;
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    QVERIFY(!answerer.seen);
    std::vector<QStringList> expected = ExpectedLines();
    QStringList all;
    for (const QStringList& lines : expected) all << lines;
    QCOMPARE(AllLines(), all);
  }

  // cd / && velkaro DATA, then both buttons.
  void startedElsewhereTheWindowChecksTheNamedFolder() {
    // The reference is read before leaving the data folder, since it reads the current directory.
    const std::vector<QStringList> expected = ExpectedLines();
    form_.reset();
    CurrentFolder root("/");
    form_ = std::make_unique<TForm1>();
    // A window made while the current directory is / has no data folder until Start names one.
    QCOMPARE(form_->DataFolder(), QString());
    // Start takes the parsed command line and the directory it is read against; the named folder
    // is checked at once, and both checks run, as the full reference shows.
    form_->Controller().Start(
        velkaro::ParseWindowCommandLine({data_->path()}), "/");
    WaitForChecks();
    QCOMPARE(form_->DataFolder(), FolderName(*data_));
    MessageBoxAnswerer answerer;
    QVERIFY(!answerer.seen);
    QCOMPARE(AllLines(), Joined(expected));
  }

  void folderChangeEmptiesTheListsAndClicksReadTheNewFolder() {
    TempFolder other;
    WriteOtherDataFiles(other);
    const std::vector<QStringList> here = ExpectedLines();
    const std::vector<QStringList> there = LinesIn(other.path());
    // Guards the test: both the first item list and the first NPC list must differ, so a refill
    // from the wrong folder would show.
    QVERIFY(here[0] != there[0] && here[3] != there[3]);
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    QVERIFY(form_->StatusText().contains("Items "));
    // The same folder again keeps the lists.
    form_->SetDataFolder(FolderName(*data_));
    // Setting the same folder again, in its cleaned form, leaves the lists as they were.
    QCOMPARE(AllLines(), Joined(here));
    form_->SetDataFolder(QString::fromStdString(other.path()));
    // A different folder empties all six lists, and the status names only the folder.
    QCOMPARE(AllLines(), QStringList{});
    QCOMPARE(form_->StatusText(), "Folder " + FolderName(other));
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    for (int list = 0; list < 6; ++list) {
      QCOMPARE(LinesOf(BoxOf(list + 1)), there[list]);
    }
  }

  void droppedFolderBecomesTheDataFolder() {
    TempFolder other;
    WriteOtherDataFiles(other);
    // Sends a drag-enter and, only if that is accepted, the drop; the result says whether the drop
    // was accepted.
    const auto drag = [](QWidget* target, const QString& path) {
      QMimeData mime;
      mime.setUrls({QUrl::fromLocalFile(path)});
      QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime,
                            Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(target, &enter);
      if (!enter.isAccepted()) return false;
      QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                      Qt::NoModifier);
      QApplication::sendEvent(target, &drop);
      return drop.isAccepted();
    };
    const QString before = form_->DataFolder();
    // A file means the folder that holds it; dropped on a list box, it
    // reaches the window, and the folder is checked at once.
    QVERIFY(drag(form_->ListBox3->viewport(),
                 QString::fromStdString(other.path()) + "/client/npcgrp.txt"));
    // The dropped file lies in other's client folder, and the data folder becomes other itself.
    QCOMPARE(form_->DataFolder(), FolderName(other));
    // The button tool tips follow the new folder at once.
    QVERIFY(form_->Button1->toolTip().endsWith(" in " + FolderName(other)));
    WaitForChecks();
    QCOMPARE(LinesOf(form_->ListBox4), LinesIn(other.path())[3]);

    // Dropping a folder on the window switches back to it, and that folder is checked again.
    QVERIFY(drag(form_.get(), before));
    QCOMPARE(form_->DataFolder(), before);
    WaitForChecks();
  }

  void buttonToolTipsNameTheFolder() {
    const QString folder = FolderName(*data_);
    // Both tips end with the cleaned folder path, after the names of the files that the check
    // compares.
    QCOMPARE(form_->Button1->toolTip(),
             "Compares the item ids and names of Script\\Itemdata.txt with "
             "client\\Itemname-e.txt and the item group files in " + folder);
    QCOMPARE(form_->Button2->toolTip(),
             "Compares the NPC ids and names of Script\\npcdata.txt with "
             "client\\npcgrp.txt in " + folder);
  }

  void lineToolTipsShowTheLineAndItsSource_data() {
    // The list numbers start at 1, as BoxOf takes them; row counts within the lines of a single
    // run.
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("where");
    // clang-format off
    QTest::newRow("item id the client lacks") << 1 << 0 << "Script\\Itemdata.txt, line 3";
    QTest::newRow("item id the script lacks") << 2 << 0 << "client\\Itemname-e.txt, line 3";
    QTest::newRow("item name mismatch") << 3 << 0 << "Script\\Itemdata.txt, line 1\nclient\\weapongrp.txt, line 1";
    QTest::newRow("item without a group record") << 3 << 1 << "Script\\Itemdata.txt, line 3\nNo client record has this id.";
    QTest::newRow("NPC id the client lacks") << 4 << 0 << "Script\\npcdata.txt, line 2";
    QTest::newRow("NPC id the script lacks") << 5 << 0 << "client\\npcgrp.txt, line 2";
    QTest::newRow("NPC without a client record") << 6 << 0 << "Script\\npcdata.txt, line 2\nNo client record has this id.";
    // clang-format on
  }

  void lineToolTipsShowTheLineAndItsSource() {
    QFETCH(int, list);
    QFETCH(int, row);
    QFETCH(QString, where);
    // Row numbers shift: the lines of a first click come before.
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    ListBox* box = BoxOf(list);
    // Each button ran twice, so half the count is where the second run starts, and the tips must
    // come from the second run's sources.
    row += box->Count() / 2;
    const QString tip = box->Line(row) + "\n" + where;
    // The tip is the line, then the script place, then the client place or the note that there is
    // no client record.
    QCOMPARE(ToolTipOf(box, row), tip);

    // As the list box shows it, hovering over the line.
    ShowForm();
    const QRect rect = RowRect(box, row);
    QHelpEvent help(QEvent::ToolTip, rect.center(),
                    box->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(box->viewport(), &help);
    // The tip shown on hover is exactly the controller's.
    QTRY_COMPARE(QToolTip::text(), tip);
    QToolTip::hideText();
  }

  void everyMenuHasItsActions() {
    // Empty texts stand for separators, whose text is empty; the list order is the menu order.
    const QStringList listActions = {
        "Check all", "", "Open at the line", "Open the client's record",
        "Copy line", "Copy all lines",
        "Save lines as\u2026", "Clear list", "", "Copy report",
        "Show warnings\u2026", "More checks\u2026", "", "Open data folder\u2026",
        "Check again when files change", "Editor command\u2026",
        "Record limit\u2026", "", "About Velkaro", "", "Language"};
    const QStringList windowActions = {
        "Check all", "", "Copy report", "Show warnings\u2026",
        "More checks\u2026", "",
        "Open data folder\u2026",
        "Check again when files change", "Editor command\u2026",
        "Record limit\u2026", "", "About Velkaro", "", "Language"};
    QAction* open = ActionOf(form_.get(), "Open data folder\u2026");
    QVERIFY(open != nullptr);
    QStringList texts;
    for (QAction* action : form_->actions()) {
      // Every entry has a text and an access key; keys of no menu item
      // (Escape, Shift+F10) are no actions.
      QVERIFY(action->isSeparator() || action->text().contains(u'&'));
      // The access key's "&" is removed before the comparison, after the check above that it is
      // there.
      texts << QString(action->text()).remove(u'&');
    }
    QCOMPARE(texts, windowActions);
    // ActionsContextMenu makes the widget's list of actions its right-click menu.
    QCOMPARE(form_->contextMenuPolicy(), Qt::ActionsContextMenu);
    QAction* checkAll = ActionOf(form_.get(), "Check all");
    QCOMPARE(checkAll->shortcut(), QKeySequence(Qt::Key_F5));
    // WindowShortcut lets F5 work wherever in the window the focus is.
    QCOMPARE(checkAll->shortcutContext(), Qt::WindowShortcut);
    QVERIFY(ActionOf(form_.get(), "Check again when files change")->isCheckable());
    for (int list = 1; list <= 6; ++list) {
      ListBox* box = BoxOf(list);
      QStringList texts;
      for (QAction* action : box->actions()) {
        QVERIFY(action->isSeparator() || action->text().contains(u'&'));
        texts << QString(action->text()).remove(u'&');
      }
      QCOMPARE(texts, listActions);
      QCOMPARE(box->contextMenuPolicy(), Qt::ActionsContextMenu);
      QCOMPARE(ActionOf(box, "Copy line")->shortcut(), QKeySequence("Ctrl+C"));
      QCOMPARE(ActionOf(box, "Copy all lines")->shortcut(),
               QKeySequence("Ctrl+Shift+C"));
      // The shared commands are the very same QAction objects as the window's, so greying one
      // greys it everywhere.
      QCOMPARE(ActionOf(box, "Open data folder\u2026"), open);
      QCOMPARE(ActionOf(box, "Check all"), checkAll);
      // Both Enter keys; the menu shows the first, "Enter", as the command
      // names it.
      QCOMPARE(ActionOf(box, "Open at the line")->shortcuts(),
               (QList<QKeySequence>{QKeySequence(Qt::Key_Enter),
                                    QKeySequence(Qt::Key_Return)}));
      // QAction::shortcut returns the first of shortcuts(), which is why Enter comes first in the
      // list.
      QCOMPARE(ActionOf(box, "Open at the line")->shortcut().toString(), QStringLiteral("Enter"));
    }
  }

  void copyPutsLinesOnTheClipboard() {
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    QClipboard* clipboard = QGuiApplication::clipboard();
    ListBox* box = form_->ListBox3;
    // Two lines from Button1; the NPC check adds none to ListBox3.
    QCOMPARE(box->Count(), 2);
    const QString all = box->Line(0) + "\n" + box->Line(1) + "\n";

    box->setCurrentIndex(box->model()->index(1, 0));
    ActionOf(box, "Copy line")->trigger();
    QCOMPARE(clipboard->text(), QString::fromUtf8(
        "Sysname Mithmatch!!!itemdata.id= 3, itemdata.sysname=шлем, client Sysname="));
    ActionOf(box, "Copy all lines")->trigger();
    QCOMPARE(clipboard->text(), all);
    // The plain-text MIME data is the UTF-8 encoding of the lines, each ending in LF.
    QCOMPARE(clipboard->mimeData()->data("text/plain"), all.toUtf8());

    // The keys, in the list that has the focus.
    ShowForm();
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    // Cleared first, so what the key copies is seen rather than the earlier copy.
    clipboard->clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(clipboard->text(), all);
    box->setCurrentIndex(box->model()->index(0, 0));
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), box->Line(0));

    form_->ListBox5->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->ListBox5);
    QTest::keyClick(form_->ListBox5, Qt::Key_C,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // The keys act on the focused list: ListBox5's one line, not ListBox3's.
    QCOMPARE(clipboard->text(), form_->ListBox5->Line(0) + "\n");
  }

  void saveWritesTheLinesAsUtf8() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    form_->Button1->click(); WaitForChecks();
    // FakeDesktop answers the save dialog with this path.
    const QString path = FolderName(*data_) + "/saved.txt";
    desktop.fileToSaveTo = path;
    ActionOf(form_->ListBox3, "Save lines as\u2026")->trigger();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Written as UTF-8, not in the checks' Windows-1251: the Cyrillic name appears as its UTF-8
    // bytes, and each line ends in LF.
    QCOMPARE(saved.readAll(),
             QByteArray("Sysname Mithmatch!!!itemdata.id= 1, itemdata.sysname=sword, "
                        "client Sysname=blade\n"
                        "Sysname Mithmatch!!!itemdata.id= 3, itemdata.sysname="
                        "\xD1\x88\xD0\xBB\xD0\xB5\xD0\xBC, client Sysname=\n"));
    saved.close();

    // A dialog that is cancelled writes nothing.
    desktop.fileToSaveTo.clear();
    ActionOf(form_->ListBox1, "Save lines as\u2026")->trigger();
    // The empty answer wrote nothing: the file keeps the size it had.
    QCOMPARE(QFileInfo(path).size(), saved.size());

    // A file that cannot be written is reported.
    desktop.fileToSaveTo = FolderName(*data_) + "/no such folder/saved.txt";
    // The parent folder does not exist, so the file cannot be made, and the box gives the path
    // followed by a colon and the reason.
    MessageBoxAnswerer answerer;
    ActionOf(form_->ListBox1, "Save lines as\u2026")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    QCOMPARE(answerer.text, QStringLiteral("The lines could not be saved."));
    QVERIFY(answerer.informativeText.startsWith(desktop.fileToSaveTo + ": "));
  }

  // A disk that fills up while the lines are written: the write fails in
  // QSaveFile's buffer flush, and the file it would replace keeps its bytes.
  void saveOntoAFullDiskKeepsTheExistingFile() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    form_->Button1->click(); WaitForChecks();
    const QString path = FolderName(*data_) + "/saved.txt";
    data_->Write("saved.txt", "keep me\n");
    desktop.fileToSaveTo = path;
    const QStringList before = QDir(FolderName(*data_)).entryList(QDir::Files);
    // The file-size limit stands in for a full disk: a write past it fails
    // (EFBIG) as one onto a full disk does (ENOSPC).
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ would end the process on a write past the limit; with it ignored, the write fails
    // with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 16 bytes is fewer than the lines take, so the write fails partway through.
    small.rlim_cur = 16;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    MessageBoxAnswerer answerer;
    ActionOf(form_->ListBox3, "Save lines as\u2026")->trigger();
    // The limit and the handler are put back straight after the save, before any other file is
    // written.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    QCOMPARE(answerer.text, QStringLiteral("The lines could not be saved."));
    // The reason after the colon must not be empty.
    QVERIFY2(answerer.informativeText.startsWith(path + ": ") &&
                 answerer.informativeText.size() > path.size() + 2,
             qPrintable(answerer.informativeText));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me\n"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(FolderName(*data_)).entryList(QDir::Files), before);
  }

  void saveRefusesATargetThatIsNoRegularFile() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    form_->Button1->click(); WaitForChecks();
    const QString fifo = FolderName(*data_) + "/pipe.txt";
    // Opening a FIFO for writing blocks until a reader comes, so the target must be refused before
    // anything is opened.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    data_->MakeFolder("lines.txt");
    const QString folder = FolderName(*data_) + "/lines.txt";
    for (const QString& target : {fifo, folder}) {
      desktop.fileToSaveTo = target;
      MessageBoxAnswerer answerer;
      ActionOf(form_->ListBox3, "Save lines as\u2026")->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QCOMPARE(answerer.text, QStringLiteral("The lines could not be saved."));
      QCOMPARE(answerer.informativeText,
               target + " is not a regular file: the lines are saved only to a file.");
    }
    struct stat status{};
    // stat shows the pipe is still a pipe, not replaced by a regular file, and the folder is still
    // a folder.
    QCOMPARE(stat(QFile::encodeName(fifo).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
    QVERIFY(QFileInfo(folder).isDir());
  }

  void clearEmptiesItsListOnly() {
    form_->Button1->click(); WaitForChecks();
    form_->Button2->click(); WaitForChecks();
    const std::vector<QStringList> expected = ExpectedLines();
    ActionOf(form_->ListBox3, "Clear list")->trigger();
    QCOMPARE(form_->ListBox3->Count(), 0);
    // The other five lists keep their lines.
    for (int list : {1, 2, 4, 5, 6}) {
      QCOMPARE(LinesOf(BoxOf(list)), expected[list - 1]);
    }
    form_->Button1->click(); WaitForChecks();
    // The next run gives list 3 a single copy, while list 1, which was not cleared, now holds two.
    QCOMPARE(LinesOf(form_->ListBox3), expected[2]);
    QCOMPARE(LinesOf(form_->ListBox1), expected[0] + expected[0]);
    // Row 0's tip comes from the new run's sources.
    QVERIFY(ToolTipOf(form_->ListBox3, 0)
                .endsWith("\nScript\\Itemdata.txt, line 1\nclient\\weapongrp.txt, line 1"));
  }

  void openDataFolderAsksForAFolder() {
    TempFolder other;
    WriteOtherDataFiles(other);
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    const QString before = form_->DataFolder();
    QAction* open = ActionOf(form_.get(), "Open data folder\u2026");

    open->trigger();  // cancelled
    // The dialog opens at the current data folder.
    QCOMPARE(desktop.folderOffered, before);
    QCOMPARE(form_->DataFolder(), before);

    desktop.folderToChoose = QString::fromStdString(other.path());
    open->trigger();
    // The chosen folder is stored in its cleaned form, and the next click reads it.
    QCOMPARE(form_->DataFolder(), FolderName(other));
    form_->Button1->click(); WaitForChecks();
    QCOMPARE(LinesOf(form_->ListBox1), LinesIn(other.path())[0]);
  }

  void doubleClickOpensTheLinesFile() {
    TempFolder other;
    WriteOtherDataFiles(other);
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    form_->Button1->click(); WaitForChecks();  // from data_
    // Changing the folder empties the lists, so after the second click row 0 of each list is the
    // other folder's line.
    form_->SetDataFolder(QString::fromStdString(other.path()));
    form_->Button1->click(); WaitForChecks();
    ShowForm();
    const auto doubleClick = [&](ListBox* box, int row) {
      const QPoint at = RowRect(box, row).center();
      // A double-click follows a press on the same line.
      QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(box->viewport(), Qt::LeftButton, {}, at);
    };
    ListBox* box = form_->ListBox1;
    doubleClick(box, 0);
    doubleClick(form_->ListBox2, 0);
    // As the names are on disk.
    QCOMPARE(desktop.opened,
             (QList<QUrl>{
                 QUrl::fromLocalFile(FolderName(other) + "/script/ITEMDATA.TXT"),
                 QUrl::fromLocalFile(FolderName(other) + "/client/Itemname-e.txt")}));
  }

  void statusTellsEachCheckAndItsCounts() {
    const QString folder = FolderName(*data_);
    // Before any check the status shows only the folder.
    QCOMPARE(form_->StatusText(), "Folder " + folder);
    ShowForm();
    velkaro::StatusStrip* status = form_->StatusLabel();
    QVERIFY(status->isVisible());
    // Below ListBox6, across the client area.
    QVERIFY(status->geometry().top() >=
            form_->ListBox6->mapTo(form_.get(), QPoint(0, 97)).y());
    form_->Button1->click(); WaitForChecks();
    // Four spaces separate the parts. \d\d:\d\d:\d\d is the time of the check, and the counts
    // follow, joined by middle dots.
    const QRegularExpression items(
        "^Folder " + QRegularExpression::escape(folder) +
        "    Items \\d\\d:\\d\\d:\\d\\d: 4 lines added \u00b7 1 missing in client "
        "\u00b7 1 missing in script \u00b7 2 names differ$");
    QVERIFY2(items.match(form_->StatusText()).hasMatch(),
             qPrintable(form_->StatusText()));
    QCOMPARE(status->text(), form_->StatusText());

    // A folder without findings says so.
    TempFolder clean;
    // A folder in which the NPC check finds nothing.
    clean.Write("client\\armorgrp.txt", "a\tobject_id=1\tobject_name=[x]\n");
    clean.Write("client\\weapongrp.txt", "");
    clean.Write("client\\etcitemgrp.txt", "");
    clean.Write("Script\\Itemdata.txt", "item_begin\tw\t1\t[x]\titem_end\n");
    clean.Write("client\\Itemname-e.txt", "id=1\tname=[X]\n");
    clean.Write("Script\\npcdata.txt", "npc_begin\tw\t5\t[y]\tnpc_end\n");
    clean.Write("client\\npcgrp.txt", "n\tnpc_id=5\tnpc_name=[y]\tn\n");
    form_->SetDataFolder(QString::fromStdString(clean.path()));
    form_->Button2->click(); WaitForChecks();
    QVERIFY2(QRegularExpression(" NPCs \\d\\d:\\d\\d:\\d\\d: no findings$")
                 .match(form_->StatusText())
                 .hasMatch(),
             qPrintable(form_->StatusText()));
    // Changing the folder dropped the Items part.
    QVERIFY(!form_->StatusText().contains("Items"));

    // A check that fails says so too, beside the other check's counts.
    clean.Remove("client\\npcgrp.txt");
    MessageBoxAnswerer answerer;
    form_->Button2->click(); WaitForChecks();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    // The failed check's part ends with the error's text.
    QVERIFY2(form_->StatusText().endsWith(": File not found."),
             qPrintable(form_->StatusText()));
  }

  void checkAllEmptiesTheListsAndRunsBoth() {
    const std::vector<QStringList> expected = ExpectedLines();
    form_->Button1->click(); WaitForChecks();
    // Two Button1 runs: list 1 now holds the reference twice.
    form_->Button1->click(); WaitForChecks();
    ShowForm();
    // F5 anywhere in the window.
    form_->ListBox4->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form_->ListBox4);
    // F5 with a list focused empties the lists before running, so each list holds the reference
    // once.
    QTest::keyClick(form_->ListBox4, Qt::Key_F5);
    WaitForChecks();
    QCOMPARE(AllLines(), Joined(expected));
    // F5 works with a button focused as well.
    QTest::keyClick(form_->Button2, Qt::Key_F5);
    WaitForChecks();
    QCOMPARE(AllLines(), Joined(expected));
    QVERIFY(form_->StatusText().contains(" Items "));
    QVERIFY(form_->StatusText().contains(" NPCs "));
    // The buttons still append.
    form_->Button2->click(); WaitForChecks();
    // The buttons still append after a Check all.
    QCOMPARE(LinesOf(form_->ListBox4), expected[3] + expected[3]);
  }

  void watchChecksAgainWhenAFileIsRewritten() {
    QVERIFY(!form_->Watching());  // off by default
    form_->Controller().SetWatching(true);
    // The switch is written under checks/watchFiles as soon as it is set.
    QVERIFY(QSettings(QSettings::NativeFormat, QSettings::UserScope,
                      "velkaro", "velkaro")
                .value("checks/watchFiles")
                .toBool());
    form_->CheckAll(); WaitForChecks();
    const QStringList before = LinesOf(form_->ListBox5);
    QCOMPARE(before.size(), 1);
    // Rewritten in place: another NPC the script lacks.
    data_->Write("client\\npcgrp.txt",
                 "npcgrp_begin\tnpc_id=1001\tnpc_name=[goblin]\tnpcgrp_end\n"
                 "npcgrp_begin\tnpc_id=1003\tnpc_name=[troll]\tnpcgrp_end\n"
                 "npcgrp_begin\tnpc_id=1004\tnpc_name=[ogre]\tnpcgrp_end\n");
    // The rewrite is noticed within 5 s: list 5 gets the two ids the script lacks.
    QTRY_COMPARE_WITH_TIMEOUT(form_->ListBox5->Count(), 2, 5000);
    // Once: the lists were emptied, not appended to.
    QCOMPARE(form_->ListBox4->Count(), LinesIn(".")[3].size());

    // Saved by renaming a new file into place, as editors do.
    const std::string script = data_->path() + "/Script/";
    // The rename swaps in the new file in one step, so the watch has to follow the new file, not
    // the one it first saw.
    data_->Write("Script\\npcdata.new",
                 "npc_begin\twarrior\t1001\t[goblin]\tnpc_end\n"
                 "npc_begin\tmage\t1002\t[orc_shaman]\tnpc_end\n"
                 "npc_begin\tmage\t1004\t[ogre]\tnpc_end\n");
    std::filesystem::rename(script + "npcdata.new", script + "npcdata.txt");
    // With 1004 now in the script, only 1003 is missing.
    QTRY_COMPARE_WITH_TIMEOUT(form_->ListBox5->Count(), 1, 5000);

    // A folder where a file should be: no box in the middle of an edit, and
    // the NPC lists say that their check failed rather than look clean.
    const qsizetype itemLines = LinesIn(".")[0].size();
    // A folder takes the file's place.
    data_->Remove("client\\npcgrp.txt");
    data_->MakeFolder("client\\npcgrp.txt");
    QTRY_VERIFY_WITH_TIMEOUT(
        form_->ListBox4->Line(0).startsWith(u"The check failed: "), 5000);
    for (ListBox* box : {form_->ListBox4, form_->ListBox5, form_->ListBox6}) {
      QCOMPARE(box->Count(), 1);
      QVERIFY2(box->Line(0).contains(u"client\\npcgrp.txt"),
               qPrintable(box->Line(0)));
    }
    // The item lists are not touched by the NPC check's failure.
    QCOMPARE(form_->ListBox1->Count(), itemLines);
    data_->Remove("client\\npcgrp.txt");
    // The folder is removed and the files written again, which ends the failure.
    velkaro::testing::WriteSixListsFolder(*data_);
    QTRY_VERIFY_WITH_TIMEOUT(
        !form_->ListBox4->Line(0).startsWith(u"The check failed: "), 5000);

    // Remembered by the next window; switched off, nothing runs.
    form_ = std::make_unique<TForm1>();
    // The new window reads the stored switch, so watching is on before any check.
    form_->SetDataFolder(QString::fromStdString(data_->path()));
    QVERIFY(form_->Watching());
    form_->Controller().SetWatching(false);
    form_->CheckAll(); WaitForChecks();
    data_->Write("client\\npcgrp.txt", "");
    // Waits past the settle delay, plus 300 ms, so a watch, had it been on, would have acted.
    QTest::qWait(velkaro::kWatchSettleMilliseconds + 300);
    // Still one line: the emptied file was not checked.
    QCOMPARE(form_->ListBox5->Count(), 1);
  }

  // The data folder deleted, or renamed away, and made again, as unpacking
  // an archive over it does: the watch goes on checking.
  void watchSurvivesTheFolderMadeAgain_data() {
    QTest::addColumn<bool>("renamed");
    QTest::newRow("deleted") << false;
    QTest::newRow("renamed") << true;
  }

  void watchSurvivesTheFolderMadeAgain() {
    QFETCH(bool, renamed);
    TempFolder top;
    const std::filesystem::path data =
        std::filesystem::path(top.path()) / "unpacked" / "data";
    // Copies data_'s Script and client into a nested folder that can be removed and made again.
    const auto write = [&] {
      std::filesystem::create_directories(data);
      for (const char* part : {"Script", "client"}) {
        std::filesystem::copy(data_->path() + "/" + part, data / part,
                              std::filesystem::copy_options::recursive);
      }
    };
    write();
    // data_'s reference, since the copy holds the same files.
    const QStringList items = LinesIn(data_->path())[0];
    form_->SetDataFolder(QString::fromStdString(data.string()));
    form_->Controller().SetWatching(true);
    form_->CheckAll(); WaitForChecks();
    QCOMPARE(LinesOf(form_->ListBox1), items);

    if (renamed) {
      std::filesystem::rename(data, data.string() + ".old");
    } else {
      std::filesystem::remove_all(data);
    }
    // The vanished folder makes the watched item check fail.
    QTRY_VERIFY_WITH_TIMEOUT(
        form_->ListBox1->Line(0).startsWith(u"The check failed: "), 5000);
    write();
    QTRY_COMPARE_WITH_TIMEOUT(LinesOf(form_->ListBox1), items, 5000);
    // Once the folder is back, the failure is gone from the status as well.
    QVERIFY(!form_->StatusText().contains(u"failed"));
    // And again: the watch is on the new folder's files.
    std::filesystem::remove(data / "client" / "armorgrp.txt");
    // Removing a file inside the remade folder is also seen, so the watch is on the new folder's
    // files.
    QTRY_VERIFY_WITH_TIMEOUT(
        form_->ListBox1->Line(0).startsWith(u"The check failed: "), 5000);
    QVERIFY(form_->Watching());
  }

  void openAtTheLineUsesTheEditorCommand() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    form_->Button1->click(); WaitForChecks();
    const QString itemdata = FolderName(*data_) + "/Script/Itemdata.txt";
    ListBox* box = form_->ListBox1;  // line 3 of Script\Itemdata.txt

    // Without an editor command, the desktop's default program.
    form_->Controller().OpenAtLine(box->List(), 0);
    // Without an editor command, the file's URL goes to the desktop and no program is started.
    QCOMPARE(desktop.started, QList<QStringList>{});
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(itemdata)});

    // With one, set through its dialog: the file and the line filled in.
    desktop.editorCommand = QStringLiteral("gvim +%l %f");
    // The dialog's answer becomes the command: %l is filled in as the line and %f as the full
    // path, giving +3 and Itemdata.txt's path.
    ActionOf(form_.get(), "Editor command\u2026")->trigger();
    desktop.opened.clear();
    ShowForm();
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    box->setCurrentIndex(box->model()->index(0, 0));
    // Return runs Open at the line, just as Enter does.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(desktop.started,
             QList<QStringList>{(QStringList{"gvim", "+3", itemdata})});
    QCOMPARE(desktop.opened, QList<QUrl>{});

    // An editor that does not start leaves it to the desktop; when nothing
    // opens the file, a message says so.
    desktop.programStarts = false;
    // The desktop is tried only after the editor has failed, and here it fails too.
    desktop.opens = false;
    MessageBoxAnswerer answerer;
    form_->Controller().OpenAtLine(box->List(), 0);
    QCOMPARE(desktop.opened, QList<QUrl>{QUrl::fromLocalFile(itemdata)});
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    // The command that failed is named first.
    QCOMPARE(answerer.texts.size(), 2);
    // Two boxes: first the editor failure, which names the command, then the one saying nothing
    // could open the file.
    QCOMPARE(answerer.texts[0],
             QStringLiteral("The editor command could not be started: gvim +%l %f"));
    QVERIFY2(answerer.text.startsWith(
                 "Neither the editor command nor the desktop could open " +
                 itemdata + "."),
             qPrintable(answerer.text));
  }

  void copyReportHoldsEveryList() {
    form_->CheckAll(); WaitForChecks();
    ActionOf(form_.get(), "Copy report")->trigger();
    const QString report = QGuiApplication::clipboard()->text();
    QCOMPARE(report, QString::fromStdString(form_->Controller().ReportText()));
    // The report begins with the version, the folder and the time, each on its own line.
    QVERIFY(report.startsWith("Velkaro " VELKARO_VERSION "\nFolder: " +
                              FolderName(*data_) + "\nTime: "));
    // Every result list appears with its number and caption.
    for (const velkaro::ResultListInfo& info : velkaro::kResultLists) {
      QVERIFY(report.contains(QStringLiteral("\n%1. ").arg(info.number) +
                              QString::fromLatin1(info.caption.data(),
                                                  qsizetype(info.caption.size()))));
    }
    // Each line is indented four spaces and followed by its source in brackets; a client place
    // follows after a semicolon.
    QVERIFY(report.contains(
        QString::fromUtf8("    Item id= 3 отсутсвует в client\\Itemname-e.txt  "
                          "(Script\\Itemdata.txt, line 3)\n")));
    QVERIFY(report.contains("(Script\\Itemdata.txt, line 1; client: "
                            "client\\weapongrp.txt, line 1)\n"));
  }

  void saveProposesANameInTheFolderAndAddsTheExtension() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    form_->Button1->click(); WaitForChecks();
    desktop.fileToSaveTo = FolderName(*data_) + "/mine";
    ActionOf(form_->ListBox3, "Save lines as\u2026")->trigger();
    // The name offered is velkaro-list-N.txt in the data folder.
    QCOMPARE(desktop.saveProposed, FolderName(*data_) + "/velkaro-list-3.txt");
    // A name chosen without an extension gets .txt added, and no file without it is written.
    QVERIFY(QFileInfo(FolderName(*data_) + "/mine.txt").isFile());
    QVERIFY(!QFileInfo::exists(FolderName(*data_) + "/mine"));
    ActionOf(form_->ListBox1, "Save lines as\u2026")->trigger();
    QCOMPARE(desktop.saveProposed, FolderName(*data_) + "/velkaro-list-1.txt");
  }

  void moreChecksShowsTheFurtherChecksLists() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    {
      // Before a Check all has read velkaro.toml, it says so.
      MessageBoxAnswerer answerer;
      // Before any Check all, there are no further lists to show, and no window is made.
      ActionOf(form_.get(), "More checks\u2026")->trigger();
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QCOMPARE(answerer.text, QStringLiteral("No further checks have run in this folder."));
      QVERIFY(form_->MoreChecks() == nullptr);
    }
    velkaro::testing::WriteSkillCheck(*data_);
    form_->CheckAll(); WaitForChecks();
    // The further check's counts join the status under "skills".
    QVERIFY2(form_->StatusText().contains("    skills "), qPrintable(form_->StatusText()));
    ActionOf(form_->ListBox1, "More checks\u2026")->trigger();
    velkaro::MoreChecksWindow* window = form_->MoreChecks();
    QVERIFY(window != nullptr && window->isVisible());
    // Headings, captions and lists are found by object names that carry the list number; the
    // further lists are numbered from 7.
    auto* heading = window->findChild<QLabel*>("MoreChecksHeading7");
    QVERIFY(heading != nullptr);
    QVERIFY2(heading->text().startsWith("skills: the skill check"), qPrintable(heading->text()));
    QCOMPARE(window->findChild<QLabel*>("MoreChecksCaption7")->text(),
             QStringLiteral("Missing IDs in \\client\\skillname-e.txt"));
    const velkaro::WindowController& c = form_->Controller();
    // Lists 7 to 9 show exactly the controller's lines, and there is no list 10.
    for (int list = 7; list <= 9; ++list) {
      ListBox* box = window->ListOf(list);
      QVERIFY(box != nullptr);
      QCOMPARE(size_t(box->Count()), c.LineCount(list));
      for (int row = 0; row < box->Count(); ++row) {
        QCOMPARE(box->Line(row), QString::fromStdString(c.LineText(list, size_t(row))));
      }
    }
    QVERIFY(window->ListOf(10) == nullptr);
    ListBox* missing = window->ListOf(7);
    QVERIFY(missing->Line(0).startsWith("Skill id= 12 "));
    QCOMPARE(window->findChild<QLabel*>("MoreChecksCaption9")->text(),
             QStringLiteral("Sysname mismatches"));

    // The line commands of the main lists.
    missing->setCurrentIndex(missing->model()->index(0, 0));
    ActionOf(missing, "Copy line")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), missing->Line(0));
    ListBox* names = window->ListOf(9);
    ActionOf(names, "Copy all lines")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             names->Line(0) + "\n" + names->Line(1) + "\n");
    names->setCurrentIndex(names->model()->index(0, 0));
    // List 9's client record is in skillgrp.txt, which the desktop opens.
    ActionOf(names, "Open the client's record")->trigger();
    QCOMPARE(desktop.opened,
             QList<QUrl>{QUrl::fromLocalFile(FolderName(*data_) + "/client/skillgrp.txt")});
    desktop.fileToSaveTo = FolderName(*data_) + "/skills";
    ActionOf(names, "Save lines as\u2026")->trigger();
    QCOMPARE(desktop.saveProposed, FolderName(*data_) + "/velkaro-list-9.txt");
    QVERIFY(QFileInfo(FolderName(*data_) + "/skills.txt").isFile());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect rect = RowRect(names, 0);
    QHelpEvent help(QEvent::ToolTip, rect.center(),
                    names->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(names->viewport(), &help);
    // The tip gives the line, the script place and the client place, as in the main lists.
    QTRY_VERIFY(QToolTip::text().startsWith(names->Line(0) +
                                            "\nScript\\skilldata.txt, line 2\n"
                                            "client\\skillgrp.txt, line 1"));
    QToolTip::hideText();
    // The keys of the main lists: Enter opens the line in its editor; the
    // window's own commands are the main window's, not its lists'.
    window->activateWindow();
    // Enter goes to the desktop here, since no editor command is set.
    missing->setFocus();
    QTRY_VERIFY(missing->hasFocus());
    missing->setCurrentIndex(missing->model()->index(0, 0));
    desktop.opened.clear();
    QTest::keyClick(missing, Qt::Key_Return);
    QCOMPARE(desktop.opened,
             QList<QUrl>{QUrl::fromLocalFile(FolderName(*data_) + "/Script/skilldata.txt")});
    // Such a list has the line commands only; Check all stays with the main window.
    QVERIFY(ActionOf(missing, "Check all") == nullptr);

    // The next Check all refills it.
    data_->Remove("client\\skillname-e.txt");
    // Once id 12 has a client name, the first missing line after the next Check all is id 11, so
    // the window is refilled rather than appended to.
    data_->Write("client\\skillname-e.txt", "skillname_begin\tskill_id=12\tname=[Bash]\n");
    {
      MessageBoxAnswerer answerer;
      form_->CheckAll(); WaitForChecks();
    }
    QCOMPARE(window->ListOf(7)->Count(), 1);
    QVERIFY(window->ListOf(7)->Line(0).startsWith("Skill id= 11 "));

    // A name of thousands of bytes shows cut, as in the main lists; Copy
    // line takes it whole.
    data_->Write("Script\\skilldata.txt",
                 "skill_begin\tactive\t11\t[" + std::string(5000, 'a') + "]\tskill_end\n");
    // A name of 5000 characters, cut in the box as in the main lists.
    form_->CheckAll(); WaitForChecks();
    ListBox* long_names = window->ListOf(9);
    QCOMPARE(long_names->Count(), 1);
    QVERIFY(long_names->Line(0).size() < 1100);
    QVERIFY2(long_names->Line(0).endsWith(" characters)"),
             qPrintable(long_names->Line(0).right(40)));
    long_names->setCurrentIndex(long_names->model()->index(0, 0));
    ActionOf(long_names, "Copy line")->trigger();
    // Copy line takes the whole line, name and all.
    QVERIFY(QGuiApplication::clipboard()->text().size() > 5000);
  }

  void warningsAreCountedShownInToolTipsAndListed() {
    FakeDesktop desktop;
    form_->SetDesktop(desktop.Seam());
    // Item 1's script line lacks its closing bracket: no name, so a
    // warning, and a mismatch finding whose tool tip tells it.
    data_->Write("Script\\Itemdata.txt",
                 "item_begin\tweapon\t1\t[sword\titem_end\n"
                 "item_begin\tarmor\t2\t[shield]\titem_end\n"
                 "item_begin\tarmor\t3\t[helm]\titem_end\n");
    // Item 1's name lacks its closing bracket, which gives one warning.
    form_->CheckAll(); WaitForChecks();
    const std::vector<velkaro::Warning>& warnings =
        form_->Controller().Warnings(0);
    QCOMPARE(warnings.size(), size_t(1));
    QCOMPARE(warnings[0].file, std::string("Script\\Itemdata.txt"));
    QCOMPARE(warnings[0].line, int64_t(1));
    // The warning count joins the Items part; the NPC part, with no warnings, ends without one.
    QVERIFY2(form_->StatusText().contains(": 1 missing in client \u00b7 1 missing in "
                                          "script \u00b7 2 names differ \u00b7 1 warning    NPCs "),
             qPrintable(form_->StatusText()));
    // The NPC files have none.
    QVERIFY2(form_->StatusText().endsWith(": 1 missing in client \u00b7 1 missing in "
                                          "script \u00b7 1 name differs"),
             qPrintable(form_->StatusText()));

    ShowForm();
    ListBox* box = form_->ListBox3;
    QCOMPARE(box->Count(), 2);
    const QRect rect = RowRect(box, 0);
    QHelpEvent help(QEvent::ToolTip, rect.center(),
                    box->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(box->viewport(), &help);
    const QString warning = QString::fromStdString(warnings[0].text);
    // After the places, the tip adds "Warning: " and the warning's text.
    QTRY_COMPARE(QToolTip::text(),
                 box->Line(0) + "\nScript\\Itemdata.txt, line 1\n"
                 "client\\weapongrp.txt, line 1\nWarning: " + warning);
    QToolTip::hideText();
    // A finding without warnings has none in its tool tip.
    QVERIFY(!ToolTipOf(box, 1).contains("Warning"));

    ActionOf(form_.get(), "Show warnings\u2026")->trigger();
    velkaro::WarningsWindow* dialog = form_->Warnings();
    QVERIFY(dialog != nullptr && dialog->isVisible());
    auto* list = dialog->findChild<ListBox*>("WarningsList");
    QCOMPARE(list->Count(), 1);
    // Each warning line gives the file and line, then the warning.
    QCOMPARE(list->Line(0), "Script\\Itemdata.txt, line 1: " + warning);
    list->setCurrentIndex(list->model()->index(0, 0));
    ActionOf(list, "Copy line")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), list->Line(0));
    ActionOf(list, "Open at the line")->trigger();
    QCOMPARE(desktop.opened,
             QList<QUrl>{QUrl::fromLocalFile(FolderName(*data_) + "/Script/Itemdata.txt")});
    // Its menu offers what the controller says a warnings list can do.
    QVERIFY(ActionOf(list, "Save lines as\u2026") == nullptr);
    // The warnings list offers neither saving nor clearing.
    QVERIFY(ActionOf(list, "Clear list") == nullptr);
    QGuiApplication::clipboard()->clear();
    // CopyAllWarnings ends each line with LF, as Copy all lines does.
    dialog->findChild<QPushButton*>("CopyAllWarnings")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), list->Line(0) + "\n");

    // Mended, the list follows the next check.
    velkaro::testing::WriteSixListsFolder(*data_);
    form_->CheckAll(); WaitForChecks();
    QCOMPARE(list->Count(), 1);
    // With no warnings, a single line says so. It has no place, so Open at the line is greyed
    // while Copy line still works.
    QCOMPARE(list->Line(0),
             QStringLiteral("No warnings in the files the last checks read."));
    list->setCurrentIndex(list->model()->index(0, 0));
    QVERIFY(!ActionOf(list, "Open at the line")->isEnabled());
    QVERIFY(ActionOf(list, "Copy line")->isEnabled());
  }

  void cancelledCheckLeavesTheListsAsTheyWere() {
    const std::vector<QStringList> expected = ExpectedLines();
    form_->CheckAll(); WaitForChecks();
    const QString status = form_->StatusText();
    // Cancelled as soon as it has started, by Escape or the Cancel button.
    ShowForm();
    // No box may appear for a cancel.
    MessageBoxAnswerer answerer;
    form_->Button1->click();
    // Escape straight after the click cancels the item check.
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    WaitForChecks();
    form_->Button2->click();
    // Cancel through the controller does the same for the NPC check.
    form_->Controller().Cancel();
    WaitForChecks();
    QVERIFY(!answerer.seen);
    QCOMPARE(AllLines(), Joined(expected));
    // The counts of the lists still shown stay.
    QVERIFY2(QRegularExpression("    Items \\d\\d:\\d\\d:\\d\\d: cancelled, the lists are "
                                "as they were \u00b7 1 missing in client \u00b7 [^ ]+ missing in "
                                "script \u00b7 \\d+ names? differs?    NPCs \\d\\d:\\d\\d:"
                                "\\d\\d: cancelled, the lists are as they were \u00b7 ")
                 .match(form_->StatusText())
                 .hasMatch(),
             qPrintable(form_->StatusText()));
    // The status changed from what the uncancelled run showed.
    QVERIFY(status != form_->StatusText());
    // Check all, cancelled, leaves them too; uninterrupted, it gives
    // exactly the lines of a check.
    form_->CheckAll();
    // Check all, cancelled at once, leaves the lists as they were too.
    form_->Controller().Cancel();
    WaitForChecks();
    QCOMPARE(AllLines(), Joined(expected));
    form_->Button1->click(); WaitForChecks();
    // A Check all after an extra Button1 run empties the lists first, so they equal a single run.
    form_->CheckAll(); WaitForChecks();
    QCOMPARE(AllLines(), Joined(expected));
  }

  // As the program: printed and ended before any display is opened.
  void helpAndVersionNeedNoDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With neither DISPLAY nor WAYLAND_DISPLAY the xcb platform cannot start, so a normal exit
    // with code 0 shows the options are handled before any window is made.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // In English, whatever the system's language or the user's choice.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) environment.remove(name);
    environment.insert("LANG", "C");
    // XDG_CONFIG_HOME keeps the child's settings inside the test's folder.
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(settingsFolder_->path()));
    for (const char* option : {"--help", "--version"}) {
      QProcess program;
      program.setProcessEnvironment(environment);
      program.start(VELKARO_WINDOW_BIN, {QString(option)});
      QVERIFY(program.waitForFinished(10000));
      QCOMPARE(program.exitStatus(), QProcess::NormalExit);
      QCOMPARE(program.exitCode(), 0);
      const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
      // The output is exactly what the parser produces for the option.
      QCOMPARE(output, QString::fromStdString(velkaro::ParseWindowCommandLine({std::string(option)}).output));
    }
  }

  // velkaro --max-records N, or the setting: the window's tables hold N.
  void maxRecordsLimitsTheTables() {
    // A new window starts with the default limit.
    QCOMPARE(form_->MaxRecords(), velkaro::kDefaultMaxRecords);
    form_->SetMaxRecords(2);
    {
      MessageBoxAnswerer answerer;
      form_->Button1->click(); WaitForChecks();  // three records in the group files
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QVERIFY2(answerer.text.startsWith("More than 2 records in client\\armorgrp.txt"),
               qPrintable(answerer.text));
    }
    // The refused read adds no line to any list.
    QCOMPARE(AllLines(), QStringList{});
    form_->Button2->click(); WaitForChecks();  // two NPCs fit
    QCOMPARE(LinesOf(form_->ListBox4), ExpectedLines()[3]);

    // The stored limit of 3 is read by the next window, and the three group records then fit.
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "velkaro", "velkaro")
        .setValue("checks/maxRecords", 3);
    form_ = std::make_unique<TForm1>();
    form_->SetDataFolder(QString::fromStdString(data_->path()));
    QCOMPARE(form_->MaxRecords(), 3);
    MessageBoxAnswerer answerer;
    form_->Button1->click(); WaitForChecks();
    QVERIFY(!answerer.seen);
    QCOMPARE(LinesOf(form_->ListBox1), ExpectedLines()[0]);
  }

  // A folder named like markup is shown as it is named, never as markup.
  void boxesShowPathsAsPlainText() {
    TempFolder parent;
    parent.MakeFolder("<b>data</b>");
    const std::string folder = parent.path() + "/<b>data</b>";
    TempFolder copy;  // the six lists' files, less client
    velkaro::testing::WriteSixListsFolder(copy);
    std::filesystem::copy(copy.path() + "/Script", folder + "/Script",
                          std::filesystem::copy_options::recursive);
    // Only Script was copied, so a click brings up an error box that names the folder.
    form_->SetDataFolder(QString::fromStdString(folder));
    MessageBoxAnswerer answerer;
    form_->Button1->click();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    // Plain text, so the tags in the folder's name stay literal.
    QCOMPARE(answerer.textFormat, Qt::PlainText);
    QVERIFY2(answerer.informativeText.contains("<b>data</b>"),
             qPrintable(answerer.informativeText));
  }

  // Markup in a folder's name and in a line reaches no box, label or tool
  // tip as markup: each shows the text as it is.
  void markupInPathsAndLinesIsShownAsItIs() {
    TempFolder parent;
    const std::string name = "<font size=7 color=red>HUGE RED</b>tail";
    // The "/" inside "</b>" splits the name into two folders: this one, and "b>tail" inside it.
    parent.MakeFolder("<font size=7 color=red>HUGE RED<");
    const std::string folder = parent.path() + "/" + name;
    std::filesystem::create_directory(folder);
    TempFolder copy;
    velkaro::testing::WriteSixListsFolder(copy);
    copy.Write("Script\\Itemdata.txt",
               "item_begin\tweapon\t1\t[<b>bold</b>&amp;]\titem_end\n");
    std::filesystem::copy(copy.path() + "/Script", folder + "/Script",
                          std::filesystem::copy_options::recursive);
    form_->SetDataFolder(QString::fromStdString(folder));
    const QString shownFolder = FolderName(parent) + "/" + QString::fromStdString(name);
    // A tip that might be rich text is rendered to its plain text, and any other tip comes back
    // unchanged, so either way the folder must read exactly as named.
    const auto plain = [](const QString& tip) {
      if (!Qt::mightBeRichText(tip)) return tip;
      QTextDocument document;
      document.setHtml(tip);
      return document.toPlainText().replace(QChar::Nbsp, u' ');
    };
    QVERIFY2(plain(form_->Button1->toolTip()).contains(shownFolder),
             qPrintable(form_->Button1->toolTip()));
    QVERIFY(plain(form_->StatusLabel()->toolTip()).contains(shownFolder));
    // The strip shows its text as plain text.
    QCOMPARE(form_->StatusLabel()->textFormat(), Qt::PlainText);

    {  // client is missing: the error box names the folder
      MessageBoxAnswerer answerer;
      form_->Button1->click();
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QCOMPARE(answerer.textFormat, Qt::PlainText);
      QCOMPARE(answerer.informativeFormat, Qt::PlainText);
      QVERIFY(answerer.informativeText.contains(shownFolder));
    }
    std::filesystem::copy(copy.path() + "/client", folder + "/client",
                          std::filesystem::copy_options::recursive);
    form_->CheckAll(); WaitForChecks();
    ListBox* box = form_->ListBox3;
    QCOMPARE(box->Count(), 1);
    // The line keeps its tags and its entity exactly as they are in the file.
    QVERIFY(box->Line(0).contains(u"<b>bold</b>&amp;"));
    ShowForm();
    const QRect rect = RowRect(box, 0);
    QHelpEvent help(QEvent::ToolTip, rect.center(),
                    box->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(box->viewport(), &help);
    QTRY_VERIFY(!QToolTip::text().isEmpty());
    // The tip shown, once rendered, equals the controller's tip.
    QCOMPARE(plain(QToolTip::text()), ToolTipOf(box, 0));
    QToolTip::hideText();
    {  // and a message box of the folder: the start-up one
      TForm1 other;
      MessageBoxAnswerer answerer;
      // A missing folder named at start-up brings a box that names it, also as plain text.
      other.Controller().Start(
          velkaro::ParseWindowCommandLine({folder + "/gone<i>"}), "/");
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QCOMPARE(answerer.textFormat, Qt::PlainText);
      QVERIFY(answerer.text.contains(shownFolder + "/gone<i>"));
    }
  }

  // Settings only through a regular file: anything else in its place is
  // refused with a message, and the window goes on with defaults, writing
  // nothing, not even through a link.
  void settingsAreKeptOnlyInARegularFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("link to nothing") << "dangling";
    QTest::newRow("folder") << "folder";
  }

  void settingsAreKeptOnlyInARegularFile() {
    QFETCH(QString, kind);
    form_.reset();
    // The store's file name is taken before anything is put in its place.
    const std::string path = velkaro::QtSettingsStore().FileName().toStdString();
    {  // a setting that a read of the file would find
      // Written while the file is still regular, so a read through the link would find this value.
      QSettings file(QString::fromStdString(path), QSettings::IniFormat);
      file.setValue("editor/command", "kept +%l %f");
    }
    TempFolder elsewhere;
    const std::string target = elsewhere.path() + "/target.conf";
    // The real file is moved elsewhere; the links point either at it or at nothing.
    std::filesystem::rename(path, target);
    const auto targetBytes = [&] {
      QFile file(QString::fromStdString(target));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = targetBytes();
    if (kind == "pipe") {
      QCOMPARE(::mkfifo(path.c_str(), 0600), 0);
    } else if (kind == "link") {
      std::filesystem::create_symlink(target, path);
    } else if (kind == "dangling") {
      std::filesystem::create_symlink(elsewhere.path() + "/none.conf", path);
    } else {
      std::filesystem::create_directory(path);
    }

    form_ = std::make_unique<TForm1>();  // a pipe read would never return
    // The kept command is not read, not even through a link to its file.
    QVERIFY(form_->Controller().EditorCommand().empty());  // the default
    {
      MessageBoxAnswerer answerer;
      form_->Controller().Start(velkaro::ParseWindowCommandLine({}), "/");
      QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
      QVERIFY2(answerer.text.startsWith("The settings file " +
                                        QString::fromStdString(path) +
                                        " is not a regular file"),
               qPrintable(answerer.text));
      QCOMPARE(answerer.textFormat, Qt::PlainText);
    }
    // Goes on, keeping settings for itself only.
    form_->Controller().SetWatching(true);
    // Settings changed during the run are kept in memory for this window only.
    QVERIFY(form_->Watching());
    form_->SetDataFolder(QString::fromStdString(data_->path()));
    form_.reset();
    // Closing the window leaves the target's bytes as they were, and nothing is made at the
    // dangling link's end.
    QCOMPARE(targetBytes(), before);
    QVERIFY(!std::filesystem::exists(elsewhere.path() + "/none.conf"));
    // symlink_status looks at the entry itself, so a link is seen as a link and the pipe as a
    // pipe.
    const auto status = std::filesystem::symlink_status(path);
    QCOMPARE(std::filesystem::is_fifo(status), kind == "pipe");
    QCOMPARE(std::filesystem::is_symlink(status), kind == "link" || kind == "dangling");
    // Whatever was put in the file's place is removed, and a new window is made for cleanup to
    // drop.
    std::filesystem::remove_all(path);
    form_ = std::make_unique<TForm1>();
  }

  // Help that cannot be written is an error, with its cause.
  void helpOntoAFullDiskFails() {
    QProcess program;
    // Every write to /dev/full fails with ENOSPC, so the help cannot be written out.
    program.setStandardOutputFile(QStringLiteral("/dev/full"));
    program.start(VELKARO_WINDOW_BIN, {QStringLiteral("--help")});
    QVERIFY(program.waitForFinished(10000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    // A non-zero exit code, and the cause given on standard error.
    QVERIFY(program.exitCode() != 0);
    QVERIFY(QString::fromLocal8Bit(program.readAllStandardError())
                .startsWith("velkaro: cannot write the output: "));
  }

  void noDataFolderSaysSoOnAClick() {
    form_->SetDataFolder(QString());
    // With no folder, the status says so instead of naming one.
    QCOMPARE(form_->StatusText(), QStringLiteral("No data folder"));
    MessageBoxAnswerer answerer;
    form_->Button1->click(); WaitForChecks();
    QTRY_VERIFY_WITH_TIMEOUT(answerer.seen, 20000);
    QCOMPARE(answerer.text, QString::fromUtf8(
        "No data folder: choose one with \u201cOpen data folder\u2026\u201d."));
    // The click adds no lines to any list.
    QCOMPARE(AllLines(), QStringList{});
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
