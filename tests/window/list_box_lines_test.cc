/*
 * Tests ListBoxLines, the ResultList that fills a ListBox during one run of a check. Findings
 * appended through it are decoded from Windows-1251 and placed after the box's earlier lines, and
 * the view is told of the whole run by a single insertion. Each row keeps its source beside it, so
 * tool tips and the source lookups still match the rows after removals and clears. Every test
 * appends inside a scope of its own and reads the box only after that scope has closed. LinesOf
 * reads the rows through the model and checks them against the box's own Line reading.
 */
#include "ui/qt/list_box_lines.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <string>

#include "checks/errors.h"
#include "ui/qt/list_box.h"
#include "tests/testing/fixture.h"

using velkaro::ListBox;
using velkaro::ListBoxLines;
using velkaro::ResultList;
using velkaro::testing::Cp1251;

namespace {

// Only the text is set, and every other field keeps Finding's defaults; the tests use such lines
// wherever a row's source must read as none.
velkaro::Finding Line(std::string text) {
  velkaro::Finding finding;
  finding.text = std::move(text);
  return finding;
}

// A finding of `list` from line `line` of `file`; for lists 3 and 6 also
// from `clientLine` of `clientFile` (none when that is empty).
velkaro::Finding Sourced(int list, std::string text, std::string_view file,
                         int64_t line, std::string_view clientFile = {},
                         int64_t clientLine = 0) {
  // The client place is filled in even when clientFile is empty, so one helper covers list 1, list
  // 3 and list 6.
  velkaro::Finding finding = Line(std::move(text));
  finding.list = list;
  finding.source = {file, line};
  finding.client = {clientFile, clientLine};
  return finding;
}

// Lines that no check added, as a box's earlier lines.
void AddByHand(ListBox& box, const std::vector<std::string>& lines) {
  // Each call makes its own adapter, so the hand-added lines form one run, and that run has ended
  // by the time the function returns.
  ListBoxLines adding(&box);
  for (const std::string& line : lines) adding.append(Line(line));
}

QString Where(const ListBox& box, int row) {
  // Gives, for example, "Script\Itemdata.txt:1 in /one": the file's name, its line, and the folder
  // the adapter was given. A row without a source, and a row past the end, both read "none".
  const velkaro::LineSource source = box.SourceOf(row);
  if (!source.exists()) return "none";
  return QString::fromStdString(velkaro::SourceFileAt(source.file).name) + ":" +
         QString::number(source.line) + " in " +
         velkaro::SourceFileAt(source.file).folder;
}

// The lines as the box's model shows them, checked against the box's own
// reading of them.
QStringList LinesOf(const ListBox& box) {
  // A row whose model text differs from box.Line gets a visible mark, so a disagreement between
  // the two readings fails the comparison instead of passing unnoticed.
  QStringList lines;
  const QAbstractItemModel& model = *box.model();
  for (int row = 0; row < model.rowCount(); ++row) {
    lines << model.data(model.index(row, 0)).toString();
    if (box.Line(row) != lines.back()) lines.back() += " (read otherwise)";
  }
  return lines;
}

}  // namespace

class ListBoxLinesTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs raw bytes with the text the box must show. The same bytes also go through
  // DecodeLine, so the box and the decoder are held to one result.
  void showsBytesAsWindows1251_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("Item id= 57") << "Item id= 57";
    QTest::newRow("Russian words")
        << QByteArray::fromStdString(Cp1251(" отсутсвует в "))
        << QString::fromUtf8(" отсутсвует в ");
    QTest::newRow("yo and the euro sign")
        << QByteArray("\xA8\xB8\x88") << QString::fromUtf8("Ёё€");
    // The search for the first byte from 0x80 goes eight bytes at a time.
    QTest::newRow("eighth byte") << QByteArray("abcdefg\xB8") << QString::fromUtf8("abcdefgё");
    // This byte sits in the first place of the second block of eight, while the row before puts it
    // in the last place of the first block, so both sides of the block edge are covered.
    QTest::newRow("ninth byte") << QByteArray("abcdefgh\xB8") << QString::fromUtf8("abcdefghё");
    QTest::newRow("after a long ASCII run")
        << QByteArray::fromStdString(Cp1251("Npc id= 1002 отсутсвует в client\\npcgrp.txt"))
        << QString::fromUtf8("Npc id= 1002 отсутсвует в client\\npcgrp.txt");
    // Byte 0 ends the line even though the QByteArray is given all 7 bytes, so "def" is never
    // shown.
    QTest::newRow("ends at byte 0") << QByteArray("abc\0def", 7) << "abc";
    QTest::newRow("byte 0 first") << QByteArray("\0abc", 4) << "";
    // An empty line gives an empty row, not a missing one: LinesOf must still return one entry.
    QTest::newRow("empty line") << QByteArray() << "";
    // The one byte that Windows-1251 leaves unassigned reads as the
    // checker writes it.
    QTest::newRow("unassigned byte") << QByteArray("\x98") << QString(QChar(0xFFFD));
    // A control byte shows as its mark, never as a line break or an escape
    // sequence; a tab stays a tab.
    QTest::newRow("control bytes")
        << QByteArray("a\nb\rc\x1b[1A\x0b\x0c\x1c\x7f\td")
        << QString::fromUtf8("a\u240Ab\u240Dc\u241B[1A\u240B\u240C\u241C\u2421\td");
  }

  void showsBytesAsWindows1251() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    ListBox box;
    {
      ListBoxLines lines(&box);
      // The append goes through the ResultList interface that the checks write to, not through
      // ListBoxLines directly.
      static_cast<ResultList&>(lines).append(Line(bytes.toStdString()));
    }
    QCOMPARE(LinesOf(box), QStringList{shown});
    QCOMPARE(velkaro::DecodeLine(bytes.toStdString()), shown);
  }

  void appendsInOrderAfterTheBoxesLines() {
    ListBox box;
    AddByHand(box, {"from an earlier run"});
    // The spy is made after the hand-added line, so only the run under test is counted.
    QSignalSpy inserted(box.model(), &QAbstractItemModel::rowsInserted);
    {
      ListBoxLines lines(&box);
      ResultList& list = lines;
      list.append(Line("b"));
      list.append(Line("a"));
      list.append(Line("b"));
    }
    QCOMPARE(LinesOf(box), (QStringList{"from an earlier run", "b", "a", "b"}));
    // The view hears of the run once.
    QCOMPARE(inserted.size(), 1);
    // The arguments of rowsInserted are the parent, the first row and the last row. The run takes
    // rows 1 to 3 because row 0 holds the earlier line.
    QCOMPARE(inserted[0][1].toInt(), 1);
    QCOMPARE(inserted[0][2].toInt(), 3);

    // A run that finds nothing tells the view nothing.
    { ListBoxLines lines(&box); }
    // An adapter that appends nothing sends no signal, so the count stays at 1.
    QCOMPARE(inserted.size(), 1);
  }

  void refusedLineEndsTheRunAndKeepsEarlierLines() {
    ListBox box;
    AddByHand(box, {"old"});
    // With room for three lines and one already there, "first" and "second" fit, and "third"
    // throws CheckError.
    box.setProperty(velkaro::kMaxLinesProperty, 3);
    QString error;
    // The throw leaves the scope, so the adapter ends during unwinding, and the lines it had
    // already added must still be there afterwards.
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
    // Still 3: the refused line added no row.
    QCOMPARE(box.Count(), 3);
  }

  void toolTipShowsTheLineAndWhereItComesFrom_data() {
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("clientFile");
    QTest::addColumn<QString>("tip");
    const QString line = "Sysname Mithmatch!!!itemdata.id= 7, itemdata.sysname=a, client Sysname=b";
    // List 1 shows only the script place. List 3 adds the client file and line. List 6, given an
    // empty client file, says instead that no client record has this id.
    QTest::newRow("missing id") << 1 << "" << line + "\nScript\\Itemdata.txt, line 12";
    QTest::newRow("mismatch") << 3 << "client\\weapongrp.txt"
                              << line + "\nScript\\Itemdata.txt, line 12\nclient\\weapongrp.txt, line 40";
    QTest::newRow("mismatch, no client record")
        << 6 << "" << line + "\nScript\\Itemdata.txt, line 12\nNo client record has this id.";
  }

  void toolTipShowsTheLineAndWhereItComesFrom() {
    QFETCH(int, list);
    QFETCH(QString, clientFile);
    QFETCH(QString, tip);
    const std::string client = clientFile.toStdString();
    ListBox box;
    {
      // The second argument is the folder the run's sources are kept against; the tool tips show
      // only the relative file names.
      ListBoxLines lines(&box, "/data");
      lines.append(Sourced(list,
                           "Sysname Mithmatch!!!itemdata.id= 7, "
                           "itemdata.sysname=a, client Sysname=b",
                           "Script\\Itemdata.txt", 12, client, 40));
    }
    QCOMPARE(velkaro::LineToolTip(box, 0), tip);
  }

  void toolTipOfMarkupShowsTheMarkup() {
    ListBox box;
    AddByHand(box, {"<b>bold</b> & more"});
    const QString tip = velkaro::LineToolTip(box, 0);
    // What the tool tip shows, once its markup is read, is the line.
    QVERIFY(Qt::mightBeRichText(tip));
    // The tip is rendered as HTML, and its plain text must be the line exactly as typed, tags and
    // ampersand included.
    QTextDocument shown;
    shown.setHtml(tip);
    // The renderer can turn spaces into no-break spaces, so they are set back before the
    // comparison.
    QCOMPARE(shown.toPlainText().replace(QChar::Nbsp, u' '),
             QStringLiteral("<b>bold</b> & more"));
    // Rows outside the box, past the end or below 0, give an empty tip rather than failing.
    QCOMPARE(velkaro::LineToolTip(box, 1), QString());
    QCOMPARE(velkaro::LineToolTip(box, -1), QString());
  }

  void sourcesStayInStepWithTheRows() {
    ListBox box;
    AddByHand(box, {"added by hand"});
    {
      // Two runs with different folders: every row keeps the folder of the run that added it, and
      // the hand-added row keeps none.
      ListBoxLines lines(&box, "/one");
      lines.append(Sourced(1, "a", "Script\\Itemdata.txt", 1));
      lines.append(Sourced(2, "b", "client\\Itemname-e.txt", 2));
    }
    {
      ListBoxLines lines(&box, "/two");
      lines.append(Sourced(1, "c", "Script\\Itemdata.txt", 3));
    }
    const QStringList all = {"none", "Script\\Itemdata.txt:1 in /one",
                             "client\\Itemname-e.txt:2 in /one",
                             "Script\\Itemdata.txt:3 in /two"};
    QStringList seen;
    for (int row = 0; row < box.Count(); ++row) seen << Where(box, row);
    QCOMPARE(seen, all);

    // Rows that do not exist are not removed.
    QVERIFY(!box.model()->removeRows(3, 2));
    // Ranges that reach past the last row, or that start before row 0, are refused, and all four
    // rows stay.
    QVERIFY(!box.model()->removeRows(-1, 1));
    // Removing row 1 must drop its source along with its line, so the sources of the later rows
    // move up in step with them.
    QVERIFY(box.model()->removeRow(1));
    AddByHand(box, {"by hand again"});
    seen.clear();
    for (int row = 0; row < box.Count(); ++row) seen << Where(box, row);
    // The row added by hand after the removal reads none rather than picking up a leftover source.
    QCOMPARE(seen, (QStringList{all[0], all[2], all[3], "none"}));
    QCOMPARE(LinesOf(box),
             (QStringList{"added by hand", "b", "c", "by hand again"}));

    // Clear drops the sources with the lines, so the next hand-added row has none, and row 1, now
    // past the end, reads none as well.
    box.Clear();
    QCOMPARE(box.Count(), 0);
    AddByHand(box, {"after clearing"});
    QCOMPARE(LinesOf(box), QStringList{"after clearing"});
    QCOMPARE(Where(box, 0), QStringLiteral("none"));
    QCOMPARE(Where(box, 1), QStringLiteral("none"));
  }

  void allLinesTextEndsEachLineWithLF() {
    ListBox box;
    // An empty box gives an empty string, not a lone LF.
    QCOMPARE(velkaro::AllLinesText(box), QString());
    AddByHand(box, {"one", Cp1251("два"), ""});
    // Every line ends with LF, the empty last one too, so three lines give three LFs.
    QCOMPARE(velkaro::AllLinesText(box), QString::fromUtf8("one\nдва\n\n"));
  }
};

QTEST_MAIN(ListBoxLinesTest)
#include "list_box_lines_test.moc"
