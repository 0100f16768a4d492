#include "Announcement.h"
#include "Typewriter.h"

#include <QTest>

#include <algorithm>
#include <array>

namespace {

// Seven rows and a timer on paper: what the typewriter shows, and when each
// tick comes, given that a tick comes one interval after the one before.
class PaperDisplay : public TypewriterDisplay {
public:
    std::array<QString, 8> captions{};
    std::array<bool, 8> visible{};
    int interval = Typewriter::BlinkInterval;
    bool stopped = false;
    int repaints = 0;

    PaperDisplay()
    {
        visible.fill(true);
        captions[1] = QStringLiteral("$");
    }

    QString Caption(int row) const override { return captions.at(Check(row)); }
    void SetCaption(int row, const QString& caption) override { captions.at(Check(row)) = caption; }
    void SetRowVisible(int row, bool shown) override { visible.at(Check(row)) = shown; }
    void SetInterval(int milliseconds) override { interval = milliseconds; }
    void StopTimer() override { stopped = true; }
    void RepaintBackground() override { ++repaints; }

    // What a row shows a user: nothing when hidden or empty.
    QString Shown(int row) const { return visible.at(row) ? captions.at(row) : QString(); }

private:
    static int Check(int row)
    {
        if (row < 1 || row > 7)
            qFatal("row %d does not exist", row);
        return row;
    }
};

// Drives a typewriter and keeps the time of each tick.
struct Run {
    QStringList lines;
    PaperDisplay display;
    Typewriter typewriter{lines, display};
    int ticks = 0;
    qint64 now = 0; // time of the last tick, from the timer's start

    explicit Run(QStringList text)
        : lines(std::move(text))
    {
    }

    void Tick()
    {
        now += display.interval;
        typewriter.Tick();
        ++ticks;
    }
    void TickUntilLine(int finished)
    {
        while (typewriter.CurrentLine() < finished && !display.stopped)
            Tick();
    }
};

} // namespace

class TypewriterTest : public QObject {
    Q_OBJECT

    // A table of ticks from where a run stands: after how many ticks, the
    // time since then, the line's blink ticks and typed characters before
    // that last tick, what the row shows and the timer's interval after it.
    static void AddTickColumns()
    {
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("time");
        QTest::addColumn<int>("blinkBefore");
        QTest::addColumn<int>("typedBefore");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("interval");
    }
    // Ticks `run` as the table's row says and checks `row` against it.
    static void TickAndVerify(Run& run, int row)
    {
        QFETCH(int, after);
        QFETCH(int, time);
        QFETCH(int, blinkBefore);
        QFETCH(int, typedBefore);
        QFETCH(QString, shown);
        QFETCH(int, interval);
        const qint64 start = run.now;
        for (int i = 1; i < after; ++i)
            run.Tick();
        QCOMPARE(run.typewriter.BlinkTicksDone(), blinkBefore);
        QCOMPARE(run.typewriter.Typed(), typedBefore);
        QCOMPARE(run.typewriter.CurrentPhase(),
                 blinkBefore < Typewriter::BlinkTicks ? Typewriter::Phase::Blink : Typewriter::Phase::Type);
        run.Tick();
        QCOMPARE(run.now - start, qint64(time));
        QCOMPARE(run.display.Shown(row), shown);
        QCOMPARE(run.display.interval, interval);
    }

private slots:
    void firstLine_data()
    {
        AddTickColumns();
        const QString line = "...AND FiNALY THE VaNTOKRiL";
        QTest::newRow("1: show") << 1 << 500 << 0 << 0 << "$" << 500;
        QTest::newRow("2: hide") << 2 << 1000 << 1 << 0 << "" << 500;
        QTest::newRow("3: show") << 3 << 1500 << 2 << 0 << "$" << 500;
        QTest::newRow("4: hide") << 4 << 2000 << 3 << 0 << "" << 500;
        QTest::newRow("5: cleared") << 5 << 2500 << 4 << 0 << "" << 500;
        QTest::newRow("6: first character") << 6 << 3000 << 5 << 0 << "." << 80;
        QTest::newRow("7: second character") << 7 << 3080 << 5 << 1 << ".." << 80;
        QTest::newRow("8: third character") << 8 << 3160 << 5 << 2 << "..." << 80;
        QTest::newRow("31: character 26") << 31 << 5000 << 5 << 25 << line.left(26) << 80;
        QTest::newRow("32: line finished") << 32 << 5080 << 5 << 26 << line << 500;
    }
    void firstLine()
    {
        Run run(Announcement());
        TickAndVerify(run, 1);
        if (QTest::currentTestFailed())
            return;
        const bool finished = run.ticks == 32;
        QCOMPARE(run.display.Shown(2), finished ? QStringLiteral("$") : QString());
        if (finished) {
            // The finishing tick counts as the first of the next line's blink.
            QCOMPARE(run.typewriter.CurrentLine(), 1);
            QCOMPARE(run.typewriter.CurrentPhase(), Typewriter::Phase::Blink);
            QCOMPARE(run.typewriter.BlinkTicksDone(), 1);
            QCOMPARE(run.typewriter.Typed(), 0);
            QCOMPARE(run.typewriter.TicksOnLine(), 1);
        }
    }

