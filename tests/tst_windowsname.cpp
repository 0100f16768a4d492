/*
 * Feeds a table of file names to WindowsName::Why and checks the text it returns: empty for a name
 * that is taken, otherwise one that contains the expected reason. Qt Test runs the check once for
 * each row, fetching both columns anew, so a row can also be run alone by its name.
 */
#include "WindowsName.h"

#include <QTest>

// Which art names Windows takes as they are, without Windows: the packer
// refuses the others before it makes a Windows release.
class WindowsNameTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this table with why() by the _data suffix, so the two must be renamed
    // together.
    void why_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why"); // a part of the reason; empty: taken
        QTest::newRow("plain") << "skyline at night.jpg" << "";
        QTest::newRow("beyond ASCII") << "ÅRSBOK ñ テスト.nfo" << "";
        QTest::newRow("a leading dot and space") << " .hidden" << "";
        QTest::newRow("a dot inside") << "v1.2.tar.gz" << "";
        QTest::newRow("a device name inside a longer one") << "CONsole.txt" << "";
        QTest::newRow("LPT10 is no device") << "LPT10.txt" << "";
        // DEL is 0x7F, above the range of TAB and line break, which are refused below.
        QTest::newRow("DEL is taken") << "a\x7f" << "";
        QTest::newRow("less than") << "a<b" << "it holds a <, one of";
        QTest::newRow("greater than") << "a>b" << "it holds a >";
        QTest::newRow("colon") << "12:30.txt" << "it holds a :";
        QTest::newRow("double quote") << "\"q\"" << "it holds a \"";
        QTest::newRow("bar") << "a|b" << "it holds a |";
        QTest::newRow("question mark") << "why?" << "it holds a ?";
        QTest::newRow("asterisk") << "*.txt" << "it holds a *";
        QTest::newRow("backslash") << "a\\b" << "it holds a \\, which Windows reads as a folder separator";
        QTest::newRow("TAB") << "a\tb" << "it holds a control character (U+0009)";
        QTest::newRow("line break") << "a\nb" << "it holds a control character (U+000a)";
        QTest::newRow("trailing dot") << "README." << "it ends in a dot";
        QTest::newRow("trailing space") << "README " << "it ends in a space";
        QTest::newRow("CON") << "CON" << "CON is a device name on Windows";
        // The match is case-sensitive, so the reason must give the device in capitals though the
        // name is in small letters.
        QTest::newRow("nul with extension, any case") << "nul.txt" << "NUL is a device name";
        // The device is what stands before the first dot: cutting at the last one would leave
        // "Aux.tar" and miss it.
        QTest::newRow("aux with two extensions") << "Aux.tar.gz" << "AUX is a device name";
        QTest::newRow("prn with a space before the dot") << "prn .txt" << "PRN is a device name";
        QTest::newRow("COM1") << "com1" << "COM1 is a device name";
        QTest::newRow("COM9 with extension") << "COM9.log" << "COM9 is a device name";
        QTest::newRow("LPT1") << "LPT1" << "LPT1 is a device name";
        QTest::newRow("COM0, as Windows' documentation keeps it") << "com0.txt" << "COM0 is a device name";
        QTest::newRow("LPT9 with extension") << "lpt9.bin" << "LPT9 is a device name";
        QTest::newRow("COM with a superscript digit") << "COM\u00b2" << "COM\u00b2 is a device name";
        QTest::newRow("CONIN$") << "conin$.txt" << "CONIN$ is a device name";
    }
    void why()
    {
        QFETCH(QString, name);
        QFETCH(QString, why);
        const QString said = WindowsName::Why(name);
        // Every string contains the empty one, so contains() alone would pass a taken name even
        // when a reason came back.
        if (why.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.contains(why), qPrintable(said));
    }
};

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(WindowsNameTest)
#include "tst_windowsname.moc"
