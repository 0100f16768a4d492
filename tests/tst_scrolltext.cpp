/*
 * Checks the text that Announcement() returns against fixed numbers, strings and patterns,
 * addressing most lines through Line(). Some lines are compared word for word, others, with names
 * in them, by shape, and casing() asks HoldsNames() where lower case is allowed. Line numbers are
 * written out throughout, so inserting or removing a line shifts entries in many of these tables.
 */
#include "Announcement.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Line numbers count from 1, as the announcement is read.
QString Line(int number)
{
    // at() takes 0 to size - 1, so number must lie between 1 and the number of lines.
    return Announcement().at(number - 1);
}

// Lines that name someone: handles, groups, the network and the channel.
bool HoldsNames(int number)
{
    return number == 1 || number == 4 || number == 19 || number == 20 || (number >= 29 && number <= 39)
        || (number >= 45 && number <= 48) || number == 50 || number == 51 || (number >= 56 && number <= 58);
}

} // namespace

// The announcement's text: its lines, their lengths (each sets how long the
// line takes to type), the roster's columns and the casing of the group.
class ScrollTextTest : public QObject {
    Q_OBJECT

private slots:
    void entries()
    {
        const QStringList text = Announcement();
        QCOMPARE(text.size(), 63);
        // A null QString equals an empty one, so this counts both kinds; together with the six
        // positions below it shows that no other line is empty.
        QCOMPARE(text.count(QString()), 6);
        for (int empty : {14, 27, 40, 54, 59, 62})
            QVERIFY2(Line(empty).isEmpty(), qPrintable(QString::number(empty)));
        for (const QString& line : text) {
            for (QChar c : line)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(line));
        }
        // The space at the end is part of the text: it is the tenth character counted in
        // lengths().
        QCOMPARE(Line(53), QStringLiteral("THANKS :] "));
        QCOMPARE(text.last(), QStringLiteral("HERE iT iS."));
    }

    void lengths()
    {
        const int lengths[63] = {27, 29, 29, 11, 30, 26, 30, 25, 29, 29, 29, 29, 8,  0,  30, 28, 28, 29, 27, 19, 23,
                                 28, 15, 25, 8,  11, 0,  11, 31, 37, 38, 29, 32, 31, 31, 30, 37, 33, 37, 0,  33, 29,
                                 29, 27, 27, 29, 30, 31, 29, 29, 26, 26, 10, 0,  28, 14, 11, 20, 0,  28, 31, 0,  11};
        const QStringList text = Announcement();
        for (int i = 0; i < 63; ++i)
            QVERIFY2(text.at(i).size() == lengths[i], qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(text.at(i))));
    }

    void quotedLines_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        // A string literal streamed into a row is stored as a QString, so the column must have
        // that type. The comparison is exact: case, spaces and punctuation count.
        QTest::newRow("opening: the division's name") << 1 << "...AND FiNALY THE VaNTOKRiL";
        QTest::newRow("the group is back") << 2 << "ART DiViSiON \"ZA-DOV\" iS BACK";
        QTest::newRow("the release's name") << 4 << "DIVUVAD 02!";
        QTest::newRow("status of this release") << 12 << "STATUS WiTH THiS PROD.. HELLO";
        QTest::newRow("a few words to you") << 13 << "U FEW =)";
        QTest::newRow("wanted: hires art") << 22 << "- HiRES (SPECiALLY 3D GFX OR";
        QTest::newRow("roster heading") << 28 << "MEMBERLiST:";
        QTest::newRow("greetings to the rest of the scene") << 49 << "REST OF THE SCENE. SPECiALLY:";
        QTest::newRow("thanks for the tunes") << 52 << "SOME NiCE TUNES EVERYDAY -";
        QTest::newRow("credits heading") << 55 << "CREDiTS FOR THiS PRODUCTiON:";
        QTest::newRow("credit for the code") << 56 << "CODE/zEPTONiUS";
        QTest::newRow("closing words") << 61 << "HAS A BEGiNNiNG HAS AN END, TOO";
    }
    void quotedLines()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(Line(number), text);
    }

    void roster_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("handleLength");
        QTest::addColumn<int>("spacesAfterHandle");
        QTest::addColumn<QString>("skills");
        QTest::addColumn<int>("spacesAfterSkills");
        QTest::addColumn<QString>("role");
        QTest::newRow("the leader, lores and music") << 29 << 8 << 1 << "LORES/MUSiC" << 1 << "LEADER";
        QTest::newRow("the co-leader, lores") << 30 << 5 << 4 << "LORES" << 10 << "CO-LEADER";
        QTest::newRow("a member, PHP") << 31 << 7 << 4 << "PHP" << 14 << "MEMBER";
        QTest::newRow("a coder whose handle meets its dash") << 32 << 9 << 0 << "CODER" << 5 << "MEMBER";
        QTest::newRow("a member, hires") << 33 << 8 << 1 << "HiRES" << 8 << "MEMBER";
        QTest::newRow("a member, lores") << 34 << 8 << 1 << "LORES" << 7 << "MEMBER";
        QTest::newRow("a member, lores and hires, the shortest handle") << 35 << 3 << 6 << "LORES/HiRES" << 1 << "MEMBER";
        QTest::newRow("a member, hires and animation") << 36 << 7 << 2 << "HiRES/ANi" << 2 << "MEMBER";
        QTest::newRow("a member, lores, after a wide gap") << 37 << 6 << 6 << "LORES" << 10 << "MEMBER";
        QTest::newRow("a trial member, lores") << 38 << 6 << 3 << "LORES" << 10 << "TRiAL";
        QTest::newRow("a coder, the longest gap after the handle") << 39 << 4 << 9 << "CODER" << 9 << "MEMBER";
    }
    void roster()
    {
        QFETCH(int, number);
        QFETCH(int, handleLength);
        QFETCH(int, spacesAfterHandle);
        QFETCH(QString, skills);
        QFETCH(int, spacesAfterSkills);
        QFETCH(QString, role);
        static const QRegularExpression entry("^([^ -]+)( *)- ([^ ]+)( *)- ([^ ]+)$");
        const auto match = entry.match(Line(number));
        QVERIFY2(match.hasMatch(), qPrintable(Line(number)));
        QCOMPARE(match.captured(1).size(), handleLength);
        QCOMPARE(match.captured(2).size(), spacesAfterHandle);
        QCOMPARE(match.captured(3), skills);
        QCOMPARE(match.captured(4).size(), spacesAfterSkills);
        QCOMPARE(match.captured(5), role);
    }

    void creditsNameTheRoster()
    {
        auto handle = [](int number) { return Line(number).section(u' ', 0, 0).section(u'-', 0, 0); };
        QCOMPARE(handle(32), QStringLiteral("zEPTONiUS"));
        QCOMPARE(Line(56), "CODE/" + handle(32));
        QCOMPARE(Line(57), "GFX/" + handle(36));
        QCOMPARE(Line(58), "MUSiC+WORDS/" + handle(29));
    }

    void namedLines_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("network") << 19 << "^FREE TO CONTACT US ON [^ ]+$";
        QTest::newRow("channel") << 20 << "^iN CHANNEL #[a-z0-9]+:$";
        QTest::newRow("five groups") << 45 << "^[^ ]+( [^ ]+){4}$";
        QTest::newRow("five more groups") << 46 << "^[^ ]+( [^ ]+){4}$";
        QTest::newRow("seven groups") << 47 << "^[^ ]+( [^ ]+){6}$";
        QTest::newRow("five groups and") << 48 << "^[^ ]+( [^ ]+){4} AND FOR THE$";
        QTest::newRow("five thanked") << 50 << "^[^ ,]+(, [^ ,]+){4} and$";
        QTest::newRow("sixth thanked") << 51 << "^[^ ]+ WHiCH ARE PROViDiNG ME$";
    }
    void namedLines()
    {
        QFETCH(int, number);
        QFETCH(QString, pattern);
        QVERIFY2(QRegularExpression(pattern).match(Line(number)).hasMatch(), qPrintable(Line(number)));
    }

    void casing()
    {
        for (int number = 1; number <= 63; ++number) {
            const QString line = Line(number);
            // The release's name is the one place with a capital I.
            if (number != 4)
                QVERIFY2(!line.contains(u'I'), qPrintable(line));
            if (HoldsNames(number) || number == 50)
                continue;
            for (QChar c : line)
                QVERIFY2(!c.isLower() || c == u'i', qPrintable(line));
        }
        // The roster's skills and roles follow the rule too.
        for (int number = 29; number <= 39; ++number) {
            // Keeps what follows the first dash, so the handle, which may use lower case, is not
            // checked.
            const QString columns = Line(number).section(u'-', 1).remove(u'-');
            for (QChar c : columns)
                QVERIFY2(!c.isLower() || c == u'i', qPrintable(Line(number)));
        }
    }
};

// Creates no application object; strings and regular expressions work without one.
QTEST_APPLESS_MAIN(ScrollTextTest)
#include "tst_scrolltext.moc"
