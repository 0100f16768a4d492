// Times the extraction class against the unrar command on one archive:
//   divuvad-bench-extract [megabytes] [runs] [files] [rar switch | --plain ...]
// Makes an archive of about the given size (default 200 MB: half random
// data, half text, in 8 files unless told otherwise) with rar and any extra
// switches, then extracts it `runs` times (default 5) each way into a fresh
// folder and prints the medians and their ratio. "--folders=N" spreads the
// files over N folders; "--checked" times install as a packed release runs
// it: the archive checked against its size and its chunks' SHA-256 on all
// cores, then extracted.
// "--kind=jpeg" makes every file random data named .jpg, as JPEG art is to
// a packer, "--kind=text" every file text; "--anchors" also times `7z x` of
// the archive and `cp -r` of the extracted tree; "--handles=N" lets the
// extraction class use at most N library handles (by default as many as
// pay on this machine). The time rar took to pack is printed too.
#include "ArchiveDigest.h"
#include "Quantile.h"
#include "ArchiveExtractor.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const char* const BenchPassword = "bench-password";

// Waits without a time limit and succeeds only if the program started, ended normally and returned
// 0. Its standard output is dropped, while its errors reach the console.
bool Run(const QString& program, const QStringList& arguments, const QString& folder = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir work;
    const QString source = work.filePath("source");
    const QString archive = work.filePath("pack.rar");
    QDir().mkpath(source + "/pictures");
    QDir().mkpath(source + "/texts");

    QRandomGenerator random(2004);
    const int files = argc > 3 ? std::max(1, std::atoi(argv[3])) : 8;
    QStringList switches;
    for (int i = 4; i < argc; ++i)
        switches << QString::fromLocal8Bit(argv[i]);
    int folders = 0;
    for (const QString& given : switches.filter(QRegularExpression(QStringLiteral("^--folders=\\d+$")))) {
        folders = given.section(u'=', 1).toInt();
        switches.removeAll(given);
    }
    int handles = ArchiveExtractor::DefaultHandles();
    for (const QString& given : switches.filter(QRegularExpression(QStringLiteral("^--handles=\\d+$")))) {
        handles = std::max(1, given.section(u'=', 1).toInt());
        switches.removeAll(given);
    }
    const bool checked = switches.removeAll(QStringLiteral("--checked")) > 0;
    const bool anchors = switches.removeAll(QStringLiteral("--anchors")) > 0;
    const bool allJpeg = switches.removeAll(QStringLiteral("--kind=jpeg")) > 0;
    const bool allText = switches.removeAll(QStringLiteral("--kind=text")) > 0;
    const qint64 each = qint64(megabytes) * 1024 * 1024 / files;
    for (int i = 0; i < files; ++i) {
        const bool text = allText || (!allJpeg && i % 2);
        QString name = QString::fromLatin1(text ? "/texts/t%1.txt" : allJpeg ? "/pictures/p%1.jpg" : "/pictures/p%1.bin")
                           .arg(i, 5, 10, QLatin1Char('0'));
        if (folders > 0) {
            name = QStringLiteral("/folder%1").arg(i % folders, 3, 10, QLatin1Char('0')) + name;
            QDir().mkpath(QFileInfo(source + name).path());
        }
        QFile file(source + name);
        file.open(QIODevice::WriteOnly);
        const qsizetype blockSize = qsizetype(std::min<qint64>(each, 1 << 20));
        QByteArray block;
        for (qint64 written = 0; written < each; written += block.size()) {
            block.clear();
            if (text) {
                while (block.size() < blockSize)
                    block += "pixel " + QByteArray::number(random.bounded(100000)) + " of the art pack\n";
                block.truncate(blockSize);
            } else {
                block.resize(blockSize);
                for (char& b : block)
                    b = char(random.bounded(256));
            }
            file.write(block);
        }
    }
    std::printf("packing %d MB with rar...\n", megabytes);
    std::fflush(stdout);
    // "-p" among the switches encrypts the data only, "--plain" nothing; the
    // headers are encrypted too otherwise.
    const bool dataOnly = switches.removeAll(QStringLiteral("-p")) > 0;
    const bool plain = switches.removeAll(QStringLiteral("--plain")) > 0;
    if (!plain)
        switches.prepend((dataOnly ? QStringLiteral("-p") : QStringLiteral("-hp")) + BenchPassword);
    QElapsedTimer packing;
    packing.start();
    if (!Run("rar", QStringList{"a", "-r", "-idq", "-m1"} + switches + QStringList{archive, "."}, source)) {
        std::fprintf(stderr, "rar failed\n");
        return 1;
    }
    const double packSeconds = packing.nsecsElapsed() / 1e9;

    ArchiveDigest digest;
    if (checked) {
        // The digests a packed release carries: the whole file's and its
        // 4 MiB chunks', which the check reads on all cores.
        QFile packed(archive);
        packed.open(QIODevice::ReadOnly);
        const QByteArray bytes = packed.readAll();
        const qint64 chunkSize = qint64(4) << 20;
        QByteArray chunks;
        for (qsizetype start = 0; start < bytes.size(); start += qsizetype(chunkSize))
            chunks += QCryptographicHash::hash(bytes.mid(start, qsizetype(chunkSize)), QCryptographicHash::Sha256).toHex();
        digest = ArchiveDigest{bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
                               chunkSize, chunks};
    }

    std::vector<double> ours;
    std::vector<double> command;
    std::vector<double> sevenZip;
    std::vector<double> copy;
    for (int run = 0; run < runs; ++run) {
        const QString target = work.filePath("ours");
        QDir(target).removeRecursively();
        QElapsedTimer clock;
        clock.start();
        if (checked && !digest.Matches(archive)) {
            std::fprintf(stderr, "the archive check failed\n");
            return 1;
        }
        ArchiveExtractor unrar(nullptr, QCoreApplication::applicationDirPath(), "libunrar.so.5");
        unrar.FileName = archive;
        unrar.Directory = target;
        unrar.Password = BenchPassword;
        unrar.MaxHandles = handles;
        unrar.SetMode(ArchiveExtractor::ExtractMode::Extract);
        if (!unrar.Execute().Succeeded()) {
            std::fprintf(stderr, "the extraction class failed\n");
            return 1;
        }
        ours.push_back(clock.nsecsElapsed() / 1e9);

        const QString theirs = work.filePath("command");
        QDir(theirs).removeRecursively();
        QDir().mkpath(theirs);
        clock.restart();
        if (!Run("unrar", {"x", "-idq", "-o+", QStringLiteral("-p") + BenchPassword, archive, theirs + "/"})) {
            std::fprintf(stderr, "unrar failed\n");
            return 1;
        }
        command.push_back(clock.nsecsElapsed() / 1e9);
        if (anchors) {
            const QString seven = work.filePath("seven");
            QDir(seven).removeRecursively();
            clock.restart();
            if (!Run("7z", {"x", "-bd", "-y", QStringLiteral("-p") + BenchPassword, "-o" + seven, archive})) {
                std::fprintf(stderr, "7z failed\n");
                return 1;
            }
            sevenZip.push_back(clock.nsecsElapsed() / 1e9);
            const QString copied = work.filePath("copied");
            QDir(copied).removeRecursively();
            clock.restart();
            if (!Run("cp", {"-r", target, copied})) {
                std::fprintf(stderr, "cp failed\n");
                return 1;
            }
            copy.push_back(clock.nsecsElapsed() / 1e9);
        }
        std::printf("run %d: class %.3f s, unrar x %.3f s\n", run + 1, ours.back(), command.back());
        std::fflush(stdout);
    }
    std::printf("archive %.1f MB; median: class %.3f s, unrar x %.3f s, ratio %.3f",
                QFileInfo(archive).size() / 1048576.0, Quantile(ours, 0.5), Quantile(command, 0.5), Quantile(ours, 0.5) / Quantile(command, 0.5));
    if (anchors)
        std::printf(", 7z x %.3f s, cp -r %.3f s", Quantile(sevenZip, 0.5), Quantile(copy, 0.5));
    std::printf(", packing %.3f s, size %.0f bytes\n", packSeconds, double(QFileInfo(archive).size()));
    return 0;
}
