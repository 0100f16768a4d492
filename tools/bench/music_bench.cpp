// Measures the music's costs:
//   divuvad-bench-music <file.mp3> [seconds]
// Decodes the whole file five times (median time), then loops it on the
// sound server of the environment for the given seconds (default 30) the
// way the window does, and reports the CPU time of the audio thread.
#include "LoopAtEnd.h"
#include "Mp3Decoder.h"
#include "Quantile.h"
#include "MusicPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// User and system time of the thread named `name`, in seconds.
double ThreadCpuSeconds(const QByteArray& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    // Each entry is one thread's id. The first thread whose name matches decides the result, so a
    // second one of the same name would not be added in.
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + "/comm"));
        // The kernel ends comm with a newline, which would spoil the comparison without trimmed().
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile stat(tasks.filePath(tid + "/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray line = stat.readAll();
        // The name stands in parentheses and may itself hold spaces or a ')', so the split starts
        // after the last one. Field 0 is then the state, and fields 11 and 12 are the user and
        // system time in clock ticks: at 100 ticks a second, 150 and 50 make 2.0 s.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file.mp3> [seconds]\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    // Text that is no number reads as 0 and is raised to 1 second.
    const int seconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;

    std::vector<double> decodes;
    std::vector<char> buffer(1 << 16);
    qint64 frames = 0;
    int rate = 0;
    for (int run = 0; run < 5; ++run) {
        // The clock starts before the decoder is made, so opening the file counts as part of each
        // run.
        QElapsedTimer clock;
        clock.start();
        Mp3Decoder decoder;
        QString why;
        if (!decoder.Open(file, why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return 1;
        }
        bool ended = false;
        while (!ended)
            decoder.Read(buffer.data(), qint64(buffer.size()), ended);
        decodes.push_back(clock.nsecsElapsed() / 1e6);
        frames = decoder.Length();
        rate = decoder.SampleRate();
    }
    const double median = Quantile(decodes, 0.5);
    // For example, 180 s of music decoded in a median of 300 ms gives 180 * 1000 / 300 = 600x real
    // time.
    std::printf("decoding %.2f s of music: median %.1f ms (%.0fx real time)\n", double(frames) / rate, median,
                double(frames) / rate * 1000.0 / median);

    MusicPlayer player(nullptr);
    player.FileName = file;
    player.Open();
    // Connected before Play(), so that even the first end of a short file starts the music again.
    QObject::connect(&player, &MusicPlayer::PlayEnded, &player, [&player] { PlayAgainAtEnd(player); });
    player.Play();
    if (player.Error() != MusicPlayer::Result::Ok) {
        std::fprintf(stderr, "no sound device: start a sound server first\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    // The event loop runs until this timer ends it; the handler of PlayEnded is called meanwhile.
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    // A thread's entry in /proc goes away with the thread, so the time is read while the player
    // still exists. It counts from the thread's start, work done before the clock started
    // included.
    const double cpu = ThreadCpuSeconds("music");
    std::printf("audio thread: %.3f s CPU in %.1f s of playing (%.2f %% of one core)\n", cpu,
                clock.elapsed() / 1000.0, 100.0 * cpu / (clock.elapsed() / 1000.0));
    return 0;
}
