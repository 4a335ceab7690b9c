#include "ui/qt/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QUrl>

#include "ui/language_menu.h"
#include "ui/qt/commands.h"
#include "ui/qt/list_box.h"
#include "ui/qt/more_checks_window.h"
#include "ui/qt/status_strip.h"
#include "ui/qt/system_language.h"
#include "ui/window_layout.h"
#include "ui/window_texts.h"

namespace velkaro {
namespace {

constexpr QSize kCanvasSize(kCanvasWidth, kCanvasHeight);
constexpr QSize kFrameSize(kFrameWidth, kFrameHeight);
// The status line's lines at the start size: the counts of both checks and
// of a further one.
constexpr int kStartStatusLines = 3;

// The first local file or folder among the dropped URLs, or empty.
QString DroppedPath(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile() && QFileInfo::exists(url.toLocalFile())) {
      return url.toLocalFile();
    }
  }
  return {};
}

QFont WindowFont() {
  QFont font(QStringLiteral("MS Sans Serif"), 8);
  if (QFontInfo(font).family() != font.family()) {
    font = QFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family(),
                 8);
  }
  return font;
}

QLabel* AddLabel(QWidget* canvas, const ControlSpec& spec) {
  auto* label = new QLabel(QtText(spec.caption), canvas);
  label->setTextFormat(Qt::PlainText);
  label->adjustSize();  // as large as its caption in the window's font
  return label;
}

QPushButton* AddButton(QWidget* canvas, const ControlSpec& spec) {
  auto* button = new QPushButton(QtText(spec.caption), canvas);
  // Neither button answers Enter from elsewhere in the window.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

// What a dialog that offers to choose a path gave: nothing when cancelled.
std::optional<std::string> Chosen(const QString& path) {
  return path.isEmpty() ? std::nullopt : std::optional<std::string>(path.toStdString());
}

}  // namespace

Desktop SystemDesktop(const Catalog& texts) {
  return {
      [texts](QWidget* parent, const QString& folder) {
        return QFileDialog::getExistingDirectory(
            parent, QtText(texts.Tr("Open data folder")), folder);
      },
      [texts](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            parent, QtText(texts.Tr("Save lines as")), proposed,
            QtText(texts.Tr("Text files (*.txt);;All files (*)")), nullptr,
            QFileDialog::DontConfirmOverwrite);
      },
      [](const QUrl& url) { return QDesktopServices::openUrl(url); },
      [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
      },
      // The dialogs' standard buttons follow the window's language through
      // the translators the program installs (ui/qt/system_language.h).
      [texts](QWidget* parent, const QString& current) -> std::optional<QString> {
        bool ok = false;
        const QString command = QInputDialog::getText(
            parent, QtText(texts.Tr("Editor command")),
            QtText(texts.Tr("Command that opens a file at a line (%f the file, %l "
                            "the line), e.g. gvim +%l %f, code -g %f:%l.\nEmpty: "
                            "the desktop's default program.")),
            QLineEdit::Normal, current, &ok);
        return ok ? std::optional<QString>(command) : std::nullopt;
      },
      [texts](QWidget* parent, const QString& path) {
        QMessageBox box(QMessageBox::Question,
                        QCoreApplication::applicationName(),
                        QtText(ReplaceQuestion(texts, QDir::toNativeSeparators(path).toStdString())),
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
      },
      [texts](QWidget* parent, const QString& prompt, int current) -> std::optional<int> {
        bool ok = false;
        const int limit = QInputDialog::getInt(parent, QtText(texts.Tr(kRecordLimitTitle)),
                                               prompt, current, 1, kMostRecords, 1, &ok);
        return ok ? std::optional<int>(limit) : std::nullopt;
      },
  };
}

QtSettingsStore::QtSettingsStore() {
  // Where QSettings keeps the window's file, learnt from a name beside it
  // that is never read or written: opening the file itself would read it,
  // and a pipe there would never answer.
  const QString beside =
      QSettings(QSettings::NativeFormat, QSettings::UserScope,
                QStringLiteral("velkaro"), QStringLiteral("velkaro-place"))
          .fileName();
  const QFileInfo place(beside);
  path_ = place.dir().filePath(QStringLiteral("velkaro.") + place.suffix());
  refused_ = Check();
  if (!refused_.empty() || !QFileInfo::exists(path_)) return;
  const QSettings file(path_, QSettings::IniFormat);
  for (const QString& key : file.allKeys()) {
    values_[key.toStdString()] = file.value(key).toString().toStdString();
  }
}