    void seventhLine_data()
    {
        AddTickColumns();
        const QString line = "LAST YEAR, BUT MY ASS WAS JUST";
        QTest::newRow("T+1: show") << 1 << 500 << 1 << 0 << "$" << 500;
        QTest::newRow("T+2: hide") << 2 << 1000 << 2 << 0 << "" << 500;
        QTest::newRow("T+3: show") << 3 << 1500 << 3 << 0 << "$" << 500;
        QTest::newRow("T+4: hide, cleared") << 4 << 2000 << 4 << 0 << "" << 500;
        QTest::newRow("T+5: shown, typed") << 5 << 2500 << 5 << 0 << "L" << 80;
        QTest::newRow("T+6: typed") << 6 << 2580 << 5 << 1 << "LA" << 80;
        QTest::newRow("T+33: character 29") << 33 << 4740 << 5 << 28 << line.left(29) << 80;
        QTest::newRow("T+34: finished, scrolled") << 34 << 4820 << 5 << 29 << "$" << 500;
    }
    void seventhLine()
    {
        Run run(Announcement());
        run.TickUntilLine(6);
        QCOMPARE(run.display.Shown(7), QStringLiteral("$"));
        TickAndVerify(run, 7);
        if (QTest::currentTestFailed())
            return;
        // The last tick of the line scrolls the rows up: they show lines 2
        // to 7, and the cursor waits in row 7.
        const bool scrolled = run.typewriter.CurrentLine() == 7;
        QFETCH(int, after);
        QCOMPARE(scrolled, after == 34);
        for (int row = 1; row <= 6; ++row)
            QCOMPARE(run.display.Shown(row), run.lines.at(scrolled ? row : row - 1));
    }

    // A text of any length is typed by the same rules: the default's 63
    // lines, a short text that leaves rows empty, a long one that scrolls
    // for a long time. The tick counts and end times are worked out by hand
    // from the rules: the first line takes 5 blink ticks and one per
    // character, every later line 4 and one per character (an empty line
    // one), 3000 + 80 x (L - 1) ms for the first line and 2500 + 80 x (L - 1)
    // for every later one.
    void wholeText_data()
    {
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("end");

        QTest::newRow("the announcement") << Announcement() << 1736 << 271600;
        // 10 + 5 + 8 ticks; 3320 + 2500 + 2740 ms.
        QTest::newRow("3 lines") << QStringList{"HELLO", "", "BYE."} << 23 << 8560;
        // Lines "LINE n", every tenth one empty: 9 of 6 characters, 81 of
        // 7, 90 of 8 and 20 empty ones.
        QStringList long_;
        for (int n = 1; n <= 200; ++n)
            long_.append(n % 10 == 0 ? QString() : QStringLiteral("LINE %1").arg(n));
        QTest::newRow("200 lines") << long_ << 2162 << 593380;
    }
    void wholeText()
    {
        QFETCH(QStringList, text);
        QFETCH(int, ticks);
        QFETCH(int, end);
        Run run(text);
        const int count = int(text.size());
        qint64 finishedBefore = 0;
        int line = 0;
        while (run.typewriter.CurrentLine() < count) {
            QVERIFY(!run.display.stopped);
            run.Tick();
            if (run.typewriter.CurrentLine() > line) {
                // Every line takes its blink and one tick per character.
                const int length = std::max<int>(1, int(run.lines.at(line).size()));
                const qint64 expected = (line == 0 ? 3000 : 2500) + 80 * (length - 1);
                QCOMPARE(run.now - finishedBefore, expected);
                QCOMPARE(Typewriter::LineTime(line, run.lines.at(line).size()), expected);
                finishedBefore = run.now;
                ++line;
            }
        }
        // The last line is finished by the last typing tick; one more tick,
        // 500 ms later, stops the timer.
        QCOMPARE(run.ticks, ticks);
        QCOMPARE(run.now, qint64(end));
        QCOMPARE(run.display.interval, 500);

        run.Tick();
        QVERIFY(run.display.stopped);
        QCOMPARE(run.ticks, ticks + 1);
        QCOMPARE(run.now, qint64(end) + 500);
        QCOMPARE(run.display.repaints, ticks + 1);

        if (count >= Typewriter::Rows) {
            // Rows 1 to 6 hold the last six lines, row 7 the cursor.
            const QStringList last = run.lines.mid(count - 6);
            for (int row = 1; row <= 6; ++row)
                QCOMPARE(run.display.Shown(row), last.at(row - 1));
            QCOMPARE(run.display.Shown(7), QStringLiteral("$"));
        } else {
            // The lines from the top, the cursor below them, then blank rows.
            for (int row = 1; row <= count; ++row)
                QCOMPARE(run.display.Shown(row), run.lines.at(row - 1));
            QCOMPARE(run.display.Shown(count + 1), QStringLiteral("$"));
            for (int row = count + 2; row <= Typewriter::Rows; ++row)
                QCOMPARE(run.display.Shown(row), QString());
        }
    }

