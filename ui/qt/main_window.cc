#include "ui/qt/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCommandLineParser>
#include <QDateTime>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QEventLoop>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFileSystemWatcher>
#include <QInputDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QProcess>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QSaveFile>
#include <QSettings>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "checks/cp1251.h"
#include "checks/env.h"
#include "checks/errors.h"
#include "ui/qt/check_run.h"
#include "ui/qt/list_box.h"
#include "ui/qt/list_box_lines.h"
#include "ui/window_behaviour.h"
#include "ui/window_layout.h"

namespace velkaro {
namespace {

constexpr QSize kCanvasSize(kCanvasWidth, kCanvasHeight);
constexpr QPoint kWindowPosition(kWindowLeft, kWindowTop);
constexpr QSize kFrameSize(kFrameWidth, kFrameHeight);

// Every line of a list box is 13 pixels high and as wide as the widest line
// of its box, so that a long line scrolls sideways. All lines share one size
// (the view asks for the first row's only): it is the width of the line with
// the most bytes, widened whenever a line drawn turns out wider.
class LineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // Both sides of a line's text keep a margin.
  static constexpr int kTextMargins = 8;

  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override {
    const auto* lines = static_cast<const ListBoxModel*>(index.model());
    int width = widest_;
    if (const int longest = lines->LongestRow(); longest >= 0) {
      width = std::max(width, option.fontMetrics.horizontalAdvance(
                                  lines->Line(longest)) + kTextMargins);
    }
    return QSize(std::max(width, 1), kListLineHeight);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    const int width =
        option.fontMetrics.horizontalAdvance(index.data().toString()) +
        kTextMargins;
    if (width > widest_) {
      widest_ = width;
      // The view lays its lines out again once it has finished drawing.
      auto* self = const_cast<LineDelegate*>(this);
      QMetaObject::invokeMethod(
          self, [self, index = QPersistentModelIndex(index)] {
            if (index.isValid()) emit self->sizeHintChanged(index);
          },
          Qt::QueuedConnection);
    }
  }

  void Forget() { widest_ = 0; }

  // A line's tool tip is made when it is asked for, from the source kept
  // with the line.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view,
                 const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const auto* box = static_cast<const ListBox*>(view);
    QToolTip::showText(event->globalPos(),
                       LineToolTip(*box, index.row(), warnings_),
                       view->viewport(), option.rect);
    return true;
  }

  void SetWarnings(WarningLookup warnings) { warnings_ = std::move(warnings); }

 private:
  mutable int widest_ = 0;
  WarningLookup warnings_;
};

// The first local folder among the dropped URLs, or empty.
QString DroppedFolder(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir()) {
      return url.toLocalFile();
    }
  }
  return {};
}

QString AbsoluteFolder(const QString& folder) {
  return QDir::toNativeSeparators(
      QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

QString Utf8(const std::string& text) { return QString::fromStdString(text); }

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"), 8);
  if (QFontInfo(font).family() != font.family()) {
    font = QFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
                 8);
  }
  return font;
}

QString Latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QLabel* AddLabel(QWidget* canvas, const ControlSpec& spec) {
  auto* label = new QLabel(Latin1(spec.caption), canvas);
  label->setTextFormat(Qt::PlainText);
  label->move(spec.left, spec.top);
  label->adjustSize();  // as large as its caption in the window's font
  return label;
}

