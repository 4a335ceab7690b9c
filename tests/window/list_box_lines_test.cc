#include "ui/qt/list_box_lines.h"

#include <QListWidget>
#include <QTest>
#include <string>

#include "checks/errors.h"
#include "tests/testing/fixture.h"

using velkaro::ListBoxLines;
using velkaro::ResultList;
using velkaro::testing::Cp1251;

namespace {

velkaro::Finding Line(std::string text) {
  velkaro::Finding finding;
  finding.text = std::move(text);
  return finding;
}

QStringList LinesOf(const QListWidget& box) {
  QStringList lines;
  for (int row = 0; row < box.count(); ++row) lines << box.item(row)->text();
  return lines;
}

}  // namespace

class ListBoxLinesTest : public QObject {
  Q_OBJECT

 private slots:
  void showsBytesAsWindows1251_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("Item id= 57") << "Item id= 57";
    QTest::newRow("Russian words")
        << QByteArray::fromStdString(Cp1251(" отсутсвует в "))
        << QString::fromUtf8(" отсутсвует в ");
    QTest::newRow("yo and the euro sign")
        << QByteArray("\xA8\xB8\x88") << QString::fromUtf8("Ёё€");
    QTest::newRow("ends at byte 0") << QByteArray("abc\0def", 7) << "abc";
    QTest::newRow("byte 0 first") << QByteArray("\0abc", 4) << "";
    QTest::newRow("empty line") << QByteArray() << "";
    // The one byte that Windows-1251 leaves unassigned reads as the
    // checker writes it.
    QTest::newRow("unassigned byte") << QByteArray("\x98") << QString(QChar(0xFFFD));
  }

  void showsBytesAsWindows1251() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QListWidget box;
    {
      ListBoxLines lines(&box);
      static_cast<ResultList&>(lines).append(Line(bytes.toStdString()));
    }
    QCOMPARE(LinesOf(box), QStringList{shown});
    QCOMPARE(velkaro::DecodeLine(bytes.toStdString()), shown);
  }

  void appendsInOrderAfterTheBoxesLines() {
    QListWidget box;
    box.addItem("from an earlier run");
    {
      ListBoxLines lines(&box);
      ResultList& list = lines;
      list.append(Line("b"));
      list.append(Line("a"));
      list.append(Line("b"));
    }
    QCOMPARE(LinesOf(box), (QStringList{"from an earlier run", "b", "a", "b"}));
  }

  void refusedLineEndsTheRunAndKeepsEarlierLines() {
    QListWidget box;
    box.addItem("old");
    box.setProperty(velkaro::kMaxLinesProperty, 3);
    QString error;
    try {
      ListBoxLines lines(&box);
      ResultList& list = lines;
      list.append(Line("first"));
      list.append(Line("second"));
      list.append(Line("third"));
    } catch (const velkaro::CheckError& e) {
      error = QString::fromLatin1(e.what());
    }
    QCOMPARE(error, QStringLiteral("Unable to insert a line"));
    QCOMPARE(LinesOf(box), (QStringList{"old", "first", "second"}));

    // A box that is already full refuses the very first line.
    QVERIFY_THROWS_EXCEPTION(velkaro::CheckError, {
      ListBoxLines lines(&box);
      lines.append(Line("fourth"));
    });
    QCOMPARE(box.count(), 3);
  }
};

QTEST_MAIN(ListBoxLinesTest)
#include "list_box_lines_test.moc"
