/*
 * Packs six intact archives from one small source tree, then until the time is up damages one of
 * them at random, writes it to the archive path and extracts it on a second thread. Each result is
 * judged from outside the extraction code: a digest of the sandbox shows stray writes, a second
 * run with four handles shows results that depend on the handle count, and the unrar program
 * checks each reported success. The seeds must be packed before the digest is taken, as they lie
 * in the sandbox too. Failures are mostly counted, and compared only after the figures are
 * printed.
 */
#include "ExtractMessage.h"
#include "ExtractSettings.h"
#include "FileTree.h"
#include "InstallRun.h"
#include "RarFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>

namespace {

const QString Password = RarFixture::ArchivePassword();
const QString Library = QString::fromUtf8(ExtractSettings::UnrarLibraryFileName);

// What a folder holds, file by file, as one digest, but for two places.
QByteArray TreeDigest(const QString& root, const QString& except, const QString& exceptToo)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hidden and System bring in dot files and broken links, which the default listing leaves out.
    // Links to folders are listed but not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList paths;
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.startsWith(except) && path != exceptToo)
            paths << path;
    }
    // QDirIterator promises no order, so without the sort the same tree could give two digests.
    paths.sort();
    for (const QString& path : paths) {
        hash.addData(QFile::encodeName(path));
        QFile file(path);
        // isFile() follows links, hence the second test: a link counts by its path alone, as do
        // folders and files that cannot be opened.
        if (QFileInfo(path).isFile() && !QFileInfo(path).isSymLink() && file.open(QIODevice::ReadOnly))
            hash.addData(&file);
    }
    return hash.result();
}

} // namespace

// Damaged archives through the extraction class, set up as install sets it,
// with the library that a release ships: every run ends, writes nothing
// outside the target folder, and never reports success for an archive that
// `unrar t` calls bad. The run's length and seed come from
// DIVUVAD_FUZZ_SECONDS (default 30) and DIVUVAD_FUZZ_SEED (default 1); it
// prints its figures.
class FuzzExtractTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        program_ = sandbox_.filePath("program");
        target_ = program_ + "/" + ExtractSettings::TargetFolderName;
        archive_ = program_ + "/" + ExtractSettings::ArchiveFileName;
        QVERIFY(QDir().mkpath(program_));
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        const QString source = sandbox_.filePath("source");
        // The fixed generator seed gives the same noise on each run. Noise hardly compresses,
        // while the 3000 bytes of repeated text shrink to very little.
        QByteArray noise(20000, '\0');
        QRandomGenerator random(5);
        for (char& b : noise)
            b = char(random.bounded(256));
        FileTree::Make(source, {{"a/picture.bin", noise}, {"a/b/info.nfo", QByteArray("info line\n").repeated(300)},
                                      {"empty.txt", {}}, {"folder/", {}}});
        QFile::link("a/picture.bin", source + "/link");
        // -hp encrypts the headers as well as the data, -p only the data, and -qo- leaves out the
        // quick open record. -ol, added below, stores the link as a link.
        for (const QStringList& switches : {QStringList{"-hp" + Password}, QStringList{"-p" + Password},
                                            QStringList{}, QStringList{"-hp" + Password, "-qo-"}}) {
            const QString seed = sandbox_.filePath(QString("seed%1.rar").arg(seeds_.size()));
            QVERIFY(RarFixture::Pack(source, seed, switches + QStringList{"-ol"}));
            QFile file(seed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            seeds_ << file.readAll();
        }
        // Without the link, so that several handles share the entries.
        QVERIFY(QFile::remove(source + "/link"));
        for (const QStringList& switches : {QStringList{"-hp" + Password}, QStringList{"-p" + Password, "-qo-"}}) {
            const QString seed = sandbox_.filePath(QString("seed%1.rar").arg(seeds_.size()));
            QVERIFY(RarFixture::Pack(source, seed, switches));
            QFile file(seed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Taken before the append, the size is the index that the new seed will get: 4 and 5
            // here.
            sharedSeeds_.insert(int(seeds_.size()));
            seeds_ << file.readAll();
        }
    }

    void damagedArchives()
    {
        // A value that is not a number reads as 0; the loop then runs no case and the check on
        // cases fails.
        const int seconds = qEnvironmentVariableIsSet("DIVUVAD_FUZZ_SECONDS")
            ? qEnvironmentVariableIntValue("DIVUVAD_FUZZ_SECONDS") : 30;
        const quint32 seed = qEnvironmentVariableIsSet("DIVUVAD_FUZZ_SEED")
            ? quint32(qEnvironmentVariableIntValue("DIVUVAD_FUZZ_SEED")) : 1;
        QRandomGenerator random(seed);
        const QByteArray outside = TreeDigest(sandbox_.path(), target_, archive_);
        QElapsedTimer clock;
        clock.start();
        int cases = 0;
        int successes = 0;
        int falseSuccesses = 0;
        int escapes = 0;
        int differences = 0;
        while (clock.elapsed() < seconds * 1000) {
            const int from = int(random.bounded(seeds_.size()));
            const QByteArray damaged = Mutate(seeds_.at(from), random);
            QFile file(archive_);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(damaged);
            // Closing flushes the buffer; the run opens the archive by path and must find all of
            // it.
            file.close();
            // Damaged names are seldom UTF-8.
            QVERIFY(FileTree::Remove(target_));

            // A run that does not end within a minute is a hang.
            // An archive that several handles may share ends the same with
            // one handle; one of four runs is with one.
            const bool shared = sharedSeeds_.contains(from);
            // cases still holds the number of finished cases here. Case 8 from seed 5 gets one
            // handle, from seed 2 it gets four.
            const int handles = shared && cases % 4 == 0 ? 1 : 4;
            // Without launch::async the call could be deferred; wait_for would then return at once
            // with a status other than ready, and be taken for a hang.
            auto run = std::async(std::launch::async, [this, handles] {
                return InstallRun(program_, archive_, target_, Password, Library, handles, nullptr, 0);
            });
            if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
                QFile::copy(archive_, QDir::current().filePath("fuzz-hang.rar"));
                std::fprintf(stderr, "case %d hangs; the archive is fuzz-hang.rar\n", cases);
                // A future from std::async waits for its thread when destroyed, so returning from
                // here would hang too. _Exit runs no destructors, and the sandbox stays on disk.
                std::_Exit(1);
            }
            const ExtractReport report = run.get();
            ++cases;
            if (shared && handles == 1) {
                QVERIFY(FileTree::Remove(target_));
                const ExtractReport several = InstallRun(program_, archive_, target_, Password, Library, 4, nullptr, 0);
                if (several.outcome != report.outcome || several.code != report.code
                    || several.entriesExtracted != report.entriesExtracted || several.entryName != report.entryName) {
                    ++differences;
                    QFile::copy(archive_, QDir::current().filePath("fuzz-handles-differ.rar"));
                }
            }
            if (TreeDigest(sandbox_.path(), target_, archive_) != outside) {
                ++escapes;
                QFile::copy(archive_, QDir::current().filePath("fuzz-escape.rar"));
                // The stray change stays in the sandbox, so later cases would be counted as
                // escapes as well.
                break;
            }
            if (report.Succeeded()) {
                ++successes;
                if (!UnrarTestsGood()) {
                    ++falseSuccesses;
                    QFile::copy(archive_, QDir::current().filePath(QString("fuzz-false-success-%1.rar").arg(falseSuccesses)));
                }
            }
        }
        // Reaching this line means that no case crashed or hung.
        std::printf("fuzz: %d cases in %d s (seed %u), every run ended; %d escapes, %d successes, "
                    "%d of them on archives unrar t calls bad; %d that ended otherwise with four handles than with one\n",
                    cases, seconds, seed, escapes, successes, falseSuccesses, differences);
        // The checks come after the printing because a failed one leaves the method.
        QVERIFY(cases > 0);
        QCOMPARE(escapes, 0);
        QCOMPARE(differences, 0);
        QCOMPARE(falseSuccesses, 0);
    }

    void cleanupTestCase()
    {
        // QTemporaryDir cannot name what is not UTF-8.
        QVERIFY(FileTree::Remove(sandbox_.path()));
    }