QPushButton* AddButton(QWidget* canvas, const ControlSpec& spec) {
  auto* button = new QPushButton(Latin1(spec.caption), canvas);
  button->setGeometry(spec.left, spec.top, spec.width, spec.height);
  // Neither button answers Enter from elsewhere in the window.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

ListBox* AddListBox(QWidget* canvas, const ControlSpec& spec) {
  auto* box = new ListBox(canvas);
  box->setGeometry(spec.left, spec.top, spec.width, spec.height);
  box->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  box->setSelectionMode(QAbstractItemView::SingleSelection);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  box->setTextElideMode(Qt::ElideNone);
  box->setWordWrap(false);
  box->setUniformItemSizes(true);
  auto* delegate = new LineDelegate(box);
  box->setItemDelegate(delegate);
  QObject::connect(box->Lines(), &QAbstractItemModel::modelReset, delegate,
                   [delegate] { delegate->Forget(); });
  return box;
}

QKeySequence KeysOf(const CommandSpec& spec) {
  return QKeySequence(Latin1(spec.keys));
}

QString NameOf(const CommandSpec& spec) {
  return QString::fromUtf8(spec.name.data(), qsizetype(spec.name.size()));
}

// The command as an action of `list`, whose keys work while that list has
// the focus, in that list only; Open at line takes Enter on the keypad as
// well as Return.
QAction* NewListAction(const CommandSpec& spec, QWidget* list) {
  auto* action = new QAction(NameOf(spec), list);
  QList<QKeySequence> keys;
  if (!spec.keys.empty()) keys << KeysOf(spec);
  if (spec.command == Command::kOpenAtLine) keys << QKeySequence(Qt::Key_Enter);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WidgetShortcut);
  action->setShortcutVisibleInContextMenu(true);
  list->addAction(action);
  return action;
}

ClockTime Now() {
  const QTime now = QTime::currentTime();
  return {now.hour(), now.minute(), now.second()};
}

}  // namespace

Desktop SystemDesktop() {
  return {
      [](QWidget* parent, const QString& folder) {
        return QFileDialog::getExistingDirectory(
            parent, QStringLiteral("Open data folder"), folder);
      },
      [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Save lines as"), proposed,
            QStringLiteral("Text files (*.txt);;All files (*)"));
      },
      [](const QUrl& url) { return QDesktopServices::openUrl(url); },
      [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
      },
      [](QWidget* parent, const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString command = QInputDialog::getText(
            parent, QStringLiteral("Editor command"),
            QStringLiteral("Command that opens a file at a line (%f the file, "
                           "%l the line), e.g. gvim +%l %f.\nEmpty: the "
                           "desktop's default program."),
            QLineEdit::Normal, current, &ok);
        if (!ok) return std::nullopt;
        return command;
      },
  };
}

StartOptions ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Compares the item and NPC ids and names of a game's Script and client "
      "data, in FOLDER (by default the current folder)."));
  const QCommandLineOption help(
      {QStringLiteral("h"), QStringLiteral("help")},
      QStringLiteral("Print this help and exit."));
  const QCommandLineOption version(QStringLiteral("version"),
                                   QStringLiteral("Print the version and exit."));
  const QCommandLineOption maxRecords(
      QStringLiteral("max-records"),
      QStringLiteral("A table holds at most N records (default %1).")
          .arg(kDefaultMaxRecords),
      QStringLiteral("N"));
  parser.addOption(help);
  parser.addOption(version);
  parser.addOption(maxRecords);
  parser.addPositionalArgument(
      QStringLiteral("FOLDER"),
      QStringLiteral("The folder that holds Script and client."),
      QStringLiteral("[FOLDER]"));
  StartOptions options;
  const QString tryHelp =
      QStringLiteral("\nTry 'velkaro --help' for more information.\n");
  const bool parsed = parser.parse(arguments);
  if (parser.isSet(help)) {
    options.exit = true;
    // Named as the program is installed, however it was started.
    QString text = parser.helpText();
    text.replace(0, text.indexOf(u'['),
                 QStringLiteral("Usage: velkaro [options] "));
    text.replace(QStringLiteral("[options] [options]"),
                 QStringLiteral("[options]"));
    options.output = text;
    return options;
  }
  if (parser.isSet(version)) {
    options.exit = true;
    options.output = QStringLiteral("velkaro " VELKARO_VERSION "\n");
    return options;
  }
  if (!parsed) {
    options.exit = true;
    options.exitCode = 2;
    options.output = QStringLiteral("velkaro: ") + parser.errorText() + tryHelp;
    return options;
  }
  if (parser.isSet(maxRecords)) {
    bool ok = false;
    const int n = parser.value(maxRecords).toInt(&ok);
    if (!ok || n < 1) {
      options.exit = true;
      options.exitCode = 2;
      options.output = QStringLiteral("velkaro: --max-records needs a whole "
                                      "number of at least 1, not '%1'.")
                           .arg(parser.value(maxRecords)) +
                       tryHelp;
      return options;
    }
    options.maxRecords = n;
  }
  const QStringList folders = parser.positionalArguments();
  options.folderGiven = !folders.isEmpty();
  options.folder =
      AbsoluteFolder(folders.isEmpty() ? QDir::currentPath() : folders.first());
  return options;
}

