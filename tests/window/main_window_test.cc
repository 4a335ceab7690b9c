#include "ui/qt/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "checks/item_check.h"
#include "checks/npc_check.h"
#include "checks/result_list.h"
#include "tests/testing/fixture.h"
#include "ui/qt/list_box_lines.h"
#include "ui/window_layout.h"

using velkaro::LineList;
using velkaro::TForm1;
using velkaro::testing::Cp1251;
using velkaro::testing::TempFolder;

namespace {

constexpr char kTitle[] = "Checker";

// A data folder with findings in every one of the six lists; one script
// name is Russian, to be read back in Cyrillic.
void WriteDataFiles(const TempFolder& folder) {
  folder.Write("client\\armorgrp.txt",
               "armor_begin\tobject_id=2\tobject_name=[shield]\tarmor_end\n");
  folder.Write("client\\weapongrp.txt",
               "weapon_begin\tobject_id=1\tobject_name=[blade]\tweapon_end\n");
  folder.Write("client\\etcitemgrp.txt",
               "etc_begin\tobject_id=4\tobject_name=[potion]\tetc_end\n");
  folder.Write("Script\\Itemdata.txt",
               "item_begin\tweapon\t1\t[sword]\titem_end\n"
               "item_begin\tarmor\t2\t[shield]\titem_end\n" +
                   Cp1251("item_begin\tarmor\t3\t[шлем]\titem_end\n"));
  folder.Write("client\\Itemname-e.txt",
               "id=1\tname=[Sword]\n"
               "id=2\tname=[Shield]\n"
               "id=4\tname=[Potion]\n");
  folder.Write("Script\\npcdata.txt",
               "npc_begin\twarrior\t1001\t[goblin]\tnpc_end\n"
               "npc_begin\tmage\t1002\t[orc_shaman]\tnpc_end\n");
  folder.Write("client\\npcgrp.txt",
               "npcgrp_begin\tnpc_id=1001\tnpc_name=[goblin]\tnpcgrp_end\n"
               "npcgrp_begin\tnpc_id=1003\tnpc_name=[troll]\tnpcgrp_end\n");
}

// Makes a folder the current directory for as long as it lives.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::string& path)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

// Answers the next message box from within the event loop that the box runs,
// so that a click which shows one returns; keeps what the box showed.
class MessageBoxAnswerer {
 public:
  MessageBoxAnswerer() {
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(10);
  }

  bool seen = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  qsizetype buttonCount = 0;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    poll_.stop();
    seen = true;
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    buttonCount = box->buttons().size();
    box->button(QMessageBox::Ok)->click();
  }

  QTimer poll_;
};

QStringList Decoded(const LineList& list) {
  QStringList lines;
  for (const std::string& line : list.lines) lines << velkaro::DecodeLine(line);
  return lines;
}

