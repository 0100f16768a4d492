// Times the archive check alone on one archive, on one thread against all
// that pay, in turns:
//   divuvad-bench-check [megabytes] [runs]
// Packs about the given size (default 200 MB) of data that does not
// compress with rar as the packer stores it (`-hp -m0 -qo-`), records its
// 4 MiB chunks' digests as the build does, and checks it `runs` times
// (default 7) each way, and as a release without chunk digests checks it
// (the whole file on one thread). Prints the medians and the ratio.
#include "ArchiveDigest.h"
#include "ChunkCheck.h"
#include "Quantile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    QTemporaryDir work;
    const QString source = work.filePath("source");
    const QString archive = work.filePath("pack.rar");
    QDir().mkpath(source);
    QRandomGenerator random(2027);
    const int files = 20;
    for (int i = 0; i < files; ++i) {
        QFile file(source + QStringLiteral("/p%1.jpg").arg(i));
        file.open(QIODevice::WriteOnly);
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (int m = 0; m < megabytes / files; ++m) {
            random.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            file.write(block);
        }
    }
    QProcess rar;
    rar.setWorkingDirectory(source);
    rar.setStandardOutputFile(QProcess::nullDevice());
    rar.start("rar", {"a", "-idq", "-m0", "-qo-", "-hpbench-password", archive, "."});
    if (!rar.waitForFinished(-1) || rar.exitCode() != 0) {
        std::fprintf(stderr, "rar failed\n");
        return 1;
    }

    QFile packed(archive);
    packed.open(QIODevice::ReadOnly);
    const QByteArray bytes = packed.readAll();
    const qint64 chunkSize = qint64(4) << 20;
    QByteArray chunks;
    for (qsizetype start = 0; start < bytes.size(); start += qsizetype(chunkSize))
        chunks += QCryptographicHash::hash(bytes.mid(start, qsizetype(chunkSize)), QCryptographicHash::Sha256).toHex();
    const QByteArray whole = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    const ArchiveDigest chunked{bytes.size(), whole, chunkSize, chunks};
    const ArchiveDigest unchunked{bytes.size(), whole, 0, {}};
    const int threads = ChunkCheck::Threads(bytes.size() / chunkSize + 1);

    std::vector<double> one;
    std::vector<double> all;
    std::vector<double> wholeFile;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        if (chunked.Check(archive, nullptr, 1) != ArchiveDigest::Verdict::Matches)
            return 1;
        one.push_back(clock.nsecsElapsed() / 1e9);
        clock.restart();
        if (chunked.Check(archive) != ArchiveDigest::Verdict::Matches)
            return 1;
        all.push_back(clock.nsecsElapsed() / 1e9);
        clock.restart();
        if (unchunked.Check(archive) != ArchiveDigest::Verdict::Matches)
            return 1;
        wholeFile.push_back(clock.nsecsElapsed() / 1e9);
        std::printf("run %d: one thread %.4f s, %d threads %.4f s, whole file %.4f s\n", run + 1, one.back(), threads,
                    all.back(), wholeFile.back());
        std::fflush(stdout);
    }
    std::printf("archive %.1f MB in %lld chunks; median: all %.4f s (%d threads), one %.4f s, ratio %.3f, whole file %.4f s\n",
                bytes.size() / 1048576.0, static_cast<long long>(chunks.size() / ChunkCheck::HexDigits),
                Quantile(all, 0.5), threads, Quantile(one, 0.5), Quantile(all, 0.5) / Quantile(one, 0.5),
                Quantile(wholeFile, 0.5));
    return 0;
}