QString DataFolderFromArguments(const QStringList& arguments) {
  return ParseCommandLine(arguments).folder;
}

TForm1::TForm1(QWidget* parent)
    : QWidget(parent),
      desktop_(SystemDesktop()),
      settings_(std::make_unique<QSettings>(
          QSettings::NativeFormat, QSettings::UserScope,
          QStringLiteral("velkaro"), QStringLiteral("velkaro"))) {
  setWindowTitle(Latin1(kWindowCaption));
  setFont(WindowFont());
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);

  // The controls keep their places whatever the window's size; a client
  // area smaller than they need scrolls them all together.
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  auto* canvas = new QWidget;
  canvas->setFixedSize(kCanvasSize);
  // Inside the window before any label measures its caption in the
  // window's font.
  scrollArea_->setWidget(canvas);

  // The controls in the order the window creates them, from the one table
  // of places and captions that both front ends share.
  QLabel** const labels[] = {&Label1, &Label2, &Label3,
                             &Label4, &Label5, &Label6};
  ListBox** const boxes[] = {&ListBox1, &ListBox2, &ListBox3,
                             &ListBox4, &ListBox5, &ListBox6};
  QPushButton** const buttons[] = {&Button1, &Button2};
  int nextButton = 0;
  QWidget* tabOrder[8] = {};
  for (const ControlSpec& spec : kControls) {
    QWidget* control = nullptr;
    switch (spec.kind) {
      case ControlKind::kLabel:
        control = *labels[spec.list - 1] = AddLabel(canvas, spec);
        break;
      case ControlKind::kButton:
        control = *buttons[nextButton++] = AddButton(canvas, spec);
        break;
      case ControlKind::kListBox:
        control = *boxes[spec.list - 1] = AddListBox(canvas, spec);
        break;
    }
    control->setObjectName(Latin1(spec.name));
    if (spec.tab_order >= 0) tabOrder[spec.tab_order] = control;
  }

  for (size_t i = 1; i < std::size(tabOrder); ++i) {
    setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }

  // Below the controls, outside the scrolled canvas (resizeEvent places it).
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("StatusLine"));
  status_->setTextFormat(Qt::PlainText);

  // The window's background and each list offer the window's commands; a
  // folder dropped anywhere on the window becomes the data folder.
  AddWindowActions();
  setContextMenuPolicy(Qt::ActionsContextMenu);
  setAcceptDrops(true);
  for (ListBox* box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5,
                       ListBox6}) {
    AddListActions(box);
  }

  watcher_ = new QFileSystemWatcher(this);
  settle_.setSingleShot(true);
  settle_.setInterval(kWatchSettleMilliseconds);
  // Each change, also a file saved in several writes, starts the wait anew.
  connect(watcher_, &QFileSystemWatcher::fileChanged, &settle_,
          qOverload<>(&QTimer::start));
  connect(watcher_, &QFileSystemWatcher::directoryChanged, &settle_,
          qOverload<>(&QTimer::start));
  connect(&settle_, &QTimer::timeout, this, [this] {
    if (running_ != nullptr) {  // after the check that runs
      settle_.start();
      return;
    }
    // An editor that saves by renaming leaves the watch on the old file.
    WatchFiles();
    autoCheck_ = true;
    CheckAll();
    autoCheck_ = false;
  });

  maxRecords_ =
      settings_->value(Latin1(kSettingMaxRecords), kDefaultMaxRecords).toInt();
  if (maxRecords_ < 1) maxRecords_ = kDefaultMaxRecords;
  tables_ = std::make_unique<CheckTables>(maxRecords_);
  SetDataFolder(QDir::currentPath());

  connect(Button1, &QPushButton::clicked, this,
          [this] { RunShowingErrors(CheckKind::kItems); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { RunShowingErrors(CheckKind::kNpcs); });

  // Where no window system reports a frame, the client area takes the
  // frame's size.
  move(kWindowPosition);
  resize(kFrameSize);
  Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() { RunButtonCheck(CheckKind::kItems); }

void TForm1::Button2Click() { RunButtonCheck(CheckKind::kNpcs); }

void TForm1::RunButtonCheck(CheckKind check) {
  if (env_ == nullptr) {
    if (replacing_) ClearListsOf(check);
    throw CheckError(kNoDataFolder);
  }
  // The check reads on a thread of its own; this waits for it in an event
  // loop of its own, so the window repaints, shows the progress of a long
  // check and can cancel it, and a click still returns only when its lines
  // are in the boxes.
  QEventLoop loop;
  CheckRun run(check, QFile::encodeName(dataFolder_).toStdString(), *tables_,
               [&loop] {
                 QMetaObject::invokeMethod(&loop, &QEventLoop::quit,
                                           Qt::QueuedConnection);
               });
  running_ = &run;
  if (checkStarted_) checkStarted_();
  if (!run.Done()) {
    QProgressDialog progress(QString(), QStringLiteral("Cancel"), 0, 1000,
                             this);
    progress.setObjectName(QStringLiteral("CheckProgress"));
    progress.setWindowTitle(QCoreApplication::applicationName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(kProgressDelayMilliseconds);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    connect(&progress, &QProgressDialog::canceled, this, [&run] { run.Cancel(); });
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&run, &progress] {
      const uint64_t total = run.BytesTotal(), done = run.BytesRead();
      progress.setLabelText(Utf8(ProgressText(done, total)));
      progress.setValue(total == 0 ? 0 : int(done * 1000 / total));
    });
    tick.start(100);
    loop.exec();
  }
  running_ = nullptr;
  CheckResult result = run.Take();
  if (result.cancelled) throw CheckRunCancelled();
  if (replacing_) ClearListsOf(check);
  if (result.error) std::rethrow_exception(result.error);
  std::vector<Warning>& warnings =
      check == CheckKind::kItems ? itemWarnings_ : npcWarnings_;
  warnings = std::move(result.warnings);
  warningsRead_ = result.warnings_read;
  const ButtonBehaviour& button = ButtonFor(check);
  for (size_t i = 0; i < 3; ++i) {
    ListBoxLines lines(BoxOf(button.lists[i]), dataFolder_);
    for (const HeldFinding& finding : result.lists[i]) lines.append(finding.View());
  }
}