private:
    // The array is taken by value, so the seed in the list stays whole. The generator is taken by
    // reference, so each case goes on in the same sequence.
    static QByteArray Mutate(QByteArray data, QRandomGenerator& random)
    {
        const int changes = 1 + int(random.bounded(4));
        // A truncation at 0 leaves nothing to pick a position from, which ends the changes early;
        // the empty archive is still run.
        for (int i = 0; i < changes && !data.isEmpty(); ++i) {
            const qsizetype at = qsizetype(random.bounded(quint32(data.size())));
            switch (random.bounded(6)) {
            case 0:
                data[at] = char(data[at] ^ (1 << random.bounded(8)));
                break;
            case 1:
                data[at] = char(random.bounded(256));
                break;
            case 2:
                data.truncate(at);
                break;
            case 3:
                // Repeats 1 to 64 bytes from elsewhere in the data; mid() stops at the end, so
                // from 90 in 100 bytes it gives at most 10.
                data.insert(at, data.mid(qsizetype(random.bounded(quint32(data.size()))), 1 + int(random.bounded(64))));
                break;
            case 4:
                data.remove(at, 1 + int(random.bounded(64)));
                break;
            default:
                // Overwrites in place, except near the end: at 95 of 100 bytes, 5 are replaced by
                // 16 and the size becomes 111.
                data.replace(at, std::min<qsizetype>(16, data.size() - at), QByteArray(16, '\0'));
                break;
            }
        }
        return data;
    }

    bool UnrarTestsGood() const
    {
        QProcess unrar;
        unrar.start("unrar", {"t", "-idq", "-p" + Password, archive_});
        // With its input closed, unrar cannot sit waiting for an answer to a prompt.
        unrar.closeWriteChannel();
        // A program that does not start, a timeout and any nonzero exit code all count as a bad
        // archive.
        return unrar.waitForFinished(60000) && unrar.exitStatus() == QProcess::NormalExit && unrar.exitCode() == 0;
    }

    QTemporaryDir sandbox_;
    QString program_;
    QString target_;
    QString archive_;
    // Filled once in initTestCase; the position in this list is what sharedSeeds_ holds, so the
    // order must not change.
    QList<QByteArray> seeds_;
    // The seeds without a link.
    QSet<int> sharedSeeds_;
};

QTEST_GUILESS_MAIN(FuzzExtractTest)
#include "tst_fuzz_extract.moc"
