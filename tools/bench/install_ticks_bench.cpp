// Measures how late the typewriter's ticks come while the window installs a
// large archive, against the same window in the same run before the click:
//   divuvad-bench-install-ticks [megabytes] [music.mp3]
// Packs that many megabytes of data that does not compress (default 2048)
// with the program's password, stored, beside a window made on a folder of
// its own with the UnRAR library beside this program, lets it type for five
// seconds, clicks install, and prints the latest tick (how much later than
// its interval it came) before and during the install and how long the
// install took. The success box is closed as soon as it shows.
#include "ExtractSettings.h"
#include "MusicSettings.h"
#include "Application.h"
#include "IntroWindow.h"
#include "ClickablePicture.h"
#include "SteadyTimer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    Application app(argc, argv);
    const qint64 megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2048;
    QTemporaryDir folder;
    if (argc > 2)
        QFile::copy(QString::fromLocal8Bit(argv[2]), folder.filePath(QString::fromUtf8(MusicSettings::MusicFileName)));
    const QString library = QString::fromUtf8(ExtractSettings::UnrarLibraryFileName);
    QFile::copy(QCoreApplication::applicationDirPath() + "/" + library, folder.filePath(library));

    const QString source = folder.filePath("source");
    QDir().mkpath(source);
    {
        QFile big(source + "/scan.jpg");
        big.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        quint32 state = 2463534242u;
        for (qint64 i = 0; i < megabytes; ++i) {
            for (char& byte : block) {
                state ^= state << 13;
                state ^= state >> 17;
                state ^= state << 5;
                byte = char(state);
            }
            big.write(block);
        }
    }
    QProcess rar;
    rar.setWorkingDirectory(source);
    rar.start("rar", {"a", "-idq", "-ma5", "-m0", "-qo-", "-hp" + QString::fromUtf8(ExtractSettings::ArchivePassword()),
                      folder.filePath(QString::fromUtf8(ExtractSettings::ArchiveFileName)), "scan.jpg"});
    if (!rar.waitForFinished(-1) || rar.exitCode() != 0) {
        std::fprintf(stderr, "rar failed\n");
        return 1;
    }
    QFile::remove(source + "/scan.jpg");

    IntroWindow introWindow(folder.path());
    introWindow.show();
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    int interval = introWindow.typingTimer->Interval();
    qint64 lateBefore = 0;
    qint64 lateDuring = 0;
    int ticksDuring = 0;
    qint64 clicked = -1;
    qint64 ended = -1;
    QObject::connect(introWindow.typingTimer, &SteadyTimer::Ticked, &introWindow, [&] {
        const qint64 now = clock.nsecsElapsed() / 1000;
        if (last >= 0) {
            const qint64 late = now - last - qint64(interval) * 1000;
            if (introWindow.Installing()) {
                lateDuring = std::max(lateDuring, late);
                ++ticksDuring;
            } else if (clicked < 0) {
                lateBefore = std::max(lateBefore, late);
            }
        }
        last = now;
        interval = introWindow.typingTimer->Interval();
    });
    QTimer::singleShot(5000, &introWindow, [&] {
        clicked = clock.elapsed();
        emit introWindow.installPicture->Clicked(introWindow.installPicture);
    });
    // The box that ends the install is closed as soon as it shows.
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, &introWindow, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            if (ended < 0)
                ended = clock.elapsed();
            box->close();
            app.quit();
        }
    });
    boxes.start(5);
    app.exec();
    std::printf("install of %lld MB took %lld ms; latest tick before it %.1f ms late, during it %.1f ms late "
                "(%d ticks)\n",
                static_cast<long long>(megabytes), static_cast<long long>(ended - clicked), lateBefore / 1000.0,
                lateDuring / 1000.0, ticksDuring);
    return 0;
}