void TForm1::CancelCheck() {
  if (running_ != nullptr) running_->Cancel();
}

ListBox* TForm1::BoxOf(int list) const {
  ListBox* const boxes[] = {ListBox1, ListBox2, ListBox3,
                            ListBox4, ListBox5, ListBox6};
  return boxes[list - 1];
}

void TForm1::CheckAll() {
  if (running_ != nullptr) return;  // one check at a time
  // Each check's lists are emptied as its lines arrive, or as it fails; a
  // cancelled check leaves them as they were.
  replacing_ = true;
  RunShowingErrors(CheckKind::kItems);
  RunShowingErrors(CheckKind::kNpcs);
  replacing_ = false;
}

void TForm1::ClearListsOf(CheckKind check) {
  for (int list : ButtonFor(check).lists) BoxOf(list)->Clear();
}

void TForm1::SetDataFolder(const QString& folder) {
  const QString absolute = folder.isEmpty() ? QString() : AbsoluteFolder(folder);
  if (absolute != dataFolder_) {
    for (ListBox* box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5,
                         ListBox6}) {
      box->Clear();
    }
    itemOutcome_.reset();
    npcOutcome_.reset();
    itemWarnings_.clear();
    npcWarnings_.clear();
  }
  dataFolder_ = absolute;
  if (dataFolder_.isEmpty()) {
    env_.reset();
  } else {
    env_ = NewDiskEnv(QFile::encodeName(dataFolder_).toStdString());
    settings_->setValue(Latin1(kSettingLastFolder), dataFolder_);
  }
  const std::string shown = dataFolder_.toStdString();
  Button1->setToolTip(Utf8(ButtonToolTip(CheckKind::kItems, shown)));
  Button2->setToolTip(Utf8(ButtonToolTip(CheckKind::kNpcs, shown)));
  WatchFiles();
  ShowStatus();
}

