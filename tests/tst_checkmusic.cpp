#include "MusicCheck.h"
#include "ToneFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The packer's music check on real MP3 files: a whole file plays for the
// length decoded, a file cut short is refused where its header claims more,
// and a file without such a header is taken for what it holds.
class CheckMusicTest : public QObject {
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QStringList>("lame");
        QTest::addColumn<double>("keep"); // the share of the file's bytes kept
        QTest::addColumn<bool>("plays");
        QTest::addColumn<double>("seconds"); // decoded, when it plays
        QTest::addColumn<QString>("why");
        const QStringList cbr{"-b", "128"}, vbr{"-V", "4"}, untagged{"-t", "-b", "128"};
        QTest::newRow("whole, CBR") << cbr << 1.0 << true << 10.0 << "";
        QTest::newRow("whole, VBR") << vbr << 1.0 << true << 10.0 << "";
        QTest::newRow("cut to a tenth, CBR")
            << cbr << 0.1 << false << 0.0 << "where its header says 10.00 s: the file is cut short";
        QTest::newRow("cut to a tenth, VBR")
            << vbr << 0.1 << false << 0.0 << "where its header says 10.00 s: the file is cut short";
        QTest::newRow("cut by a second, CBR") << cbr << 0.9 << false << 0.0 << "where its header says 10.00 s";
        // Without lame's tag nothing claims a length: the frames decoded are it.
        QTest::newRow("cut to a tenth, no header") << untagged << 0.1 << true << 1.0 << "";
        QTest::newRow("whole, no header") << untagged << 1.0 << true << 10.0 << "";
    }
    void check()
    {
        QFETCH(QStringList, lame);
        QFETCH(double, keep);
        QFETCH(bool, plays);
        QFETCH(double, seconds);
        QFETCH(QString, why);
        QTemporaryDir work;
        const QString mp3 = work.filePath("tone.mp3");
        QVERIFY(ToneFile::Make(mp3, "10", 44100, 2, 441, lame));
        QFile file(mp3);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(qint64(file.size() * keep)));
        file.close();
        const MusicCheck::Result result = MusicCheck::Check(mp3);
        QVERIFY2(result.plays == plays, qPrintable(result.why));
        QVERIFY2(result.why.contains(why), qPrintable(result.why));
        if (plays) {
            QCOMPARE(result.rate, 44100);
            QCOMPARE(result.channels, 2);
            // Within a few frames: lame's delay stays where no tag tells it.
            QVERIFY2(qAbs(result.seconds - seconds) < 0.1, qPrintable(QString::number(result.seconds)));
        }
    }
};

QTEST_GUILESS_MAIN(CheckMusicTest)
#include "tst_checkmusic.moc"
