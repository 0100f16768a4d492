/*
 * Plays generated tones through IntroWindow and its MusicPlayer into a sound server that the suite
 * starts, stops and records, then measures what was recorded. The tones are encoded once into
 * files_; init gives a test, or a row of its data, a fresh folder_, StartWindow brings up
 * introWindow_ there with one of the tones, and cleanup takes both down. A listening test records
 * around a qWait, which keeps the event loop running, and passes the samples to Listening, often
 * counting PlayEnded notices beside it. The server is shared by the whole suite, so a test that
 * stops it has to bring it back before it ends.
 */
#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "PulseServer.h"
#include "ShownWindow.h"
#include "TestMain.h"
#include "IntroWindow.h"
#include "MusicPlayer.h"
#include "ToneFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include <sys/stat.h>

namespace {

// A sine of 441 Hz: its period of 100 samples divides every whole second,
// so a file of whole seconds played again and again is one unbroken tone.
bool MakeTone(const QString& mp3, const QString& duration, int rate, int channels, int hertz, int kbps)
{
    // A duration is a string because its unit matters: "1" is one second, "1s" one sample.
    return ToneFile::Make(mp3, duration, rate, channels, hertz, {"-b", QString::number(kbps)});
}

bool MakeSine(const QString& mp3, const QString& duration)
{
    return MakeTone(mp3, duration, 44100, 2, 441, 192);
}

// Joins the raw bytes of two files. MP3 is a chain of frames with a header each, so the result is
// one file whose rate and channels change midway.
bool Concatenate(const QString& first, const QString& second, const QString& into)
{
    QFile a(first), b(second), out(into);
    // The target is opened last: when an input is missing, the chain stops before the target is
    // created or emptied.
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    return out.write(a.readAll() + b.readAll()) > 0;
}

// The frequency of the tone recorded between two samples.
double Hertz(const std::vector<short>& samples, int from, int until)
{
    // A range that runs past the recording is cut to it; one that is then empty gives 0 Hz, which
    // fails a caller's comparison with 441.
    until = std::min(until, int(samples.size()));
    int crossings = 0;
    for (int i = from + 1; i < until; ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    // A sine changes sign twice in a period, so 882 changes within 44100 samples, one second of
    // the recording, give 882 / 2 / 1 = 441 Hz.
    return until > from ? crossings / 2.0 / ((until - from) / 44100.0) : 0.0;
}

} // namespace

// The music beside the program, heard through a real sound server: it
// starts with the window, loops without a gap, goes on while the GUI thread
// is busy, and fails the way the window expects.
class MusicTest : public QObject {
    Q_OBJECT

private slots:
    // A failure here keeps Qt Test from running the test methods at all, so they may rely on the
    // server and the files being there.
    void initTestCase()
    {
        QVERIFY2(pulse_.Start(), qPrintable(pulse_.Error()));
        QVERIFY(MakeSine(files_.filePath("one.mp3"), "1"));
        QVERIFY(MakeSine(files_.filePath("two.mp3"), "2"));
        // About 220 samples, far less than the 1152 that one MPEG-1 frame holds: the play ends
        // inside its first frame.
        QVERIFY(MakeSine(files_.filePath("5ms.mp3"), "0.005"));
        QVERIFY(MakeTone(files_.filePath("mpeg2.mp3"), "1", 22050, 1, 441, 64));
        // 400 Hz and not 441: at 8 kHz its period is exactly 20 samples, where 441 Hz would need
        // 18.14 and the tone would break at the loop.
        QVERIFY(MakeTone(files_.filePath("mpeg25.mp3"), "1", 8000, 1, 400, 32));
        QVERIFY(MakeSine(files_.filePath("1sample.mp3"), "1s"));
        // 2 s at 44.1 kHz in stereo, then 2 s at 22.05 kHz in mono.
        QVERIFY(MakeTone(files_.filePath("first.mp3"), "2", 44100, 2, 441, 128));
        QVERIFY(MakeTone(files_.filePath("second.mp3"), "2", 22050, 1, 441, 64));
        QVERIFY(Concatenate(files_.filePath("first.mp3"), files_.filePath("second.mp3"), files_.filePath("mixed.mp3")));
        WriteFile(files_.filePath("text.mp3"), "this is no music\n");
        // An MPEG frame starts with eleven set bits. Random bytes show that at about one byte in
        // 2048, so some 29 times in 60000: unlike the text file, this one holds false frame
        // starts.
        QByteArray noise(60000, '\0');
        for (char& b : noise)
            b = char(QRandomGenerator::global()->bounded(256));
        WriteFile(files_.filePath("noise.mp3"), noise);
    }