void TForm1::SetMaxRecords(int maxRecords) {
  if (running_ != nullptr || maxRecords == maxRecords_) return;
  maxRecords_ = maxRecords;
  tables_ = std::make_unique<CheckTables>(maxRecords_);
}

QString TForm1::StatusText() const { return status_->text(); }

void TForm1::ShowStatus() {
  const QString text = Utf8(
      StatusLine(dataFolder_.toStdString(), itemOutcome_, npcOutcome_));
  status_->setText(text);
  status_->setToolTip(text);
}

QAction* TForm1::WindowAction(Command command) const {
  for (const auto& [c, action] : windowActions_) {
    if (c == command) return action;
  }
  return nullptr;
}

void TForm1::AddWindowActions() {
  for (const CommandSpec& spec : kCommands) {
    if (spec.key_scope != KeyScope::kWindow) continue;
    auto* action = new QAction(NameOf(spec), this);
    action->setShortcut(KeysOf(spec));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    action->setCheckable(spec.checkable);
    windowActions_.emplace_back(spec.command, action);
    if (spec.menus & kBackgroundMenu) {
      if (spec.separator_before) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        addAction(separator);
      }
      addAction(action);
    }
  }
  connect(WindowAction(Command::kCheckAll), &QAction::triggered, this,
          &TForm1::CheckAll);
  connect(WindowAction(Command::kCopyReport), &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(ReportText()); });
  connect(WindowAction(Command::kOpenDataFolder), &QAction::triggered, this,
          &TForm1::ChooseDataFolder);
  connect(WindowAction(Command::kSetEditorCommand), &QAction::triggered, this,
          &TForm1::ChooseEditorCommand);
  connect(WindowAction(Command::kShowWarnings), &QAction::triggered, this,
          &TForm1::ShowWarnings);
  QAction* watch = WindowAction(Command::kWatchFiles);
  watch->setChecked(
      settings_->value(Latin1(kSettingWatchFiles), false).toBool());
  connect(watch, &QAction::toggled, this, [this](bool on) {
    settings_->setValue(Latin1(kSettingWatchFiles), on);
    WatchFiles();
  });
}

void TForm1::AddListActions(ListBox* box) {
  int list = 0;
  for (const ControlSpec& spec : kControls) {
    if (spec.name == box->objectName().toLatin1().toStdString()) list = spec.list;
  }
  for (const CommandSpec& spec : kCommands) {
    if (!(spec.menus & kListMenu)) continue;
    if (spec.separator_before) {
      auto* separator = new QAction(box);
      separator->setSeparator(true);
      box->addAction(separator);
    }
    if (spec.key_scope == KeyScope::kWindow) {
      if (QAction* shared = WindowAction(spec.command)) box->addAction(shared);
      continue;
    }
    QAction* action = NewListAction(spec, box);
    switch (spec.command) {
      case Command::kOpenAtLine:
        connect(action, &QAction::triggered, this, [this, box] {
          if (const QModelIndex current = box->currentIndex(); current.isValid()) {
            OpenAtLine(*box, current.row());
          }
        });
        break;
      case Command::kCopyLine:
        connect(action, &QAction::triggered, box, [box] {
          if (const QModelIndex current = box->currentIndex(); current.isValid()) {
            QGuiApplication::clipboard()->setText(box->Line(current.row()));
          }
        });
        break;
      case Command::kCopyAllLines:
        connect(action, &QAction::triggered, box, [box] {
          QGuiApplication::clipboard()->setText(AllLinesText(*box));
        });
        break;
      case Command::kSaveLinesAs:
        connect(action, &QAction::triggered, this,
                [this, box, list] { SaveLines(*box, list); });
        break;
      case Command::kClearList:
        connect(action, &QAction::triggered, box, [box] { box->Clear(); });
        break;
      default:
        break;
    }
  }
  box->setContextMenuPolicy(Qt::ActionsContextMenu);
  static_cast<LineDelegate*>(box->itemDelegate())
      ->SetWarnings([this](const SourceFile& file, int64_t line) {
        return WarningsOf(file.folder, file.name, line);
      });
  connect(box, &QAbstractItemView::doubleClicked, this,
          [this, box](const QModelIndex& index) {
            OpenAtLine(*box, index.row());
          });
}