std::string QtSettingsStore::Check() const {
  const QFileInfo file(path_);
  if (!file.isSymLink() && (!file.exists() || file.isFile())) return {};
  // Refused, the settings say no language: the system's is the window's.
  return SettingsRefusedText(Catalog(SystemLanguage(SystemUiLanguages())),
                             QDir::toNativeSeparators(path_).toStdString());
}

std::optional<std::string> QtSettingsStore::Text(std::string_view key) {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void QtSettingsStore::SetText(std::string_view key, const std::string& value) {
  values_[std::string(key)] = value;
  // Looked at again before each write: the file may have been replaced.
  if (!refused_.empty() || !(refused_ = Check()).empty()) return;
  QSettings file(path_, QSettings::IniFormat);
  file.setValue(QtText(key), QtText(value));
  file.sync();
}

TForm1::TForm1(QWidget* parent, ControllerOptions options)
    : QWidget(parent), desktop_(SystemDesktop()) {
  setWindowTitle(QtText(kWindowCaption));
  setFont(WindowFont());
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);
  WindowView& view = *this;
  controller_ = std::make_unique<WindowController>(view, settings_,
                                                   std::move(options));
  desktop_ = SystemDesktop(controller_->Texts());
  // The lists' menus hold the window's actions too.
  AddWindowActions();
  CreateControls();
  setContextMenuPolicy(Qt::ActionsContextMenu);
  setAcceptDrops(true);
  AddLanguageMenu();
  CommandsChanged();

  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this,
          [this] { controller_->OnFilesChanged(); });
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this,
          [this] { controller_->OnFilesChanged(); });
  for (WindowTimer timer : {WindowTimer::kSettle, WindowTimer::kProgress}) {
    TimerOf(timer)->setSingleShot(true);
    connect(TimerOf(timer), &QTimer::timeout, this, [this, timer] { controller_->OnTimer(timer); });
  }

  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  controller_->SetFolder({});

  // Where no window system reports a frame, the client area takes the
  // frame's size.
  move(kWindowLeft, kWindowTop);
  startSize_ = kFrameSize;
  resize(kFrameSize);
  Button1->setFocus();
}

void TForm1::CreateControls() {
  // The controls keep their places whatever the window's size (LayOut puts
  // them there); a client area smaller than they need scrolls them all
  // together.
  scrollArea_ = new QScrollArea(this);
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->viewport()->setBackgroundRole(QPalette::Window);
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  auto* canvas = canvas_ = new QWidget;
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
        control = *boxes[spec.list - 1] =
            new ListBox(canvas, *controller_, spec.list, windowActions_);
        break;
    }
    control->setObjectName(QtText(spec.name));
    controls_.push_back(control);
    if (spec.tab_order >= 0) tabOrder[spec.tab_order] = control;
  }
  for (size_t i = 1; i < std::size(tabOrder); ++i) {
    setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }
  // Below the controls, outside the scrolled canvas (resizeEvent places it).
  status_ = new StatusStrip(this);
  status_->setObjectName(QStringLiteral("StatusLine"));
}

// ---- Calls into the controller ------------------------------------------

void TForm1::Button1Click() { controller_->ClickButton(0); }
void TForm1::Button2Click() { controller_->ClickButton(1); }
void TForm1::CheckAll() { controller_->CheckAll(); }

QString TForm1::DataFolder() const { return QtText(controller_->Folder()); }

void TForm1::SetDataFolder(const QString& folder) {
  controller_->SetFolder(folder.toStdString());
}

QString TForm1::StatusText() const { return status_->text(); }

ListBox* TForm1::BoxOf(int list) const {
  ListBox* const boxes[] = {ListBox1, ListBox2, ListBox3,
                            ListBox4, ListBox5, ListBox6};
  return boxes[list - 1];
}

