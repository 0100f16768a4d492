// The preview's poll, four times a second on an intro folder with a large
// background.jpg: one look of FolderScan, which reads a file only when its
// stamp changed, against the anchor, a look that reads every intro file
// whole and compares it with the last look's bytes. Prints a table row for the README.
//   divuvad-bench-poll [MEGABYTES]
#include "FolderScan.h"
#include "IntroRules.h"
#include "IntroWatch.h"
#include "Quantile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int Looks = 400;

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    // Old enough for the stamp to tell.
    return file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
}

// Microseconds per look, the median of `Looks`.
template <typename Look>
double Median(Look look)
{
    std::vector<double> samples;
    for (int i = 0; i < Looks; ++i) {
        QElapsedTimer clock;
        clock.start();
        look();
        samples.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    return Quantile(samples, 0.5);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 6;
    QTemporaryDir folder;
    QByteArray picture(megabytes * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < picture.size(); ++i)
        picture[i] = char(i * 2654435761u >> 24);
    if (!folder.isValid() || !Write(folder.filePath("background.jpg"), picture)
        || !Write(folder.filePath("text.txt"), QByteArray("ONE\nTWO\n").repeated(20))
        || !Write(folder.filePath("about.txt"), "ABOUT\n")) {
        std::fprintf(stderr, "bench: cannot write the intro folder\n");
        return 1;
    }

    FolderScan scan(folder.path(), IntroRules::FileNames(), IntroWatch::LargestRead);
    qint64 changes = 0;
    const double stamps = Median([&] { changes += scan.Look(); });
    qint64 bytes = 0;
    QHash<QString, QByteArray> last;
    const double whole = Median([&] {
        const QDir dir(folder.path());
        QHash<QString, QByteArray> now;
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile file(dir.filePath(name));
            if (IntroRules::FileNames().contains(name) && file.open(QIODevice::ReadOnly))
                now.insert(name, file.readAll());
        }
        changes += !last.isEmpty() && now != last;
        bytes += now.value("background.jpg").size();
        last = std::move(now);
    });
    if (changes != 0 || scan.Reads() != 3 || bytes == 0) {
        std::fprintf(stderr, "bench: the scan saw a change or read again, or the anchor read nothing\n");
        return 1;
    }
    std::printf("| Preview: one look of the poll, background.jpg of %d MB, median of %d | %.0f µs | reading the "
                "intro's files whole and comparing them %.0f µs | %.4f |\n",
                megabytes, Looks, stamps, whole, stamps / whole);
    return 0;
}
