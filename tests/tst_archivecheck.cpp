/*
 * Runs the archive check against files made on the spot and compares its verdict with one known
 * beforehand. The main test writes seeded bytes, has the build's CMake code and the test's own
 * code digest the chunks, requires both to agree, then damages the file and checks it with several
 * thread arguments. A second test gives records whose chunk digests cannot be used, so that the
 * whole file's digest must decide. The last stops a check running on another thread, through the
 * control object both threads share.
 */
#include "ArchiveDigest.h"
#include "SparseArchive.h"
#include "ExtractControl.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

// Lets a Verdict be a column of a test's data table. It has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(ArchiveDigest::Verdict)

using Verdict = ArchiveDigest::Verdict;

namespace {

// The same seed gives the same bytes on every run, so a failing row can be repeated. Random
// content also makes the chunks differ from each other, so digests recorded in the wrong order
// would show.
QByteArray Noise(qint64 size, quint32 seed)
{
    QByteArray bytes(qsizetype(size), '\0');
    QRandomGenerator random(seed);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

// The chunks' digests as the test itself works them out, apart from the
// code under test.
QByteArray ChunkDigests(const QByteArray& bytes, qint64 chunkSize)
{
    // Each chunk adds 64 hex characters, with no separator. mid() stops at the end of the data, so
    // a short last chunk is hashed as it is: 12289 bytes in chunks of 4096 give four digests, the
    // last over one byte. No bytes give no digests.
    QByteArray digests;
    for (qint64 start = 0; start < bytes.size(); start += chunkSize)
        digests += QCryptographicHash::hash(bytes.mid(qsizetype(start), qsizetype(chunkSize)),
                                            QCryptographicHash::Sha256).toHex();
    return digests;
}

// The chunks' digests as the build records them, one after the other.
QByteArray RecordedChunkDigests(const QString& file, qint64 chunkSize, const QString& work)
{
    const QString script = work + "/chunks.cmake";
    QFile out(script);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    // A message() without a mode goes to the error output, which is why the digests are read from
    // there below.
    out.write("include(\"" DIVUVAD_SOURCE_DIR "/cmake/ArchiveChunks.cmake\")\n"
              "divuvad_archive_chunks(\"${FILE}\" ${CHUNK} lines)\n"
              "message(\"${lines}\")\n");
    // Closed before cmake starts, so that the whole script is on the disk when it is read.
    out.close();
    QProcess cmake;
    cmake.setWorkingDirectory(work);
    // The -D definitions must come before -P, or the script would not see FILE and CHUNK.
    cmake.start(DIVUVAD_CMAKE_COMMAND,
                {"-DFILE=" + file, "-DCHUNK=" + QString::number(chunkSize), "-P", script});
    // The error text is returned in place of the digests, so the caller's comparison fails and
    // shows what cmake said.
    if (!cmake.waitForFinished(60000) || cmake.exitCode() != 0)
        return "cmake failed: " + cmake.readAllStandardError();
    QByteArray digests;
    const QString said = QString::fromUtf8(cmake.readAllStandardError());
    // Takes the lines that hold a quoted digest and nothing else but leading space; other output
    // is passed over. MultilineOption lets ^ and $ match at each line.
    for (const QRegularExpressionMatch& line : QRegularExpression(R"re(^\s*"([0-9a-f]{64})"$)re",
                                                                  QRegularExpression::MultilineOption).globalMatch(said))
        digests += line.captured(1).toLatin1();
    return digests;
}

} // namespace

// The archive check on the chunks' digests that the build records: every
// boundary of the chunks, on one thread and on several, and a stop from the
// window while it runs.
class ArchiveCheckTest : public QObject {
    Q_OBJECT

private slots:
    void chunksChecked_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("chunkSize");
        QTest::addColumn<qint64>("flipAt"); // -1: no byte changed
        QTest::addColumn<qint64>("resizeBy");
        QTest::addColumn<Verdict>("verdict");
        // A row's values must have exactly the column's type, so c is a qint64 and plain numbers
        // are wrapped in qint64().
        const qint64 c = 4096;
        QTest::newRow("exactly 3 chunks") << 3 * c << c << qint64(-1) << qint64(0) << Verdict::Matches;
        QTest::newRow("one byte over 3 chunks") << 3 * c + 1 << c << qint64(-1) << qint64(0) << Verdict::Matches;
        QTest::newRow("one byte short of 3 chunks") << 3 * c - 1 << c << qint64(-1) << qint64(0) << Verdict::Matches;
        QTest::newRow("exactly one chunk") << c << c << qint64(-1) << qint64(0) << Verdict::Matches;
        QTest::newRow("a single short chunk") << qint64(100) << c << qint64(-1) << qint64(0) << Verdict::Matches;
        QTest::newRow("an empty file") << qint64(0) << c << qint64(-1) << qint64(0) << Verdict::Matches;
        QTest::newRow("100 chunks of an odd size") << 100 * qint64(1000) + 999 << qint64(1000) << qint64(-1) << qint64(0)
                                                   << Verdict::Matches;
        QTest::newRow("the first byte flipped") << 40 * c << c << qint64(0) << qint64(0) << Verdict::Differs;
        // Offset 20 * 4096 - 1 = 81919 is the last byte of chunk 19, counted from 0; the next row
        // flips 81920, the first byte of chunk 20.
        QTest::newRow("the last byte before a boundary flipped") << 40 * c << c << 20 * c - 1 << qint64(0)
                                                                 << Verdict::Differs;
        QTest::newRow("the first byte after a boundary flipped") << 40 * c << c << 20 * c << qint64(0)
                                                                 << Verdict::Differs;
        QTest::newRow("a flip in the last chunk") << 40 * c + 100 << c << 40 * c + 50 << qint64(0) << Verdict::Differs;
        QTest::newRow("the last byte of a one-byte last chunk flipped") << 3 * c + 1 << c << 3 * c << qint64(0)
                                                                        << Verdict::Differs;
        QTest::newRow("the last byte flipped, the file exactly 3 chunks") << 3 * c << c << 3 * c - 1 << qint64(0)
                                                                          << Verdict::Differs;
        QTest::newRow("a single short chunk flipped") << qint64(100) << c << qint64(99) << qint64(0) << Verdict::Differs;
        // The three full chunks still match their digests here, as they do in the next row, so the
        // changed length has to give the file away.
        QTest::newRow("cut short by one byte") << 3 * c + 1 << c << qint64(-1) << qint64(-1) << Verdict::Differs;
        QTest::newRow("grown by one byte") << 3 * c << c << qint64(-1) << qint64(1) << Verdict::Differs;
    }
    void chunksChecked()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, chunkSize);
        QFETCH(qint64, flipAt);
        QFETCH(qint64, resizeBy);
        QFETCH(Verdict, verdict);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // A space, '#' and '%' in the path, which an address would misread.
        const QString path = work.filePath("art #1 100% ü.rar");
        QByteArray bytes = Noise(size, quint32(size));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), size);
        file.close();

        // What the build records is what the chunks hold.
        const QByteArray digests = ChunkDigests(bytes, chunkSize);
        QCOMPARE(RecordedChunkDigests(path, chunkSize, work.path()), digests);
        // Recorded before the file is changed below, as the digest of a good archive would be.
        const ArchiveDigest shipped{size, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
                                    chunkSize, digests};
        QVERIFY(shipped.HasChunks());

        // Flipping a bit changes the byte whatever it was; writing a fixed value might leave it as
        // it is.
        if (flipAt >= 0)
            bytes[qsizetype(flipAt)] = char(bytes.at(qsizetype(flipAt)) ^ 0x10);
        if (resizeBy < 0)
            bytes.chop(qsizetype(-resizeBy));
        else
            bytes += QByteArray(qsizetype(resizeBy), 'x');
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
        file.close();

        for (const int threads : {1, 3, 0}) {
            ExtractControl control;
            // With a share of 1 the fraction covers the check alone, from 0 to 1, which the
            // comparisons below count on.
            control.SetCheckShare(1);
            QCOMPARE(shipped.Check(path, &control, threads), verdict);
            // An empty file has no bytes to measure progress by. For a flip on one thread, the
            // expected fraction is where the damaged chunk starts: a flip at 81919 of 163840 bytes
            // gives 19 * 4096 / 163840 = 0.475, one at 81920 gives 0.5.
            if (verdict == Verdict::Matches && size > 0)
                QCOMPARE(control.Fraction(), 1.0);
            // One thread goes from the start and stops at the first chunk
            // that differs, without reading on.
            if (threads == 1 && flipAt >= 0)
                QCOMPARE(control.Fraction(), double(flipAt / chunkSize * chunkSize) / double(size));
        }
        QCOMPARE(shipped.Matches(path), verdict == Verdict::Matches);
    }

    void withoutChunksTheWholeFileIsChecked_data()
    {
        QTest::addColumn<QByteArray>("chunks");
        QTest::addColumn<qint64>("chunkSize");
        QTest::newRow("no chunks recorded") << QByteArray() << qint64(0);
        // The file has three chunks and needs 192 hex characters, but only 128 are recorded. The
        // made-up digests would fail if they were used, so a match shows that the whole digest
        // decided.
        QTest::newRow("one digest short") << QByteArray(64 * 2, 'a') << qint64(4096);
    }
    void withoutChunksTheWholeFileIsChecked()
    {
        QFETCH(QByteArray, chunks);
        QFETCH(qint64, chunkSize);
        QTemporaryDir work;
        const QString path = work.filePath("ap_o2.rar");
        const QByteArray bytes = Noise(3 * 4096, 3);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const QByteArray whole = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
        const ArchiveDigest shipped{bytes.size(), whole, chunkSize, chunks};
        QVERIFY(!shipped.HasChunks());
        QCOMPARE(shipped.Check(path), Verdict::Matches);
        const ArchiveDigest other{bytes.size(), QByteArray(64, '0'), chunkSize, chunks};
        QCOMPARE(other.Check(path), Verdict::Differs);
    }

    void stopEndsTheCheckAtOnce()
    {
        // 2 GiB without a byte on the disk: one thread takes a second and
        // more over it, far longer than the stop may take.
        QTemporaryDir work;
        const QString path = work.filePath("ap_o2.rar");
        const qint64 size = qint64(2) << 30;
        const qint64 chunkSize = qint64(4) << 20;
        const ArchiveDigest shipped = SparseArchive(path, size, chunkSize);
        QVERIFY(shipped.HasChunks());

        ExtractControl control;
        control.SetCheckShare(1);
        // Starts as a verdict the test does not expect, so a check that set nothing would fail the
        // comparison.
        Verdict verdict = Verdict::Matches;
        std::thread check([&] { verdict = shipped.Check(path, &control, 1); });
        // The gauge moves while the check runs.
        const double seen = StopOnceMoving(control);
        // Joined before the first QVERIFY, which returns from the function on failure: destroying
        // a thread not yet joined would end the program, and the thread uses locals by reference.
        check.join();
        QVERIFY(seen > 0);
        QCOMPARE(verdict, Verdict::Stopped);
        QVERIFY2(control.Fraction() < 0.5, qPrintable(QString::number(control.Fraction())));
    }
};

QTEST_GUILESS_MAIN(ArchiveCheckTest)
#include "tst_archivecheck.moc"