void TForm1::ChooseDataFolder() {
  if (running_ != nullptr) return;
  const QString start =
      !dataFolder_.isEmpty()
          ? dataFolder_
          : settings_->value(Latin1(kSettingLastFolder)).toString();
  const QString folder = desktop_.chooseFolder(this, start);
  if (!folder.isEmpty()) SetDataFolder(folder);
}

void TForm1::ChooseEditorCommand() {
  const std::optional<QString> command = desktop_.chooseEditorCommand(
      this, settings_->value(Latin1(kSettingEditorCommand)).toString());
  if (command) settings_->setValue(Latin1(kSettingEditorCommand), *command);
}

void TForm1::SetWatching(bool on) {
  WindowAction(Command::kWatchFiles)->setChecked(on);
}

bool TForm1::Watching() const {
  return WindowAction(Command::kWatchFiles)->isChecked();
}

void TForm1::WatchFiles() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) {
    watcher_->removePaths(watcher_->directories());
  }
  if (!Watching() || env_ == nullptr) {
    settle_.stop();
    return;
  }
  QStringList paths;
  for (std::string_view name : kDataFiles) {
    const QString path =
        QFile::decodeName(env_->DiskPath(std::string(name)).c_str());
    if (QFileInfo::exists(path)) paths << path;
    // A file saved by renaming a new one in its place, or made anew, shows
    // as a change of its folder.
    const QString folder = QFileInfo(path).absolutePath();
    if (!paths.contains(folder) && QFileInfo(folder).isDir()) paths << folder;
  }
  if (!paths.isEmpty()) watcher_->addPaths(paths);
}

void TForm1::SaveLines(const ListBox& box, int list) {
  const QString proposed =
      QDir(dataFolder_.isEmpty() ? QDir::currentPath() : dataFolder_)
          .filePath(Utf8(ProposedSaveName(list)));
  QString path = desktop_.chooseSaveFile(this, proposed);
  if (path.isEmpty()) return;
  path = Utf8(WithTextExtension(path.toStdString()));
  // Saving puts a new file in the target's place: a device or a pipe there
  // would be replaced by a file rather than written to.
  const QFileInfo target(path);
  if (target.exists() && !target.isFile()) {
    ShowMessage(Utf8(std::string(kCannotSave)),
                Utf8(NotARegularFileText(
                    QDir::toNativeSeparators(path).toStdString())));
    return;
  }
  const QByteArray bytes = AllLinesText(box).toUtf8();
  QSaveFile file(path);
  // A write may only fill QSaveFile's buffer; its failure shows in the
  // flush, which has to succeed before commit puts the file in place.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes) != bytes.size() || !file.flush() ||
      file.error() != QFileDevice::NoError || !file.commit()) {
    const QString reason = file.errorString();
    file.cancelWriting();
    ShowSaveError(path, reason);
  }
}

void TForm1::ShowSaveError(const QString& path, const QString& reason) {
  ShowMessage(Utf8(std::string(kCannotSave)),
              QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path),
                                           reason));
}

void TForm1::ShowMessage(const QString& text, const QString& informative) {
  QMessageBox message(QMessageBox::Critical,
                      QCoreApplication::applicationName(), text,
                      QMessageBox::Ok, this);
  message.setInformativeText(informative);
  message.exec();
  activateWindow();
}

void TForm1::OpenAtLine(const ListBox& box, int row) {
  const LineSource source = box.SourceOf(row);
  if (!source.exists()) return;
  const SourceFile& file = SourceFileAt(source.file);
  OpenFileAtLine(file.folder, file.name, source.line);
}