void TForm1::AddLanguageMenu() {
  const Catalog& texts = controller_->Texts();
  languageMenu_ = new QMenu(QtText(LanguageMenuTitle(texts)), this);
  languageMenu_->setObjectName(QStringLiteral("LanguageMenu"));
  auto* choices = new QActionGroup(languageMenu_);
  for (const LanguageMenuItem& item : LanguageMenuItems(texts)) {
    QAction* action = languageMenu_->addAction(QtText(item.text));
    action->setCheckable(true);
    action->setChecked(item.choice == controller_->LanguageChosen());
    choices->addAction(action);
    connect(action, &QAction::triggered, this,
            [this, choice = item.choice] { controller_->ChooseLanguage(choice); });
  }
  for (QWidget* widget : std::initializer_list<QWidget*>{
           this, ListBox1, ListBox2, ListBox3, ListBox4, ListBox5, ListBox6}) {
    AddSeparator(widget);
    widget->addAction(languageMenu_->menuAction());
  }
}

void TForm1::AddWindowActions() {
  for (const CommandSpec& spec : kCommands) {
    if (spec.key_scope != KeyScope::kWindow || spec.name.empty()) continue;
    QAction* action =
        NewCommandAction(spec.command, this, Qt::WindowShortcut, controller_->Texts());
    windowActions_.emplace_back(spec.command, action);
    connect(action, &QAction::triggered, this,
            [this, command = spec.command] { controller_->Run(command); });
    if (spec.menus & kBackgroundMenu) {
      if (spec.separator_before) AddSeparator(this);
      addAction(action);
    }
  }
  // Keys of no menu item (Escape, Shift+F10) are shortcuts, which no menu
  // shows.
  for (const KeyBinding& key : KeyTable()) {
    if (!CommandOf(key.command).name.empty() || key.command == Command::kContextMenu) continue;
    auto* shortcut = new QShortcut(QKeySequence(QString::fromStdString(key.text)), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this,
            [this, command = key.command] { controller_->Run(command); });
  }
  BindContextMenuKey(this);
}

void TForm1::ShowWarnings() {
  if (warnings_ == nullptr) warnings_ = new WarningsWindow(*controller_, this);
  warnings_->Present();
}

// ---- WindowView -----------------------------------------------------------

void TForm1::ShowLines(int list, const HeldLines& lines, size_t first) {
  BoxOf(list)->ShowLines(lines, first);
}

void TForm1::ClearList(int list) { BoxOf(list)->Clear(); }

void TForm1::ShowStatus(const std::string& text) {
  ShowStatusParts({{StatusPart::Kind::kCheck, text}});
}

void TForm1::ShowStatusParts(const std::vector<StatusPart>& parts) {
  status_->SetParts(parts);
  LayOut();  // the status line may take more or fewer lines
}

void TForm1::CommandsChanged() {
  for (const auto& [command, action] : windowActions_) {
    action->setEnabled(controller_->Enabled(command));
    if (action->isCheckable()) action->setChecked(controller_->Checked(command));
  }
  for (int list = 1; list <= 6; ++list) BoxOf(list)->Refresh();
}

void TForm1::SetButtonToolTip(size_t button, const std::string& text) {
  (button == 0 ? Button1 : Button2)->setToolTip(PlainToolTip(QtText(text)));
}

void TForm1::ShowProgress(const std::string& text, int per_mille) {
  if (progress_ == nullptr) {
    progress_ = new QProgressDialog(QString(), QtText(controller_->Texts().Tr("Cancel")), 0,
                                    1000, this);
    progress_->setObjectName(QStringLiteral("CheckProgress"));
    progress_->setWindowTitle(QCoreApplication::applicationName());
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    connect(progress_, &QProgressDialog::canceled, this,
            [this] { controller_->Cancel(); });
  }
  progress_->setLabelText(QtText(text));
  progress_->setValue(per_mille);
  progress_->show();
}

void TForm1::HideProgress() {
  if (progress_ == nullptr) return;
  progress_->hide();
  // The window is active again with the focus where it was.
  activateWindow();
}

void TForm1::WarningsChanged() {
  if (warnings_ != nullptr) warnings_->Refill();
}

void TForm1::ShowMoreChecks() {
  if (moreChecks_ == nullptr) moreChecks_ = new MoreChecksWindow(*controller_, this);
  moreChecks_->Present();
}

