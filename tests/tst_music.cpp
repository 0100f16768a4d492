#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "PulseServer.h"
#include "TForm1.h"
#include "TMediaPlayer.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

namespace {

// A sine of 441 Hz: its period of 100 samples divides every whole second,
// so a file of whole seconds played again and again is one unbroken tone.
bool MakeSine(const QString& mp3, int seconds)
{
    const QString wav = mp3 + ".wav";
    QProcess sox;
    sox.start("sox", {"-n", "-r", "44100", "-c", "2", "-b", "16", wav, "synth", QString::number(seconds), "sine",
                      "441", "vol", "0.5"});
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
        return false;
    QProcess lame;
    lame.start("lame", {"--quiet", "-b", "192", wav, mp3});
    return lame.waitForFinished(30000) && lame.exitCode() == 0;
}

} // namespace

// The music beside the program, heard through a real sound server: it
// starts with the window, loops without a gap, goes on while the GUI thread
// is busy, and fails the way the window expects.
class MusicTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(pulse_.Start(), qPrintable(pulse_.Error()));
        QVERIFY(MakeSine(files_.filePath("one.mp3"), 1));
        QVERIFY(MakeSine(files_.filePath("two.mp3"), 2));
        WriteFile(files_.filePath("text.mp3"), "this is no music\n");
        QByteArray noise(60000, '\0');
        for (char& b : noise)
            b = char(QRandomGenerator::global()->bounded(256));
        WriteFile(files_.filePath("noise.mp3"), noise);
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        watcher_.Clear();
    }
    void cleanup()
    {
        form_.reset();
        folder_.reset();
    }

    void decodesTheExactLength()
    {
        TMediaPlayer player(nullptr);
        player.FileName = files_.filePath("one.mp3");
        player.Open();
        QCOMPARE(player.Length(), 44100);
        QCOMPARE(player.Position(), 0);
        QVERIFY(player.DeviceOpen());
    }

    void loopsWithoutAGap()
    {
        QVERIFY(pulse_.StartRecording());
        StartWindow("one.mp3");
        int notices = 0;
        connect(form_->MediaPlayer1, &TMediaPlayer::Notify, this, [&notices] { ++notices; });
        QTest::qWait(4500);
        form_.reset();
        const std::vector<short> recording = pulse_.StopRecording();
        const Listening heard = Listening::To(recording);
        qInfo("heard %.2f s, longest quiet run %.2f ms over %d loops", heard.HeardSeconds(), heard.LongestQuietMs(),
              notices);
        QVERIFY2(heard.HeardSeconds() > 3.5, qPrintable(QString::number(heard.HeardSeconds())));
        QVERIFY2(notices >= 3, qPrintable(QString::number(notices)));
        QVERIFY2(heard.LongestQuietMs() < 3.0, qPrintable(QString::number(heard.LongestQuietMs())));
    }

    void startsBeforeTheWindowIsShown()
    {
        CopyMusic("one.mp3");
        TForm1 form(folder_->path());
        QVERIFY(!form.isVisible());
        QVERIFY(form.MediaPlayer1->DeviceOpen());
        QVERIFY(form.MediaPlayer1->Playing());
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    void goesOnWhileTheGuiThreadIsBusy()
    {
        QVERIFY(pulse_.StartRecording());
        StartWindow("two.mp3");
        QTest::qWait(400);
        QThread::msleep(1000); // as an extraction holds the thread, inside the file
        QTest::qWait(200);
        QThread::msleep(1500); // and across its end: the restart has to wait
        QTest::qWait(1200);
        form_.reset();
        const std::vector<short> recording = pulse_.StopRecording();
        const Listening heard = Listening::To(recording);
        qInfo("longest quiet run %.0f ms", heard.LongestQuietMs());
        // The first play runs to its end untouched by the first block.
        const Listening first = Listening::To(recording, 0, heard.longestQuietAt - heard.longestQuiet);
        QVERIFY2(first.HeardSeconds() > 1.9, qPrintable(QString::number(first.HeardSeconds())));
        QVERIFY2(first.LongestQuietMs() < 3.0, qPrintable(QString::number(first.LongestQuietMs())));
        // The second block held the restart, and the music came back after.
        QVERIFY2(heard.LongestQuietMs() > 300, qPrintable(QString::number(heard.LongestQuietMs())));
        const Listening after = Listening::To(recording, heard.longestQuietAt);
        QVERIFY2(after.HeardSeconds() > 0.8, qPrintable(QString::number(after.HeardSeconds())));
    }

    void openFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("file missing") << "";
        QTest::newRow("text file") << "text.mp3";
        QTest::newRow("random bytes") << "noise.mp3";
    }
    void openFails()
    {
        QFETCH(QString, file);
        if (!file.isEmpty())
            CopyMusic(file);
        bool windowShownDuringBox = true;
        watcher_.WhileOpen([&](QMessageBox*) {
            windowShownDuringBox = false;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<TForm1*>(top) && top->isVisible())
                    windowShownDuringBox = true;
            }
        });
        QVERIFY(pulse_.StartRecording());
        form_ = std::make_unique<TForm1>(folder_->path());
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QVERIFY(!windowShownDuringBox);
        const auto& box = watcher_.Boxes().front();
        QCOMPARE(box.caption, Application()->Title());
        QCOMPARE(box.icon, QMessageBox::Critical);
        const QString path = folder_->path() + "/" + MusicSettings::MusicFileName;
        QVERIFY2(box.text.startsWith("The music file " + path + " cannot be played: "), qPrintable(box.text));

        // The window comes up and works, in silence.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QTest::keyClick(form_->windowHandle(), Qt::Key_F1);
        QCOMPARE(int(watcher_.Boxes().size()), 2);
        QCOMPARE(watcher_.Boxes().back().caption, QStringLiteral("About"));
        QVERIFY(!form_->MediaPlayer1->DeviceOpen());
        QTest::qWait(800);
        QCOMPARE(Listening::To(pulse_.StopRecording()).heardFrom, -1);
        QCOMPARE(pulse_.Streams(), 0);
    }

    void noticeBeforeTheEndDoesNotRestart()
    {
        StartWindow("two.mp3");
        int notices = 0;
        connect(form_->MediaPlayer1, &TMediaPlayer::Notify, this, [&notices] { ++notices; });
        QTest::qWait(500);
        form_->MediaPlayer1->Stop(); // the play ends early; its notice follows
        QTRY_COMPARE(notices, 1);
        QCOMPARE(form_->MediaPlayer1->NotifyValue(), TMediaPlayer::TMPNotifyValues::nvAborted);
        const auto stoppedAt = form_->MediaPlayer1->Position();
        QVERIFY(stoppedAt > 0 && stoppedAt < form_->MediaPlayer1->Length());
        QVERIFY(pulse_.StartRecording());
        QTest::qWait(2500); // past where the file would have ended
        // What the device held at the stop plays out; after it, silence.
        const std::vector<short> recording = pulse_.StopRecording();
        QVERIFY2(recording.size() > 44100, qPrintable(QString::number(recording.size())));
        QCOMPARE(Listening::To(recording, 44100 / 2).heardFrom, -1);
        QCOMPARE(notices, 1);
        QVERIFY(!form_->MediaPlayer1->Playing());
        QCOMPARE(form_->MediaPlayer1->Position(), stoppedAt);
    }

    void closingTheWindowEndsTheMusic()
    {
        StartWindow("two.mp3");
        QTRY_COMPARE(pulse_.Streams(), 1);
        form_->close();
        form_.reset();
        QTRY_COMPARE(pulse_.Streams(), 0);
    }

private:
    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void CopyMusic(const QString& file)
    {
        QVERIFY(QFile::copy(files_.filePath(file), folder_->path() + "/" + MusicSettings::MusicFileName));
    }

    void StartWindow(const QString& file)
    {
        CopyMusic(file);
        form_ = std::make_unique<TForm1>(folder_->path());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    PulseServer pulse_;
    QTemporaryDir files_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TForm1> form_;
    ModalBoxWatcher watcher_;
};

DIVUVAD_TEST_MAIN(MusicTest)
#include "tst_music.moc"
