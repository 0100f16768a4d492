// Measures the typewriter's real tick intervals on the intro window:
//   divuvad-bench-timer [lines] [music.mp3]
// Runs the window, with the music beside it when one is given, until the
// given number of lines (default 10) is typed and
// prints the median typing interval against the nominal one and how far
// each finished line lies from its nominal time.
#include "MusicSettings.h"
#include "Quantile.h"
#include "Application.h"
#include "IntroWindow.h"
#include "SteadyTimer.h"
#include "Typewriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir folder;
    // Without music beside it the window would first show the music's
    // error box and wait for it.
    if (argc > 2)
        QFile::copy(QString::fromLocal8Bit(argv[2]), folder.filePath(QString::fromUtf8(MusicSettings::MusicFileName)));
    QElapsedTimer clock;
    clock.start();
    IntroWindow introWindow(folder.path());
    introWindow.show();

    std::vector<qint64> ticks;
    std::vector<int> intervalsBefore; // the interval that led to each tick
    std::vector<qint64> finished;     // when each line was finished
    int interval = introWindow.typingTimer->Interval();
    QObject::connect(introWindow.typingTimer, &SteadyTimer::Ticked, &introWindow, [&] {
        ticks.push_back(clock.nsecsElapsed() / 1000);
        intervalsBefore.push_back(interval);
        interval = introWindow.typingTimer->Interval();
        const int done = introWindow.TypewriterState()->CurrentLine();
        if (done > int(finished.size()))
            finished.push_back(ticks.back());
        if (done >= lines)
            app.quit();
    });
    app.exec();

    // Intervals between ticks while a line is typed.
    std::vector<qint64> typing;
    for (size_t i = 1; i < ticks.size(); ++i) {
        if (intervalsBefore[i] == Typewriter::TypeInterval)
            typing.push_back(ticks[i] - ticks[i - 1]);
    }
    const auto at = [&typing](double q) { return Quantile(typing, q) / 1000.0; };
    std::printf("ticks: %zu, typing intervals: %zu\n", ticks.size(), typing.size());
    std::printf("typing interval (ms): median %.2f, 5%% %.2f, 95%% %.2f, max %.2f (nominal %d)\n", at(0.5),
                at(0.05), at(0.95), at(1.0), Typewriter::TypeInterval);

    // The nominal timeline counts from the timer's start, one blink interval
    // before the first tick.
    const qint64 start = ticks.front() - qint64(Typewriter::BlinkInterval) * 1000;
    qint64 nominal = 0;
    for (int line = 0; line < lines; ++line) {
        nominal += Typewriter::LineTime(line, introWindow.ScrollText->at(line).size());
        std::printf("line %2d finished at %8.1f ms, nominal %6lld ms, drift %+6.1f ms\n", line + 1,
                    (finished[line] - start) / 1000.0, static_cast<long long>(nominal),
                    (finished[line] - start) / 1000.0 - double(nominal));
    }
    return 0;
}