void TForm1::MoreChecksChanged() {
  if (moreChecks_ != nullptr) moreChecks_->Refill();
}

bool TForm1::ShowBox(QMessageBox::Icon icon, const std::string& text,
                     const std::string& detail, bool whole, const std::string& offer,
                     std::string_view title) {
  QMessageBox box(icon, title.empty() ? QCoreApplication::applicationName() : QtText(title),
                  QtText(text), QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.setInformativeText(QtText(detail));
  // A folder is read best whole: the box grows to it rather than breaking
  // the path at its slashes; a path is no markup.
  if (auto* label = box.findChild<QLabel*>("qt_msgbox_informativelabel")) {
    label->setWordWrap(!whole);
    label->setTextFormat(Qt::PlainText);
  }
  QPushButton* again = nullptr;
  if (!offer.empty()) {
    again = box.addButton(QtText(offer), QMessageBox::AcceptRole);
    again->setObjectName(QStringLiteral("CheckAgain"));
    box.setDefaultButton(again);
  }
  box.exec();
  // The window is active again with the focus where it was, also where no
  // window manager hands the activation back.
  activateWindow();
  return again != nullptr && box.clickedButton() == again;
}

void TForm1::ShowError(const ErrorBox& error) {
  ShowBox(QMessageBox::Critical, error.text, ErrorBoxDetail(error), true);
}

bool TForm1::AskAfterError(const ErrorBox& error, const std::string& question,
                           const std::string& offer) {
  return ShowBox(QMessageBox::Critical, error.text, ErrorBoxDetail(error, question), false,
                 offer);
}

void TForm1::ShowAbout(const std::string& text) {
  ShowBox(QMessageBox::Information, text, {}, false, {},
          controller_->Texts().Tr(CommandOf(Command::kAbout).name));
}

std::optional<int> TForm1::AskRecordLimit(int current) {
  if (!desktop_.askRecordLimit) return std::nullopt;
  return desktop_.askRecordLimit(
      this, QtText(RecordLimitPrompt(controller_->Texts(), ShownName(controller_->Folder()))),
      current);
}

void TForm1::ShowMessage(const std::string& text, const std::string& detail) {
  ShowBox(QMessageBox::Critical, text, detail, false);
}

bool TForm1::AskReplace(const std::string& path) {
  return desktop_.askReplace && desktop_.askReplace(this, QtText(path));
}

std::optional<std::string> TForm1::ChooseFolder(const std::string& start) {
  return Chosen(desktop_.chooseFolder(this, QtText(start)));
}

std::optional<std::string> TForm1::ChooseSaveFile(const std::string& proposed) {
  return Chosen(QDir::toNativeSeparators(desktop_.chooseSaveFile(this, QtText(proposed))));
}

std::optional<std::string> TForm1::AskEditorCommand(const std::string& current) {
  const std::optional<QString> command = desktop_.chooseEditorCommand(this, QtText(current));
  return command ? std::optional<std::string>(command->toStdString()) : std::nullopt;
}

void TForm1::PutOnClipboard(const std::string& text) {
  QGuiApplication::clipboard()->setText(QtText(text));
}

bool TForm1::StartProgram(const std::vector<std::string>& words) {
  QStringList arguments;
  for (size_t i = 1; i < words.size(); ++i) arguments << QtText(words[i]);
  return desktop_.startProgram(QtText(words.at(0)), arguments);
}

bool TForm1::OpenWithDesktop(const std::string& path) {
  return desktop_.openUrl(QUrl::fromLocalFile(QtText(path)));
}

std::string TForm1::WriteFileSafely(const std::string& path,
                                    const std::string& bytes) {
  QSaveFile file(QtText(path));
  // A write may only fill QSaveFile's buffer; its failure shows in the
  // flush, which has to succeed before commit puts the file in place.
  if (file.open(QIODevice::WriteOnly) &&
      file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) &&
      file.flush() && file.error() == QFileDevice::NoError && file.commit()) {
    return {};
  }
  const std::string reason = file.errorString().toStdString();
  file.cancelWriting();
  return reason.empty() ? std::string(controller_->Texts().Tr("the file could not be written"))
                        : reason;
}

LocalTime TForm1::Now() {
  const QDateTime now = QDateTime::currentDateTime();
  return {now.date().year(), now.date().month(),  now.date().day(),
          now.time().hour(), now.time().minute(), now.time().second()};
}