void TForm1::OpenFileAtLine(const QString& folder, const std::string& file,
                            int64_t line) {
  const std::string path =
      NewDiskEnv(QFile::encodeName(folder).toStdString())->DiskPath(file);
  const QString shown = QFile::decodeName(path.c_str());
  const QString command =
      settings_->value(Latin1(kSettingEditorCommand)).toString().trimmed();
  if (!command.isEmpty()) {
    const std::vector<std::string> words =
        EditorArguments(command.toStdString(), shown.toStdString(), line);
    QStringList arguments;
    for (size_t i = 1; i < words.size(); ++i) arguments << Utf8(words[i]);
    if (!words.empty() && desktop_.startProgram(Utf8(words[0]), arguments)) {
      return;
    }
  }
  if (desktop_.openUrl(QUrl::fromLocalFile(shown))) return;
  ShowMessage(Utf8(CannotOpenText(shown.toStdString(), !command.isEmpty())));
}

std::string TForm1::WarningsOf(const QString& folder, const std::string& file,
                               int64_t line) const {
  if (folder != dataFolder_) return {};
  std::string texts = WarningsAt(itemWarnings_, file, line);
  const std::string npcs = WarningsAt(npcWarnings_, file, line);
  if (!texts.empty() && !npcs.empty()) texts += '\n';
  return texts + npcs;
}

void TForm1::ShowWarnings() {
  if (warningsDialog_ == nullptr) {
    warningsDialog_ = new QDialog(this);
    warningsDialog_->setWindowTitle(QStringLiteral("Warnings"));
    warningsDialog_->resize(700, 300);
    auto* list = new QListWidget(warningsDialog_);
    list->setObjectName(QStringLiteral("WarningsList"));
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* layout = new QVBoxLayout(warningsDialog_);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, warningsDialog_);
    connect(buttons, &QDialogButtonBox::rejected, warningsDialog_, &QDialog::hide);
    layout->addWidget(buttons);
    const auto open = [this, list] {
      if (QListWidgetItem* item = list->currentItem();
          item != nullptr && item->data(Qt::UserRole + 1).toLongLong() > 0) {
        OpenFileAtLine(dataFolder_, item->data(Qt::UserRole).toString().toStdString(),
                       item->data(Qt::UserRole + 1).toLongLong());
      }
    };
    const auto add = [list](const CommandSpec& spec, auto done) {
      QObject::connect(NewListAction(spec, list), &QAction::triggered, list, done);
    };
    add(CommandOf(Command::kOpenAtLine), open);
    add(CommandOf(Command::kCopyLine), [list] {
      if (QListWidgetItem* item = list->currentItem()) {
        QGuiApplication::clipboard()->setText(item->text());
      }
    });
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(list, &QListWidget::itemDoubleClicked, this, open);
  }
  FillWarningsList();
  warningsDialog_->show();
  warningsDialog_->raise();
}

void TForm1::FillWarningsList() {
  if (warningsDialog_ == nullptr) return;
  auto* list = warningsDialog_->findChild<QListWidget*>(QStringLiteral("WarningsList"));
  list->clear();
  for (const std::vector<Warning>* warnings : {&itemWarnings_, &npcWarnings_}) {
    for (const Warning& warning : *warnings) {
      auto* item = new QListWidgetItem(Utf8(WarningListLine(warning)), list);
      item->setData(Qt::UserRole, QString::fromStdString(warning.file));
      item->setData(Qt::UserRole + 1, qlonglong(warning.line));
    }
  }
  if (list->count() == 0) {
    new QListWidgetItem(QStringLiteral("No warnings in the files the last "
                                       "checks read."),
                        list);
  }
}