QStringList LinesOf(const QListWidget* box) {
  QStringList lines;
  for (int row = 0; row < box->count(); ++row) lines << box->item(row)->text();
  return lines;
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  QListWidget* Box(const QString& name) {
    return form_->findChild<QListWidget*>(name);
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
  std::vector<QStringList> ExpectedLines() {
    LineList list[6];
    velkaro::RunItemCheck(list[0], list[1], list[2]);
    velkaro::RunNpcCheck(list[3], list[4], list[5]);
    std::vector<QStringList> lines;
    for (const LineList& l : list) lines.push_back(Decoded(l));
    return lines;
  }
  void ShowForm() {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }

  std::unique_ptr<TempFolder> data_;
  std::unique_ptr<CurrentFolder> current_;
  std::unique_ptr<TForm1> form_;

 private slots:
  void initTestCase() { QCoreApplication::setApplicationName(kTitle); }

  void init() {
    data_ = std::make_unique<TempFolder>();
    WriteDataFiles(*data_);
    current_ = std::make_unique<CurrentFolder>(data_->path());
    form_ = std::make_unique<TForm1>();
  }

  void cleanup() {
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
      const char* kind = spec.kind == velkaro::ControlKind::kLabel    ? "QLabel"
                         : spec.kind == velkaro::ControlKind::kButton ? "QPushButton"
                                                                      : "QListWidget";
      const std::string name(spec.name);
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
    QList<QWidget*> found = form_->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.front();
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
        QCOMPARE(static_cast<QListWidget*>(control)->count(), 0);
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
    QCOMPARE(form_->frameGeometry().topLeft(), QPoint(57, 93));
    QVERIFY(form_->width() >= 897);
    QVERIFY(form_->height() >= 553);
    QVERIFY(!ScrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!ScrollArea()->verticalScrollBar()->isVisible());
    QCOMPARE(form_->font().pointSize(), 8);
    QCOMPARE(form_->palette().color(QPalette::Window),
             form_->palette().color(QPalette::Button));
  }

  void smallWindowScrollsAllControlsTogether_data() {
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::newRow("start size") << QSize(912, 603) << false << false;
    QTest::newRow("just fits") << QSize(897, 553) << false << false;
    QTest::newRow("narrow") << QSize(700, 640) << true << false;
    QTest::newRow("low") << QSize(960, 400) << false << true;
    QTest::newRow("small") << QSize(500, 300) << true << true;
  }

  void smallWindowScrollsAllControlsTogether() {
    QFETCH(QSize, clientSize);
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    ShowForm();
    QList<QWidget*> controls = form_->Button1->parentWidget()
                                   ->findChildren<QWidget*>(
                                       QString(), Qt::FindDirectChildrenOnly);
    QList<QRect> placed;
    for (QWidget* control : controls) placed << control->geometry();

    form_->resize(clientSize);
    QTRY_COMPARE(form_->size(), clientSize);
    QScrollBar* hbar = ScrollArea()->horizontalScrollBar();
    QScrollBar* vbar = ScrollArea()->verticalScrollBar();
    QTRY_COMPARE(hbar->isVisible(), horizontal);
    QTRY_COMPARE(vbar->isVisible(), vertical);

    const QPoint before = form_->Button1->mapTo(form_.get(), QPoint());
    hbar->setValue(hbar->maximum());
    vbar->setValue(vbar->maximum());
    const QPoint shift =
        form_->Button1->mapTo(form_.get(), QPoint()) - before;
    QCOMPARE(shift, QPoint(-hbar->maximum(), -vbar->maximum()));
    for (qsizetype i = 0; i < controls.size(); ++i) {
      QCOMPARE(controls[i]->geometry(), placed[i]);
    }
  }

  void focusStartsOnButton1AndTabsInTableOrder() {
    ShowForm();
    // The table's tab order, round to the start again.
    QStringList order(8);
    for (const velkaro::ControlSpec& spec : velkaro::kControls) {
      if (spec.tab_order >= 0) {
        order[spec.tab_order] =
            QString::fromLatin1(spec.name.data(), qsizetype(spec.name.size()));
      }
    }
    order << order.front();
    QCOMPARE(QApplication::focusWidget(), form_->Button1);
    for (qsizetype i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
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
    target->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    for (int n = 1; n <= 6; ++n) {
      const QString name = QStringLiteral("ListBox%1").arg(n);
      QCOMPARE(Box(name)->count() > 0, filled.contains(name));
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
      QVERIFY2(!expected[list].isEmpty(), "the data gives no finding here");
    }
    for (int clicks = 1; clicks <= 2; ++clicks) {
      Button(button)->click();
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
    form_->Button1->click();
    form_->Button2->click();
    QCOMPARE(LinesOf(form_->ListBox1),
             QStringList{QString::fromUtf8(
                 "Item id= 3 отсутсвует в client\\Itemname-e.txt")});
    QCOMPARE(LinesOf(form_->ListBox2),
             QStringList{QString::fromUtf8(
                 "Item id= 4 отсутсвует в \\Script\\Itemdata.txt")});
    QCOMPARE(LinesOf(form_->ListBox3).last(),
             QString::fromUtf8("Sysname Mithmatch!!!itemdata.id= 3, "
                               "itemdata.sysname=шлем, client Sysname="));
    QCOMPARE(LinesOf(form_->ListBox5),
             QStringList{QString::fromUtf8(
                 "Npc id= 1003 отсутсвует в Script\\npcdata.txt")});
  }

  void listBoxShowsLinesAtThirteenPixelsWithoutSideScrolling() {
    const QString longLine = QString(400, u'W');
    form_->ListBox1->addItem(longLine);
    for (int i = 0; i < 20; ++i) form_->ListBox1->addItem(QString::number(i));
    ShowForm();
    QListWidget* box = form_->ListBox1;
    QTRY_VERIFY(box->verticalScrollBar()->isVisible());
    QCOMPARE(box->height(), 97);
    QCOMPARE(box->visualItemRect(box->item(0)).height(), 13);
    QCOMPARE(box->visualItemRect(box->item(1)).top(),
             box->visualItemRect(box->item(0)).top() + 13);
    QVERIFY(!box->horizontalScrollBar()->isVisible());
    QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(box->item(0)->text(), longLine);

    // One line selected at a time, even with Ctrl held.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {},
                      box->visualItemRect(box->item(1)).center());
    QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      box->visualItemRect(box->item(2)).center());
    QCOMPARE(box->selectedItems().size(), 1);
    QCOMPARE(box->selectedItems().front(), box->item(2));
  }

  void errorIsShownAndTheWindowCarriesOn_data() {
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("no armorgrp.txt") << "client\\armorgrp.txt" << "Button1" << "File not found.";
    QTest::newRow("no Itemname-e.txt") << "client\\Itemname-e.txt" << "Button1" << "File not found.";
    QTest::newRow("no client folder") << "client" << "Button1" << "Invalid filename.";
    QTest::newRow("no npcgrp.txt") << "client\\npcgrp.txt" << "Button2" << "File not found.";
    QTest::newRow("no Script folder") << "Script" << "Button2" << "Invalid filename.";
  }

  void errorIsShownAndTheWindowCarriesOn() {
    QFETCH(QString, removed);
    QFETCH(QString, button);
    QFETCH(QString, text);
    ShowForm();
    data_->Remove(removed.toStdString());
    {
      MessageBoxAnswerer answerer;
      Button(button)->click();
      QVERIFY(answerer.seen);
      QCOMPARE(answerer.text, text);
      QCOMPARE(answerer.title, QString::fromLatin1(kTitle));
      QCOMPARE(answerer.icon, QMessageBox::Critical);
      QCOMPARE(answerer.buttons, QMessageBox::Ok);
      QCOMPARE(answerer.buttonCount, 1);
    }
    QCOMPARE(AllLines(), QStringList{});
    QTRY_COMPARE(QApplication::activeWindow(), form_.get());
    QCOMPARE(QApplication::focusWidget(), form_->Button1);

    WriteDataFiles(*data_);
    MessageBoxAnswerer answerer;
    form_->Button1->click();
    form_->Button2->click();
    QVERIFY(!answerer.seen);
    std::vector<QStringList> expected = ExpectedLines();
    QStringList all;
    for (const QStringList& lines : expected) all << lines;
    QCOMPARE(AllLines(), all);
  }

  void refusedLineIsShownAndEarlierLinesStay() {
    const std::vector<QStringList> expected = ExpectedLines();
    QVERIFY(expected[2].size() >= 2);
    form_->ListBox3->setProperty(velkaro::kMaxLinesProperty, 1);
    {
      MessageBoxAnswerer answerer;
      form_->Button1->click();
      QVERIFY(answerer.seen);
      QCOMPARE(answerer.text, QStringLiteral("Unable to insert a line."));
      QCOMPARE(answerer.title, QString::fromLatin1(kTitle));
      QCOMPARE(answerer.icon, QMessageBox::Critical);
    }
    QCOMPARE(LinesOf(form_->ListBox1), expected[0]);
    QCOMPARE(LinesOf(form_->ListBox2), expected[1]);
    QCOMPARE(LinesOf(form_->ListBox3), expected[2].mid(0, 1));

    form_->ListBox3->setProperty(velkaro::kMaxLinesProperty, QVariant());
    MessageBoxAnswerer answerer;
    form_->Button1->click();
    QVERIFY(!answerer.seen);
    QCOMPARE(LinesOf(form_->ListBox3), expected[2].mid(0, 1) + expected[2]);
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