QTimer* TForm1::TimerOf(WindowTimer timer) {
  return timer == WindowTimer::kSettle ? &settle_ : &progressTick_;
}

void TForm1::StartTimer(WindowTimer timer, int milliseconds) {
  TimerOf(timer)->start(milliseconds);
}

void TForm1::StopTimer(WindowTimer timer) { TimerOf(timer)->stop(); }

void TForm1::WatchPaths(const std::string&, const std::vector<std::string>& paths) {
  const QStringList watched = watcher_->files() + watcher_->directories();
  if (!watched.isEmpty()) watcher_->removePaths(watched);
  QStringList add;
  for (const std::string& path : paths) add << QtText(path);
  if (!add.isEmpty()) watcher_->addPaths(add);
}

void TForm1::WakeFromWorker() {
  // From the worker's thread: the one call that crosses.
  QMetaObject::invokeMethod(this, [this] { controller_->OnRunEnded(); },
                            Qt::QueuedConnection);
}

void TForm1::CloseWindow() {
  closing_ = true;
  close();
}

// ---- Qt's events ------------------------------------------------------

void TForm1::closeEvent(QCloseEvent* event) {
  if (closing_ || controller_->CanClose()) {
    QWidget::closeEvent(event);
  } else {
    event->ignore();  // once the check has stopped
  }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedPath(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedPath(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  controller_->Drop(path.toStdString());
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
  LayOut();
}

void TForm1::LayOut() {
  // The status line takes a strip below the controls, as many lines high as
  // its parts need, where the client area has room for its first line; a
  // smaller client area is left wholly to the controls.
  const QSize size = this->size();
  const int statusWidth = std::max(0, size.width() - 2 * kStatusLeft);
  const bool room = size.height() >= kCanvasHeight + status_->LineHeight();
  const int statusHeight = room ? status_->HeightFor(statusWidth) : 0;
  const int areaHeight = std::max(0, size.height() - statusHeight);
  scrollArea_->setGeometry(0, 0, size.width(), areaHeight);
  status_->setGeometry(kStatusLeft, areaHeight, statusWidth, statusHeight);
  status_->setVisible(room);

  // Larger than at the start, the lists share the room (GrownPlace). The
  // strip kept for the status line is the start's at least, so that the
  // lists do not move as it takes more or fewer lines.
  const int keptForStatus =
      room ? std::max(statusHeight, kStartStatusLines * status_->LineHeight()) : 0;
  int extraWidth = size.width() - startSize_.width();
  int extraHeight = size.height() - keptForStatus -
                    (startSize_.height() - kStartStatusLines * status_->LineHeight());
  // A side that scrolls takes a scroll bar's room from the other.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
  if (areaHeight < kCanvasHeight + std::max(0, extraHeight)) extraWidth -= bar;
  if (size.width() < kCanvasWidth + std::max(0, extraWidth)) extraHeight -= bar;
  const ControlPlace canvas =
      GrownCanvas(kCanvasWidth + extraWidth, kCanvasHeight + extraHeight);
  canvas_->setFixedSize(canvas.width, canvas.height);
  for (size_t i = 0; i < kControls.size() && i < controls_.size(); ++i) {
    const ControlPlace place = GrownPlace(kControls[i], canvas.width, canvas.height);
    if (kControls[i].kind == ControlKind::kLabel) {
      controls_[i]->move(place.left, place.top);
    } else {
      controls_[i]->setGeometry(place.left, place.top, place.width, place.height);
    }
  }
}

void TForm1::FitToFrame() {
  const QSize margins = frameGeometry().size() - geometry().size();
  if (margins.width() <= 0 && margins.height() <= 0) return;
  fittedToFrame_ = true;
  QSize needed = kCanvasSize + QSize(0, kStartStatusLines * status_->LineHeight());
  // At a fractional scale the window system's whole pixels may give the
  // client area back a pixel short of what was asked: one more keeps it.
  if (devicePixelRatioF() != std::floor(devicePixelRatioF())) needed += QSize(1, 1);
  startSize_ = (kFrameSize - margins).expandedTo(needed);
  resize(startSize_);
}

}  // namespace velkaro