    // Runs before each data row too, so a row finds an empty folder and no boxes from the row
    // before.
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        watcher_.Clear();
    }
    void cleanup()
    {
        // The window goes before the folder, as its player reads the music from there. This runs
        // after a failed check as well, so no window plays on into the next test.
        introWindow_.reset();
        folder_.reset();
    }

    void decodesTheExactLength_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("frames");
        // Frames count one sample for all channels together: the stereo second is 44100, not
        // 88200.
        QTest::newRow("MPEG-1, 44.1 kHz") << "one.mp3" << 44100;
        // Where lame has room in a frame for its tag, it tells the exact
        // length at the lower rates too.
        QTest::newRow("MPEG-2, 22.05 kHz") << "mpeg2.mp3" << 22050;
        QTest::newRow("MPEG-2.5, 8 kHz") << "mpeg25.mp3" << 8000;
    }
    // MP3 stores whole frames: 44100 samples need at least 39 of 1152, which is 44928. The exact
    // count comes out only if the encoder's padding is taken off again.
    void decodesTheExactLength()
    {
        QFETCH(QString, file);
        QFETCH(int, frames);
        MusicPlayer player(nullptr);
        player.FileName = files_.filePath(file);
        player.Open();
        QCOMPARE(player.Length(), frames);
        QCOMPARE(player.Position(), 0);
        QVERIFY(player.DeviceOpen());
    }

    void loopsWithoutAGap()
    {
        // Recording starts before the window, so that the first play is in it from its beginning.
        QVERIFY(pulse_.StartRecording());
        StartWindow("one.mp3");
        int notices = 0;
        connect(introWindow_->music, &MusicPlayer::PlayEnded, this, [&notices] { ++notices; });
        QTest::qWait(4500);
        introWindow_.reset();
        const std::vector<short> recording = pulse_.StopRecording();
        const Listening heard = Listening::To(recording);
        qInfo("heard %.2f s, longest quiet run %.2f ms over %d loops", heard.HeardSeconds(), heard.LongestQuietMs(),
              notices);
        QVERIFY2(heard.HeardSeconds() > 3.5, qPrintable(QString::number(heard.HeardSeconds())));
        // In 4.5 s the one-second file can end four times; one notice may fall outside the wait.
        QVERIFY2(notices >= 3, qPrintable(QString::number(notices)));
        // A period of 441 Hz lasts 2.27 ms, so 3 ms leaves room for little more than one lost
        // period; a single frame of padding, 26 ms, would fail.
        QVERIFY2(heard.LongestQuietMs() < 3.0, qPrintable(QString::number(heard.LongestQuietMs())));
    }

    void loopsHoweverShort_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("audible");
        QTest::newRow("5 ms") << "5ms.mp3" << true;
        // A sine's first sample is zero: the loop is heard as nothing.
        QTest::newRow("one sample") << "1sample.mp3" << false;
    }
    void loopsHoweverShort()
    {
        QFETCH(QString, file);
        QFETCH(bool, audible);
        StartWindow(file);
        int notices = 0;
        connect(introWindow_->music, &MusicPlayer::PlayEnded, this, [&notices] { ++notices; });
        QTest::qWait(10000);
        // Still looping long after the first seconds.
        QVERIFY(pulse_.StartRecording());
        // Counted from here, so that notices of the first ten seconds cannot hide a loop that has
        // stopped since.
        const int before = notices;
        QTest::qWait(1500);
        const std::vector<short> recording = pulse_.StopRecording();
        introWindow_.reset();
        // Plays of 5 ms would fit 300 times into 1.5 s; more than 10 only asks that the loop is
        // alive, whatever the load.
        QVERIFY2(notices - before > 10, qPrintable(QString::number(notices - before)));
        if (!audible)
            return;
        const Listening heard = Listening::To(recording);
        QVERIFY2(heard.heardFrom >= 0, "silent");
        QVERIFY2(heard.HeardSeconds() > 0.8, qPrintable(QString::number(heard.HeardSeconds())));
    }

    void playsEachPartAtItsOwnRate()
    {
        QVERIFY(pulse_.StartRecording());
        StartWindow("mixed.mp3");
        QTest::qWait(4600);
        const std::vector<short> recording = pulse_.StopRecording();
        introWindow_.reset();
        const Listening heard = Listening::To(recording);
        QVERIFY(heard.heardFrom >= 0);
        // The seam lies 2 s after the first sound, counted in the recording's 44100 samples a
        // second, whatever rate the file has there.
        const int second = heard.heardFrom + 44100 * 2;
        const double first = Hertz(recording, heard.heardFrom + 4410, second - 4410);
        // The ranges stay 0.1 s away from the start and the seam, and this one ends half a second
        // before the file does. Played at the first part's rate, the second would sound at 882 Hz.
        const double later = Hertz(recording, second + 4410, second + 44100 * 3 / 2);
        qInfo("first part %.0f Hz, second part %.0f Hz", first, later);
        QVERIFY2(std::abs(first - 441) < 10, qPrintable(QString::number(first)));
        QVERIFY2(std::abs(later - 441) < 10, qPrintable(QString::number(later)));
    }

    void startsBeforeTheWindowIsShown()
    {
        CopyMusic("one.mp3");
        // Built but not shown: the constructor alone has to open the device and start the play.
        IntroWindow introWindow(folder_->path());
        QVERIFY(!introWindow.isVisible());
        QVERIFY(introWindow.music->DeviceOpen());
        QVERIFY(introWindow.music->Playing());
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    void goesOnWhileTheGuiThreadIsBusy()
    {
        QVERIFY(pulse_.StartRecording());
        StartWindow("two.mp3");
        // The file ends at about 2.0 s. The blocks run from 0.4 to 1.4 s and from 1.6 to 3.1 s, so
        // the restart can come some 1.1 s late, and 1.2 s remain to hear it.
        QTest::qWait(400);
        QThread::msleep(1000); // as an extraction holds the thread, inside the file
        QTest::qWait(200);
        QThread::msleep(1500); // and across its end: the restart has to wait
        QTest::qWait(1200);
        introWindow_.reset();
        const std::vector<short> recording = pulse_.StopRecording();
        // longestQuietAt is where the longest quiet run ends: less its length it marks the end of
        // the first play, and as it stands the start of the music's return.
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
        QTest::addColumn<bool>("fifo");
        // An empty name copies nothing, so the window finds no music file, or just the pipe when
        // fifo is set.
        QTest::newRow("file missing") << "" << false;
        QTest::newRow("text file") << "text.mp3" << false;
        QTest::newRow("random bytes") << "noise.mp3" << false;
        // Opening a pipe for reading waits for a writer that never comes.
        QTest::newRow("a named pipe") << "" << true;
    }
    void openFails()
    {
        QFETCH(QString, file);
        QFETCH(bool, fifo);
        if (!file.isEmpty())
            CopyMusic(file);
        if (fifo)
            QVERIFY(mkfifo(QFile::encodeName(folder_->path() + "/" + MusicSettings::MusicFileName).constData(), 0644) == 0);
        // Starts as true, so the check below also fails if the callback never runs.
        bool windowShownDuringBox = true;
        // Set before the window is built, because the box opens inside its constructor.
        // introWindow_ is not assigned yet at that time, hence the search through the top-level
        // widgets.
        watcher_.WhileOpen([&](QMessageBox*) {
            windowShownDuringBox = false;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (qobject_cast<IntroWindow*>(top) && top->isVisible())
                    windowShownDuringBox = true;
            }
        });
        QVERIFY(pulse_.StartRecording());
        introWindow_ = std::make_unique<IntroWindow>(folder_->path());
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QVERIFY(!windowShownDuringBox);
        const auto& box = watcher_.Boxes().front();
        QCOMPARE(box.caption, Application::Instance()->Title());
        QCOMPARE(box.icon, QMessageBox::Critical);
        const QString path = folder_->path() + "/" + MusicSettings::MusicFileName;
        // Just the start of the text is compared: the reason after the colon depends on the row.
        QVERIFY2(box.text.startsWith("The music file " + path + " cannot be played: "), qPrintable(box.text));

        // The window comes up and works, in silence.
        introWindow_->show();
        QVERIFY(QTest::qWaitForWindowExposed(introWindow_.get()));
        QTest::keyClick(introWindow_->windowHandle(), Qt::Key_F1);
        QCOMPARE(int(watcher_.Boxes().size()), 2);
        QCOMPARE(watcher_.Boxes().back().caption, QStringLiteral("About"));
        QVERIFY(!introWindow_->music->DeviceOpen());
        // Leaves a sound that came late the time to reach the recording, which has run since
        // before the window was built.
        QTest::qWait(800);
        QCOMPARE(Listening::To(pulse_.StopRecording()).heardFrom, -1);
        QCOMPARE(pulse_.Streams(), 0);
    }

    // A PlayEnded notice alone must not restart the music: after Stop the outcome is Aborted, and
    // the window has to leave the player as it is.
    void noticeBeforeTheEndDoesNotRestart()
    {
        StartWindow("two.mp3");
        int notices = 0;
        connect(introWindow_->music, &MusicPlayer::PlayEnded, this, [&notices] { ++notices; });
        QTest::qWait(500);
        introWindow_->music->Stop(); // the play ends early; its notice follows
        QTRY_COMPARE(notices, 1);
        QCOMPARE(introWindow_->music->Outcome(), MusicPlayer::PlayOutcome::Aborted);
        const auto stoppedAt = introWindow_->music->Position();
        QVERIFY(stoppedAt > 0 && stoppedAt < introWindow_->music->Length());
        QVERIFY(pulse_.StartRecording());
        QTest::qWait(2500); // past where the file would have ended
        // What the device held at the stop plays out; after it, silence.
        const std::vector<short> recording = pulse_.StopRecording();
        // An empty recording would pass the check for silence below, so it must first hold more
        // than a second.
        QVERIFY2(recording.size() > 44100, qPrintable(QString::number(recording.size())));
        // The first half second is left out, as the device may still be playing what it held.
        QCOMPARE(Listening::To(recording, 44100 / 2).heardFrom, -1);
        QCOMPARE(notices, 1);
        QVERIFY(!introWindow_->music->Playing());
        QCOMPARE(introWindow_->music->Position(), stoppedAt);
    }

    void musicGoesOn_data()
    {
        QTest::addColumn<qint64>("cutTo");
        // A second of the two is left; the first play runs into the cut.
        QTest::newRow("the file is cut short while it plays") << qint64(2);
    }
    void musicGoesOn()
    {
        QFETCH(qint64, cutTo);
        StartWindow("two.mp3");
        // The cut must hit a file that is already playing, so the stream has to be at the server
        // first.
        QVERIFY(StreamsBecome(1));
        int notices = 0;
        connect(introWindow_->music, &MusicPlayer::PlayEnded, this, [&notices] { ++notices; });
        const QString music = folder_->path() + "/" + MusicSettings::MusicFileName;
        QVERIFY(QFile::resize(music, QFileInfo(music).size() / cutTo));
        // The first notice can belong to the play that met the cut; three prove that the shortened
        // file is started again and again.
        QTRY_VERIFY_WITH_TIMEOUT(notices >= 3, 60000);
        QVERIFY(pulse_.StartRecording());
        QTest::qWait(2500);
        const std::vector<short> recording = pulse_.StopRecording();
        QCOMPARE(int(watcher_.Boxes().size()), 0);
        const Listening heard = Listening::To(recording);
        qInfo("heard %.2f s", heard.HeardSeconds());
        QVERIFY2(heard.HeardSeconds() > 1.0, qPrintable(QString::number(heard.HeardSeconds())));
        QVERIFY(introWindow_->music->Playing());
    }

    void comesBackAfterTheServerRestarts()
    {
        StartWindow("two.mp3");
        QVERIFY(StreamsBecome(1));
        // Not once but every time: the second return finds a player that
        // has already connected again once. The server stays away longer
        // than a player that tries once, 3 s after the loss, would wait.
        for (int round = 1; round <= 2; ++round) {
            pulse_.Stop();
            QTest::qWait(3500);
            QVERIFY2(pulse_.Start(), qPrintable(pulse_.Error()));
            QElapsedTimer back;
            back.start();
            QVERIFY2(StreamsBecome(1), qPrintable(QString::number(round)));
            qInfo("return %d: the music's stream is there again %lld ms after the server", round, back.elapsed());
            // Asked for anew in each round, after the server is back and the stream is there, so
            // the 1.5 s should be music throughout; 1.2 s must be.
            QVERIFY(pulse_.StartRecording());
            QTest::qWait(1500);
            const Listening heard = Listening::To(pulse_.StopRecording());
            qInfo("return %d: heard %.2f s, longest quiet run %.2f ms", round, heard.HeardSeconds(),
                  heard.LongestQuietMs());
            QVERIFY2(heard.HeardSeconds() > 1.2, qPrintable(QString::number(heard.HeardSeconds())));
            QVERIFY2(heard.LongestQuietMs() < 3.0, qPrintable(QString::number(heard.LongestQuietMs())));
        }
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    void startsWhenTheServerComesLater()
    {
        pulse_.Stop();
        bool back = false;
        // A failed check returns from the method at once; without this guard the tests that follow
        // would find no server. Once Start has succeeded below, back keeps the guard from starting
        // it twice.
        const auto comeBack = qScopeGuard([&] {
            if (!back)
                pulse_.Start();
        });
        StartWindow("two.mp3");
        // The first connection finds nothing; the play waits, without a box.
        QTRY_COMPARE_WITH_TIMEOUT(introWindow_->music->Error(), MusicPlayer::Result::NoDevice, 60000);
        // NoDevice is no end of the play: the player still counts as playing while it waits for a
        // server.
        QVERIFY(introWindow_->music->Playing());
        QTest::qWait(1000);
        back = pulse_.Start();
        QVERIFY2(back, qPrintable(pulse_.Error()));
        QElapsedTimer come;
        come.start();
        QVERIFY(StreamsBecome(1));
        qInfo("the music's stream is there %lld ms after the server", come.elapsed());
        QVERIFY(pulse_.StartRecording());
        QTest::qWait(1500);
        const Listening heard = Listening::To(pulse_.StopRecording());
        qInfo("heard %.2f s", heard.HeardSeconds());
        QVERIFY2(heard.HeardSeconds() > 1.2, qPrintable(QString::number(heard.HeardSeconds())));
        // Polled, as the error may clear a little later than the stream shows up.
        QTRY_COMPARE_WITH_TIMEOUT(introWindow_->music->Error(), MusicPlayer::Result::Ok, 10000);
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    void closingTheWindowEndsTheMusic()
    {
        StartWindow("two.mp3");
        QTRY_COMPARE(pulse_.Streams(), 1);
        introWindow_->close();
        introWindow_.reset();
        QTRY_COMPARE(pulse_.Streams(), 0);
    }

private:
    // Polls the server by the clock: each look may itself take seconds on a
    // loaded machine.
    bool StreamsBecome(int count)
    {
        const QDeadlineTimer deadline(60000);
        // The count is looked at before the deadline, so a stream that is there wins even when the
        // look itself outlasted the minute.
        while (pulse_.Streams() != count) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(200);
        }
        return true;
    }

    // A failed QVERIFY returns without a value, so this helper and the two below must be void; it
    // leaves just the helper, with the test marked as failed.
    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void CopyMusic(const QString& file)
    {
        // QFile::copy does not overwrite, so this works once per folder; init supplies a new one
        // each time.
        QVERIFY(QFile::copy(files_.filePath(file), folder_->path() + "/" + MusicSettings::MusicFileName));
    }

    void StartWindow(const QString& file)
    {
        QVERIFY(ShownWindow::In(folder_->path(), introWindow_, files_.filePath(file)));
        // Callers expect music that opened without complaint; a box at this point means that it
        // did not.
        QCOMPARE(int(watcher_.Boxes().size()), 0);
    }

    // Declared first and so destroyed last: the window and its player are gone before the server
    // object is.
    PulseServer pulse_;
    QTemporaryDir files_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<IntroWindow> introWindow_;
    ModalBoxWatcher watcher_;
};

DIVUVAD_TEST_MAIN(MusicTest)
#include "tst_music.moc"
