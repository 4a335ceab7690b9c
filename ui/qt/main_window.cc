#include "ui/qt/main_window.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>
#include <exception>

#include "checks/env.h"
#include "ui/qt/list_box.h"
#include "ui/qt/list_box_lines.h"
#include "ui/window_behaviour.h"
#include "ui/window_layout.h"

namespace velkaro {
namespace {

constexpr QSize kCanvasSize(kCanvasWidth, kCanvasHeight);
constexpr QPoint kWindowPosition(kWindowLeft, kWindowTop);
constexpr QSize kFrameSize(kFrameWidth, kFrameHeight);

// Every line of a list box is 13 pixels high. The width hint is kept below
// any box's width so that a long line never makes the box scroll sideways:
// it is cut off at the box's right edge instead.
class LineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem&,
                 const QModelIndex&) const override {
    return QSize(1, kListLineHeight);
  }

  // A line's tool tip is made when it is asked for, from the source kept
  // with the line.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view,
                 const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
      return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const auto* box = static_cast<const ListBox*>(view);
    QToolTip::showText(event->globalPos(), LineToolTip(*box, index.row()),
                       view->viewport(), option.rect);
    return true;
  }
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
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  box->setTextElideMode(Qt::ElideNone);
  box->setWordWrap(false);
  box->setUniformItemSizes(true);
  box->setItemDelegate(new LineDelegate(box));
  return box;
}

}  // namespace

Desktop SystemDesktop() {
  return {
      [](QWidget* parent, const QString& folder) {
        return QFileDialog::getExistingDirectory(
            parent, QStringLiteral("Open data folder"), folder);
      },
      [](QWidget* parent) {
        return QFileDialog::getSaveFileName(
            parent, QStringLiteral("Save lines as"), QString(),
            QStringLiteral("Text files (*.txt);;All files (*)"));
      },
      [](const QUrl& url) { return QDesktopServices::openUrl(url); },
  };
}

QString DataFolderFromArguments(const QStringList& arguments) {
  return AbsoluteFolder(arguments.size() > 1 ? arguments.at(1)
                                             : QDir::currentPath());
}

TForm1::TForm1(QWidget* parent) : QWidget(parent), desktop_(SystemDesktop()) {
  setWindowTitle(Latin1(kWindowCaption));
  setFont(WindowFont());
  QPalette buttonFace = palette();
  buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
  setPalette(buttonFace);

  // The controls keep their places whatever the window's size; a client
  // area smaller than they need scrolls them all together.
  auto* scrollArea = new QScrollArea(this);
  scrollArea->setFrameShape(QFrame::NoFrame);
  scrollArea->viewport()->setBackgroundRole(QPalette::Window);
  scrollArea->setFocusPolicy(Qt::NoFocus);
  auto* canvas = new QWidget;
  canvas->setFixedSize(kCanvasSize);
  // Inside the window before any label measures its caption in the
  // window's font.
  scrollArea->setWidget(canvas);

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

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea);

  // The window's background and each list offer another data folder; a
  // folder dropped anywhere on the window becomes the data folder too.
  openDataFolder_ = new QAction(QStringLiteral("Open data folder\u2026"), this);
  connect(openDataFolder_, &QAction::triggered, this,
          &TForm1::ChooseDataFolder);
  addAction(openDataFolder_);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  setAcceptDrops(true);
  for (ListBox* box : {ListBox1, ListBox2, ListBox3, ListBox4, ListBox5,
                       ListBox6}) {
    AddListActions(box);
  }
  SetDataFolder(QDir::currentPath());

  connect(Button1, &QPushButton::clicked, this,
          [this] { RunShowingErrors(&TForm1::Button1Click); });
  connect(Button2, &QPushButton::clicked, this,
          [this] { RunShowingErrors(&TForm1::Button2Click); });

  // Where no window system reports a frame, the client area takes the
  // frame's size.
  move(kWindowPosition);
  resize(kFrameSize);
  Button1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
  ListBoxLines list1(ListBox1, dataFolder_), list2(ListBox2, dataFolder_),
      list3(ListBox3, dataFolder_);
  RunCheck(CheckKind::kItems, *env_, list1, list2, list3);
}

