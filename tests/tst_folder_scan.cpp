#include "FolderScan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

// What a row does to the folder after the first look.
enum class Change {
    None,
    RewrittenSameSize,
    RewrittenSameSizeTimeSetBack,
    ReplacedSameSizeAndTime,
    TouchedSameBytes,
    OtherFileAdded,
    OtherFileRewritten,
    FileBecameFolder,
};

const QStringList Named{"text.txt", "background.jpg"};
constexpr qint64 LargestRead = 1024 * 1024;

} // namespace

// The folder scan on a real folder: which changes it tells, with the file
// system's own stamps and with stamps as coarse as one tick of a clock, and
// that it reads a file again only when the stamp cannot tell.
class FolderScanTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(folder_.isValid()); }

    void cleanup()
    {
        QDir(folder_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder_.path()));
    }

    void tellsChanges_data()
    {
        QTest::addColumn<bool>("coarse");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("changed");
        for (const bool coarse : {false, true}) {
            const QByteArray stamps = coarse ? "coarse stamps: " : "";
            QTest::newRow(stamps + "nothing") << coarse << Change::None << false;
            QTest::newRow(stamps + "written over, same size") << coarse << Change::RewrittenSameSize << true;
            QTest::newRow(stamps + "written over, same size, time set back")
                << coarse << Change::RewrittenSameSizeTimeSetBack << true;
            QTest::newRow(stamps + "touched, same bytes") << coarse << Change::TouchedSameBytes << false;
        }
        QTest::newRow("a new file in its place, same size and time") << false << Change::ReplacedSameSizeAndTime << true;
        QTest::newRow("a file of another name added") << false << Change::OtherFileAdded << true;
        QTest::newRow("a file of another name written over") << false << Change::OtherFileRewritten << false;
        QTest::newRow("a folder in a file's place") << false << Change::FileBecameFolder << true;
    }

    // An hour-old file that a stat-only compare of size, time and number
    // tells apart only by its bytes or its change time; and, with coarse
    // stamps, a file written twice within one tick, whose stamps are equal.
    void tellsChanges()
    {
        QFETCH(bool, coarse);
        QFETCH(Change, change);
        QFETCH(bool, changed);
        Write("text.txt", "AAAA\n");
        Write("notes.md", "one\n");
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        if (!coarse)
            SetTime("text.txt", hourAgo);
        // Every file's times frozen at the first write, as one tick of a
        // clock that counts in two seconds.
        const qint64 tick = FolderScan::WallClock() / FolderScan::Tick * FolderScan::Tick;
        FolderScan::StampOf stampOf = FileStamp::Of;
        if (coarse) {
            stampOf = [tick](const QString& path) {
                FileStamp stamp = FileStamp::Of(path);
                stamp.modified = stamp.changed = tick;
                return stamp;
            };
        }
        FolderScan scan(folder_.path(), Named, LargestRead, stampOf);
        QVERIFY(!scan.Look());

        const QDateTime was = QFileInfo(Path("text.txt")).lastModified();
        switch (change) {
        case Change::None:
            break;
        case Change::RewrittenSameSize:
            Write("text.txt", "BBBB\n");
            break;
        case Change::RewrittenSameSizeTimeSetBack:
            Write("text.txt", "BBBB\n");
            SetTime("text.txt", was);
            break;
        case Change::ReplacedSameSizeAndTime:
            Write("text.txt.new", "BBBB\n");
            SetTime("text.txt.new", was);
            QCOMPARE(std::rename(QFile::encodeName(Path("text.txt.new")).constData(),
                                 QFile::encodeName(Path("text.txt")).constData()),
                     0);
            break;
        case Change::TouchedSameBytes:
            SetTime("text.txt", QDateTime::currentDateTime());
            break;
        case Change::OtherFileAdded:
            Write("other.txt", "two\n");
            break;
        case Change::OtherFileRewritten:
            Write("notes.md", "two\n");
            break;
        case Change::FileBecameFolder:
            QVERIFY(QFile::remove(Path("text.txt")));
            QVERIFY(QDir(folder_.path()).mkdir("text.txt"));
            break;
        }
        QCOMPARE(scan.Look(), changed);
        // What was told is told once.
        QVERIFY(!scan.Look());
    }

    // A large picture whose stamp stays is not read again; a file written
    // within the last tick is, until its time is old enough to tell.
    void readsOnlyWhatTheStampCannotTell()
    {
        Write("background.jpg", QByteArray(512 * 1024, 'x'));
        Write("text.txt", "NEW\n");
        Write("huge.bin", QByteArray(LargestRead + 1, 'y'));
        SetTime("background.jpg", QDateTime::currentDateTime().addSecs(-3600));
        FolderScan scan(folder_.path(), Named, LargestRead);
        QCOMPARE(scan.Reads(), 2);
        for (int look = 0; look < 4; ++look)
            QVERIFY(!scan.Look());
        // text.txt, just written, on every look; background.jpg never again.
        QCOMPARE(scan.Reads(), 2 + 4);

        SetTime("text.txt", QDateTime::currentDateTime().addSecs(-3600));
        QVERIFY(!scan.Look());
        const int reads = scan.Reads();
        for (int look = 0; look < 4; ++look)
            QVERIFY(!scan.Look());
        QCOMPARE(scan.Reads(), reads);

        // A file too large to read is told by its stamp.
        SetTime("huge.bin", QDateTime::currentDateTime().addSecs(-60));
        QVERIFY(scan.Look());
        QCOMPARE(scan.Reads(), reads);
    }

private:
    QString Path(const QString& name) const { return folder_.filePath(name); }

    void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    void SetTime(const QString& name, const QDateTime& time)
    {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    QTemporaryDir folder_;
};

QTEST_GUILESS_MAIN(FolderScanTest)
#include "tst_folder_scan.moc"
