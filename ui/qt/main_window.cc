#include "ui/qt/main_window.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <exception>

#include "checks/errors.h"
#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "ui/qt/list_box_lines.h"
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
};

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

QListWidget* AddListBox(QWidget* canvas, const ControlSpec& spec) {
  auto* box = new QListWidget(canvas);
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

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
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
  QListWidget** const boxes[] = {&ListBox1, &ListBox2, &ListBox3,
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

void TForm1::Button1Click() {
  ListBoxLines list1(ListBox1), list2(ListBox2), list3(ListBox3);
  RunItemCheck(list1, list2, list3);
}

void TForm1::Button2Click() {
  ListBoxLines list4(ListBox4), list5(ListBox5), list6(ListBox6);
  RunNpcCheck(list4, list5, list6);
}

void TForm1::RunShowingErrors(void (TForm1::*handler)()) {
  try {
    (this->*handler)();
  } catch (const std::exception& error) {
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    DecodeLine(WithFullStop(error.what())), QMessageBox::Ok,
                    this);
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
