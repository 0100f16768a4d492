#include "ModalBoxWatcher.h"
#include "MusicSettings.h"
#include "TestMain.h"
#include "IntroWindow.h"
#include "MusicPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

// A machine without a sound server: the music's play waits for one, without
// a box or a notice, and the window works as ever.
class MusicWithoutServerTest : public QObject {
    Q_OBJECT

private slots:
    void windowWorksInSilence()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(DIVUVAD_SILENT_MP3, folder.path() + "/" + MusicSettings::MusicFileName));
        ModalBoxWatcher watcher;
        IntroWindow introWindow(folder.path());
        QCOMPARE(int(watcher.Boxes().size()), 0);
        QVERIFY(introWindow.music->DeviceOpen());
        // The device is looked for away from the GUI thread.
        int notices = 0;
        connect(introWindow.music, &MusicPlayer::PlayEnded, this, [&notices] { ++notices; });
        QTRY_COMPARE_WITH_TIMEOUT(introWindow.music->Error(), MusicPlayer::Result::NoDevice, 60000);
        QVERIFY(introWindow.music->Playing());
        QCOMPARE(int(watcher.Boxes().size()), 0);
        introWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&introWindow));
        QTest::keyClick(introWindow.windowHandle(), Qt::Key_F1);
        QCOMPARE(int(watcher.Boxes().size()), 1);
        QCOMPARE(watcher.Boxes().front().caption, QStringLiteral("About"));
        // The connections that were tried again meanwhile found nothing.
        QCOMPARE(introWindow.music->Error(), MusicPlayer::Result::NoDevice);
        QVERIFY(introWindow.music->Playing());
        QCOMPARE(notices, 0);
    }
};

DIVUVAD_TEST_MAIN(MusicWithoutServerTest)
#include "tst_music_noserver.moc"
