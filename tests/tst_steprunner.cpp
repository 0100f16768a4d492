#include "StepRunner.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::chrono::milliseconds Grace{300};

// The runner with a short grace, in a process of its own as the packer
// starts it; its pid.
pid_t StartRunner(const QByteArray& script, const QString& pids)
{
    const pid_t runner = fork();
    if (runner == 0) {
        qputenv("PIDS", QFile::encodeName(pids));
        QByteArray shell("bash");
        QByteArray option("-c");
        QByteArray command = script;
        _exit(StepRunner(Grace).Run({shell.data(), option.data(), command.data()}));
    }
    return runner;
}

// The pids the step's processes wrote, one a line.
QList<pid_t> Pids(const QString& file)
{
    QList<pid_t> pids;
    QFile list(file);
    if (list.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : list.readAll().split('\n')) {
            if (!line.trimmed().isEmpty())
                pids << line.trimmed().toInt();
        }
    }
    return pids;
}

int Finish(pid_t runner, int ms)
{
    int status = 0;
    for (QDeadlineTimer deadline(ms); !deadline.hasExpired();) {
        if (waitpid(runner, &status, WNOHANG) == runner)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        QThread::msleep(10);
    }
    kill(runner, SIGKILL);
    waitpid(runner, &status, 0);
    return -2;
}

} // namespace

// The packer's runner of its steps: what a step exits with comes through,
// and a stop signal ends the step with every process it started, also what
// ignores SIGTERM and what lies in a process group of its own.
class StepRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void exitStatusComesThrough_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("success") << QByteArray("true") << 0;
        QTest::newRow("an exit code") << QByteArray("exit 3") << 3;
        QTest::newRow("a signal") << QByteArray("kill -KILL $$") << 128 + SIGKILL;
        // What a step leaves running is not waited for when it ends by itself.
        QTest::newRow("a step that leaves a process behind") << QByteArray("sleep 30 & echo $! >\"$PIDS\"; exit 4") << 4;
    }
    void exitStatusComesThrough()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, exitCode);
        QTemporaryDir work;
        const QString pids = work.filePath("pids");
        QCOMPARE(Finish(StartRunner(script, pids), 10000), exitCode);
        for (const pid_t pid : Pids(pids))
            kill(pid, SIGKILL);
    }

    void notFound()
    {
        QByteArray missing("/no/such/program");
        const pid_t runner = fork();
        if (runner == 0)
            _exit(StepRunner(Grace).Run({missing.data()}));
        QCOMPARE(Finish(runner, 10000), 127);
    }

    // Each script writes the pids of its processes and waits; the runner
    // gets a stop signal.
    void stopEndsTheWholeStep_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("count"); // pids the script writes
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGTERM, a step with two processes")
            << QByteArray("sleep 60 & echo $! >>\"$PIDS\"; sleep 61 & echo $! >>\"$PIDS\"; wait") << 2 << int(SIGTERM)
            << 128 + SIGTERM;
        QTest::newRow("SIGINT") << QByteArray("sleep 60 & echo $! >>\"$PIDS\"; wait") << 1 << int(SIGINT)
                                << 128 + SIGINT;
        QTest::newRow("SIGHUP") << QByteArray("sleep 60 & echo $! >>\"$PIDS\"; wait") << 1 << int(SIGHUP)
                                << 128 + SIGHUP;
        QTest::newRow("a process that ignores SIGTERM gets SIGKILL")
            << QByteArray("trap '' TERM; sleep 60 & echo $! >>\"$PIDS\"; wait; sleep 60") << 1 << int(SIGTERM)
            << 128 + SIGTERM;
        // As Ninja runs its commands: each in a group of its own, ended by
        // the tool itself when it is stopped, a moment later.
        QTest::newRow("a process in a group of its own, ended late by the step")
            << QByteArray("set -m; bash -c 'trap \"sleep 0.3; exit 0\" TERM; echo $$ >>\"$PIDS\"; "
                          "while :; do sleep 0.05; done' & p=$!; trap 'kill $p; exit 1' TERM; "
                          "until [ -s \"$PIDS\" ]; do sleep 0.05; done; echo $$ >>\"$PIDS\"; wait")
            << 2 << int(SIGTERM) << 128 + SIGTERM;
    }
    void stopEndsTheWholeStep()
    {
        QFETCH(QByteArray, script);
        QFETCH(int, count);
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        QTemporaryDir work;
        const QString file = work.filePath("pids");
        const pid_t runner = StartRunner(script, file);
        QList<pid_t> pids;
        for (QDeadlineTimer deadline(20000); pids.size() < count && !deadline.hasExpired();) {
            QThread::msleep(20);
            pids = Pids(file);
        }
        QCOMPARE(pids.size(), count);
        // Each shell writes its pid once its trap is set; a moment for the
        // wait it then starts.
        QThread::msleep(100);
        kill(runner, signal);
        QCOMPARE(Finish(runner, 20000), exitCode);
        // Gone, not even left as zombies: the runner reaped them all.
        for (const pid_t pid : pids) {
            const int alive = kill(pid, 0);
            const int error = errno;
            if (alive == 0)
                kill(pid, SIGKILL);
            QVERIFY2(alive != 0 && error == ESRCH, qPrintable(QString::number(pid)));
        }
    }
};

QTEST_GUILESS_MAIN(StepRunnerTest)
#include "tst_steprunner.moc"