void TForm1::Button2Click() {
  ListBoxLines list4(ListBox4, dataFolder_), list5(ListBox5, dataFolder_),
      list6(ListBox6, dataFolder_);
  RunCheck(CheckKind::kNpcs, *env_, list4, list5, list6);
}

void TForm1::SetDataFolder(const QString& folder) {
  dataFolder_ = AbsoluteFolder(folder);
  env_ = NewDiskEnv(QFile::encodeName(dataFolder_).toStdString());
  const std::string shown = dataFolder_.toStdString();
  Button1->setToolTip(Utf8(ButtonToolTip(CheckKind::kItems, shown)));
  Button2->setToolTip(Utf8(ButtonToolTip(CheckKind::kNpcs, shown)));
}

void TForm1::AddListActions(ListBox* box) {
  const auto add = [box](const QString& text, const QKeySequence& keys,
                         auto done) {
    auto* action = new QAction(text, box);
    action->setShortcut(keys);
    // The keys work while the list has the focus, in that list only.
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    QObject::connect(action, &QAction::triggered, box, done);
    box->addAction(action);
  };
  add(QStringLiteral("Copy line"), QKeySequence(Qt::CTRL | Qt::Key_C), [box] {
    if (const QModelIndex current = box->currentIndex(); current.isValid()) {
      QGuiApplication::clipboard()->setText(box->Line(current.row()));
    }
  });
  add(QStringLiteral("Copy all lines"),
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
      [box] { QGuiApplication::clipboard()->setText(AllLinesText(*box)); });
  add(QStringLiteral("Save lines as\u2026"), QKeySequence(),
      [this, box] { SaveLines(*box); });
  add(QStringLiteral("Clear list"), QKeySequence(), [box] { box->Clear(); });
  auto* separator = new QAction(box);
  separator->setSeparator(true);
  box->addAction(separator);
  box->addAction(openDataFolder_);
  box->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(box, &QAbstractItemView::doubleClicked, this,
          [this, box](const QModelIndex& index) {
            OpenSourceFile(*box, index.row());
          });
}

void TForm1::ChooseDataFolder() {
  const QString folder = desktop_.chooseFolder(this, dataFolder_);
  if (!folder.isEmpty()) SetDataFolder(folder);
}

void TForm1::SaveLines(const ListBox& box) {
  const QString path = desktop_.chooseSaveFile(this);
  if (path.isEmpty()) return;
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly) &&
      file.write(AllLinesText(box).toUtf8()) >= 0 && file.commit()) {
    return;
  }
  QMessageBox message(QMessageBox::Critical,
                      QCoreApplication::applicationName(),
                      QStringLiteral("The lines could not be saved."),
                      QMessageBox::Ok, this);
  message.setInformativeText(QStringLiteral("%1: %2").arg(
      QDir::toNativeSeparators(path), file.errorString()));
  message.exec();
}

void TForm1::OpenSourceFile(const ListBox& box, int row) {
  const LineSource source = box.SourceOf(row);
  if (!source.exists()) return;
  const SourceFile& file = SourceFileAt(source.file);
  const std::string path =
      NewDiskEnv(QFile::encodeName(file.folder).toStdString())
          ->DiskPath(file.name);
  desktop_.openUrl(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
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
  if (folder.isEmpty()) return;
  SetDataFolder(folder);
  event->acceptProposedAction();
}

void TForm1::RunShowingErrors(void (TForm1::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    const ErrorBox text = ErrorBoxFor(*env_, error, dataFolder_.toStdString());
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    Utf8(text.text), QMessageBox::Ok, this);
    QString where = Utf8(text.where);
    if (!text.missing.empty()) where += u'\n' + Utf8(text.missing);
    box.setInformativeText(where);
    // A folder is read best whole: the box grows to it rather than breaking
    // the path at its slashes.
    if (auto* where = box.findChild<QLabel*>("qt_msgbox_informativelabel")) {
      where->setWordWrap(false);
    }
    box.exec();
    // The window is active again with the focus where it was, also where no
    // window manager hands the activation back.
    activateWindow();
  }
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

void TForm1::FitToFrame() {
  const QSize margins = frameGeometry().size() - geometry().size();
  if (margins.width() <= 0 && margins.height() <= 0) return;
  fittedToFrame_ = true;
  resize((kFrameSize - margins).expandedTo(kCanvasSize));
}

}  // namespace velkaro
