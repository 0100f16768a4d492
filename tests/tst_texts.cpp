/*
 * Feeds file names to ApplicationTitle and messages to ErrorBoxText, a table row at a time, and
 * compares the strings that come back. A title is the file name up to its first dot, with the
 * first letter kept and the rest in lower case. An error text gains a full stop when its last
 * character sorts after the full stop; an empty one stays empty.
 */
#include "ApplicationTitle.h"
#include "ErrorBoxText.h"

#include <QTest>

// The two text rules of the application object: its title, and the text of
// the default error box.
class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("title");
        QTest::newRow("upper case exe") << "C:/Programme/DIVUVAD.EXE" << "Divuvad";
        QTest::newRow("several dots") << "intro.2004.exe" << "intro";
        QTest::newRow("first letter kept") << "/opt/art/divuvad" << "divuvad";
        QTest::newRow("mixed case") << "/home/u/DiVuVad" << "Divuvad";
        QTest::newRow("one letter") << "X.EXE" << "X";
        // The name begins with its first dot, so nothing is left for the title.
        QTest::newRow("leading dot") << "/tmp/.hidden" << "";
        QTest::newRow("non-ASCII") << "/srv/ÄPFEL.EXE" << "Äpfel";
    }
    void title()
    {
        QFETCH(QString, programFile);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(programFile), title);
    }

    void errorText_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "abc" << "abc.";
        QTest::newRow("dot") << "abc." << "abc.";
        QTest::newRow("parenthesis") << "abc)" << "abc)";
        QTest::newRow("exclamation") << "abc!" << "abc!";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("digit") << "error 12" << "error 12.";
        // Character codes decide: slash is 0x2F, one above the dot's 0x2E, and gains a dot; comma
        // is 0x2C and does not.
        QTest::newRow("slash sorts after dot") << "a/" << "a/.";
        QTest::newRow("comma sorts before dot") << "a," << "a,";
        QTest::newRow("umlaut") << "Fehler: Datei fehlt ü" << "Fehler: Datei fehlt ü.";
    }
    void errorText()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }
};

QTEST_APPLESS_MAIN(TextsTest)
#include "tst_texts.moc"