    void announcementEndsWithItsBlankRows()
    {
        Run run(Announcement());
        QCOMPARE(run.lines.size(), 63);
        while (!run.display.stopped)
            run.Tick();
        QVERIFY(run.display.Shown(2).isEmpty());
        QVERIFY(run.display.Shown(5).isEmpty());
    }

    void cursorNeverShowsWhileTyping()
    {
        Run run(Announcement());
        while (!run.display.stopped) {
            const bool typing = run.typewriter.CurrentPhase() == Typewriter::Phase::Type;
            const int line = run.typewriter.CurrentLine();
            run.Tick();
            if (typing && run.typewriter.CurrentLine() == line) {
                for (int row = 1; row <= 7; ++row)
                    QVERIFY(run.display.Shown(row) != QStringLiteral("$"));
            }
        }
    }

    void emptyLineTakesOneTypingTick()
    {
        Run run({"AB", "", "C"});
        run.TickUntilLine(1);
        const qint64 t = run.now;
        const int ticks = run.ticks;
        run.TickUntilLine(2);
        QCOMPARE(run.ticks - ticks, 5); // four blinks and one typing tick
        QCOMPARE(run.now - t, qint64(2500));
        QCOMPARE(run.display.Shown(2), QString());
        QCOMPARE(run.display.Shown(3), QStringLiteral("$"));
        run.TickUntilLine(3);
        QCOMPARE(run.display.Shown(3), QStringLiteral("C"));
    }

    void spacesAreTypedLikeLetters()
    {
        Run run({"A ", "B"});
        run.TickUntilLine(1);
        QCOMPARE(run.ticks, 5 + 2);
        QCOMPARE(run.display.captions[1], QStringLiteral("A "));
    }

    void shortTextLeavesCursorBelow()
    {
        Run run({"AB", "CD"});
        while (!run.display.stopped)
            run.Tick();
        QCOMPARE(run.display.Shown(1), QStringLiteral("AB"));
        QCOMPARE(run.display.Shown(2), QStringLiteral("CD"));
        QCOMPARE(run.display.Shown(3), QStringLiteral("$"));
        for (int row = 4; row <= 7; ++row)
            QCOMPARE(run.display.Shown(row), QString());
        // A stray tick after the stop changes nothing on the rows, nor the
        // typewriter's state; it repaints, as every tick does.
        const auto captions = run.display.captions;
        const auto visible = run.display.visible;
        const int line = run.typewriter.CurrentLine();
        const int repaints = run.display.repaints;
        run.Tick();
        QCOMPARE(run.display.captions, captions);
        QCOMPARE(run.display.visible, visible);
        QCOMPARE(run.typewriter.CurrentLine(), line);
        QCOMPARE(run.display.repaints, repaints + 1);
    }

    void emptyTextStopsAtOnce()
    {
        Run run({});
        run.Tick();
        QVERIFY(run.display.stopped);
        QCOMPARE(run.display.Shown(1), QStringLiteral("$"));
        QCOMPARE(run.display.repaints, 1);
    }
};

QTEST_APPLESS_MAIN(TypewriterTest)
#include "tst_typewriter.moc"
