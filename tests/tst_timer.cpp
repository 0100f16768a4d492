#include "SteadyTimer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

// The window's message timer on its own, without a window: what setting its
// interval does to the countdown, and how ticks behave while the thread is
// busy.
class TimerTest : public QObject {
    Q_OBJECT

private slots:
    void sameIntervalKeepsTheCountdown()
    {
        SteadyTimer timer(nullptr);
        timer.SetInterval(800);
        timer.SetEnabled(true);
        QTest::qWait(300);
        timer.SetInterval(800);
        QVERIFY2(timer.RemainingTime() <= 600, qPrintable(QString::number(timer.RemainingTime())));
        timer.SetInterval(801);
        QVERIFY2(timer.RemainingTime() > 700, qPrintable(QString::number(timer.RemainingTime())));
    }

    void disabledTimerDoesNotTick()
    {
        SteadyTimer timer(nullptr);
        QSignalSpy ticks(&timer, &SteadyTimer::Ticked);
        timer.SetInterval(20);
        QCOMPARE(timer.RemainingTime(), -1);
        timer.SetEnabled(true);
        QVERIFY(ticks.wait(1000));
        timer.SetEnabled(false);
        const auto counted = ticks.count();
        QTest::qWait(100);
        QCOMPARE(ticks.count(), counted);
        QCOMPARE(ticks.first().first().value<QObject*>(), &timer);
    }

    void ticksDoNotPileUpWhileTheThreadIsBusy()
    {
        SteadyTimer timer(nullptr);
        QSignalSpy ticks(&timer, &SteadyTimer::Ticked);
        timer.SetInterval(20);
        timer.SetEnabled(true);
        // Ten intervals pass without the event loop.
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 200) {
        }
        QCoreApplication::processEvents();
        QCOMPARE(ticks.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TimerTest)
#include "tst_timer.moc"
