#include "ui/main_window.h"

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
#include "ui/list_box_lines.h"

namespace velkaro {
namespace {

// The client area that holds every control: the right edge of the widest
// list boxes and the bottom edge of ListBox6.
constexpr QSize kCanvasSize(897, 553);
constexpr QPoint kWindowPosition(57, 93);
constexpr QSize kFrameSize(912, 603);
constexpr int kLineHeight = 13;

// Every line of a list box is 13 pixels high. The width hint is kept below
// any box's width so that a long line never makes the box scroll sideways:
// it is cut off at the box's right edge instead.
class LineDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem&,
                 const QModelIndex&) const override {
    return QSize(1, kLineHeight);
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

QLabel* AddLabel(QWidget* canvas, const char* name, int left, int top,
                 const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), canvas);
  label->setObjectName(QLatin1StringView(name));
  label->setTextFormat(Qt::PlainText);
  label->move(left, top);
  label->adjustSize();
  return label;
}

QPushButton* AddButton(QWidget* canvas, const char* name, QRect geometry,
                       const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), canvas);
  button->setObjectName(QLatin1StringView(name));
  button->setGeometry(geometry);
  // Neither button answers Enter from elsewhere in the window.
  button->setAutoDefault(false);
  button->setDefault(false);
  return button;
}

QListWidget* AddListBox(QWidget* canvas, const char* name, QRect geometry) {
  auto* box = new QListWidget(canvas);
  box->setObjectName(QLatin1StringView(name));
  box->setGeometry(geometry);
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
  setWindowTitle(QStringLiteral("Velkaro"));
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

  // The controls in the order the window creates them, placed within the
  // client area (pixels at 96 dpi). A label takes the size of its caption.
  // clang-format off
  Label1   = AddLabel(canvas, "Label1",   8,  48, "Missing IDs in \\client\\itemname-e.txt");
  Label2   = AddLabel(canvas, "Label2", 464,  48, "Missing IDs in \\script\\itemdata.txt");
  Label3   = AddLabel(canvas, "Label3",   8, 168, "Sysname mismatches (require \\client\\armorgrp.txt, \\client\\weapongrp.txt, \\client\\etcitemgrp.txt)");
  Label4   = AddLabel(canvas, "Label4",   8, 320, "Missing IDs in \\client\\npcgrp.txt");
  Label5   = AddLabel(canvas, "Label5", 456, 320, "Missing IDs in \\script\\npcdata.txt");
  Label6   = AddLabel(canvas, "Label6",   8, 440, "Sysname mismatches");
  Button1  = AddButton(canvas,  "Button1",  {168,  16, 577, 25}, "Compare id from \\script\\Itemdata.txt to \\client\\itemname-e.txt");
  ListBox1 = AddListBox(canvas, "ListBox1", {  8,  64, 449, 97});
  ListBox2 = AddListBox(canvas, "ListBox2", {456,  64, 441, 97});
  ListBox3 = AddListBox(canvas, "ListBox3", {  8, 184, 889, 97});
  Button2  = AddButton(canvas,  "Button2",  {168, 288, 577, 25}, "Compare id from \\script\\npcdata.txt to \\client\\npcgrp.txt");
  ListBox4 = AddListBox(canvas, "ListBox4", {  8, 336, 449, 97});
  ListBox5 = AddListBox(canvas, "ListBox5", {456, 336, 441, 97});
  ListBox6 = AddListBox(canvas, "ListBox6", {  8, 456, 889, 97});
  // clang-format on

  QWidget* const tabOrder[] = {Button1, ListBox1, ListBox2, ListBox3,
                               Button2, ListBox4, ListBox5, ListBox6};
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