QString TForm1::ReportText() const {
  std::array<std::vector<ReportLine>, 6> lists;
  for (int list = 1; list <= 6; ++list) {
    const ListBox* box =
        findChild<ListBox*>(QStringLiteral("ListBox%1").arg(list));
    for (int row = 0; row < box->Count(); ++row) {
      const LineSource source = box->SourceOf(row);
      ReportLine line;
      line.text = box->Line(row).toStdString();
      if (source.exists()) {
        line.source = {SourceFileAt(source.file).name, source.line};
        line.mismatch = source.client_file != LineSource::kNotAMismatch;
        if (source.client_file >= 0) {
          line.client = {SourceFileAt(source.client_file).name,
                         source.client_line};
        }
      }
      lists[size_t(list - 1)].push_back(std::move(line));
    }
  }
  const QString time =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  return Utf8(velkaro::ReportText(dataFolder_.toStdString(),
                                  time.toStdString(), lists));
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFolder(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedFolder(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString folder = DroppedFolder(event->mimeData());
  if (folder.isEmpty() || running_ != nullptr) return;
  SetDataFolder(folder);
  event->acceptProposedAction();
}

void TForm1::RunShowingErrors(CheckKind check) {
  if (running_ != nullptr) return;  // one check at a time
  const ButtonBehaviour& button = ButtonFor(check);
  // Check all counts from empty lists.
  qsizetype before[3] = {};
  for (size_t i = 0; i < 3 && !replacing_; ++i) {
    before[i] = BoxOf(button.lists[i])->Count();
  }
  CheckOutcome outcome;
  std::optional<ErrorBox> error;
  std::vector<Warning>& warnings =
      check == CheckKind::kItems ? itemWarnings_ : npcWarnings_;
  warnings.clear();
  warningsRead_ = false;
  try {
    RunButtonCheck(check);
  } catch (const CheckRunCancelled&) {
    outcome.end = CheckOutcome::End::kCancelled;
  } catch (const std::exception& e) {
    error = env_ != nullptr
                ? ErrorBoxFor(*env_, e, dataFolder_.toStdString())
                : ErrorBox{Cp1251ToUtf8(WithFullStop(e.what())), {}, {}, {}};
  }
  outcome.time = Now();
  for (size_t i = 0; i < 3; ++i) {
    outcome.counts[i] = BoxOf(button.lists[i])->Count() - before[i];
  }
  if (error) {
    outcome.end = CheckOutcome::End::kFailed;
    outcome.error = error->text;
    warnings.clear();
  } else if (warningsRead_) {
    outcome.warnings = int64_t(warnings.size());
  }
  (check == CheckKind::kItems ? itemOutcome_ : npcOutcome_) = outcome;
  ShowStatus();
  FillWarningsList();
  // A check that runs by itself, when files change, says what went wrong
  // in the status line only, rather than in a box in the middle of an edit.
  if (!error || autoCheck_) return;
  QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                  Utf8(error->text), QMessageBox::Ok, this);
  QString where = Utf8(error->where);
  if (!error->missing.empty()) where += u'\n' + Utf8(error->missing);
  box.setInformativeText(where);
  // A folder is read best whole: the box grows to it rather than breaking
  // the path at its slashes.
  if (auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel")) {
    label->setWordWrap(false);
  }
  box.exec();
  // The window is active again with the focus where it was, also where no
  // window manager hands the activation back.
  activateWindow();
}

void TForm1::keyPressEvent(QKeyEvent* event) {
  // A push button that is not a default button passes Enter on to its
  // window; here Enter clicks the focused button, as Space does.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void TForm1::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A window manager that frames the window moves its client area inside
  // the frame; only then are the frame's margins known.
  if (!fittedToFrame_) FitToFrame();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The status line takes a strip below the controls where the client area
  // has room for it; a smaller client area is left wholly to the controls.
  const QSize size = event->size();
  const bool room = size.height() >= kCanvasHeight + kStatusHeight;
  scrollArea_->setGeometry(0, 0, size.width(),
                           size.height() - (room ? kStatusHeight : 0));
  status_->setGeometry(kStatusLeft, size.height() - kStatusHeight,
                       std::max(0, size.width() - 2 * kStatusLeft),
                       kStatusHeight);
  status_->setVisible(room);
}

void TForm1::FitToFrame() {
  const QSize margins = frameGeometry().size() - geometry().size();
  if (margins.width() <= 0 && margins.height() <= 0) return;
  fittedToFrame_ = true;
  resize((kFrameSize - margins)
             .expandedTo(kCanvasSize + QSize(0, kStatusHeight)));
}

}  // namespace velkaro
