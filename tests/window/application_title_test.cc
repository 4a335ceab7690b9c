/*
 * Checks, row by row, how ApplicationTitle turns a program path into a window title: the folders
 * are dropped, the name is cut at its first dot, and every letter after the first is lowered while
 * the first keeps its case, Cyrillic included.
 */
#include "ui/qt/application_title.h"

#include <QTest>

class ApplicationTitleTest : public QObject {
  Q_OBJECT

 private slots:
  void madeFromTheFileName_data() {
    QTest::addColumn<QString>("programPath");
    QTest::addColumn<QString>("title");
    QTest::newRow("lower case") << "velkaro" << "velkaro";
    QTest::newRow("upper case") << "VELKARO" << "Velkaro";
    QTest::newRow("cut at the first dot") << "Data.Checker" << "Data";
    QTest::newRow("several dots") << "Velkaro.tar.gz" << "Velkaro";
    QTest::newRow("folder dropped") << "/opt/Tools.d/VELKARO" << "Velkaro";
    QTest::newRow("first character kept") << "vELKARO" << "velkaro";
    QTest::newRow("digits and dashes") << "Velkaro-2-TEST" << "Velkaro-2-test";
    QTest::newRow("non-ASCII letters") << "/usr/bin/ПРОВЕРКА" << "Проверка";
    // A name that begins with a dot is cut to nothing there, so the title is empty.
    QTest::newRow("leading dot") << "tools/.Velkaro" << "";
  }

  void madeFromTheFileName() {
    QFETCH(QString, programPath);
    QFETCH(QString, title);
    QCOMPARE(velkaro::ApplicationTitle(programPath), title);
  }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "application_title_test.moc"
