/*
 * Copies the program into fresh temporary folders, with or without its demo files, and uses it
 * there through clicks and window searches. Each test owns its process and folder and shares only
 * the X server in x_. Both go on to the exit button, so a run counts as good only if the program
 * still works and ends with code 0 after its message box is closed.
 */
#include "FileTree.h"
#include "WindowLayout.h"
#include "OnScreen.h"
#include "XSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// The release as a user unpacks it, on a real X server: the program and its
// demo files copied into a folder of their own and started from another
// working directory.
class EndToEndReleaseTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(x_.Start(), "Xvfb does not start"); }

    void installUnpacksTheDemoArtPackBesideTheProgram()
    {
        QTemporaryDir place;
        // The path has spaces and a letter outside ASCII, so a program that splits or wrongly
        // encodes its own path would not find the archive or the music.
        const QString folder = place.filePath("My Art Packs/divuvad 02 ü");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(DIVUVAD_PROGRAM, folder + "/divuvad"));
        QVERIFY(QFile::setPermissions(folder + "/divuvad", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QFile::copy(DIVUVAD_DEMO_ARCHIVE, folder + "/" + QFileInfo(DIVUVAD_DEMO_ARCHIVE).fileName()));
        QVERIFY(QFile::copy(DIVUVAD_DEMO_MUSIC, folder + "/" + QFileInfo(DIVUVAD_DEMO_MUSIC).fileName()));
        QTemporaryDir elsewhere;

        QProcess program;
        QVERIFY(!x_.StartProgram(program, folder + "/divuvad", {}, elsewhere.path()).isEmpty());
        QTest::qWait(300);

        x_.Click(OnScreen(WindowLayout::InstallButton.center()));
        const QString box = x_.WindowNamed("^ZA-Dov$", true);
        // The snapshot below relies on this box: it is the sign that unpacking is over.
        QVERIFY2(!box.isEmpty(), "no success box");
        const auto unpacked = FileTree::Snapshot(folder + "/divuvad02");
        QVERIFY(unpacked.contains("info/divuvad02.nfo"));
        QVERIFY(unpacked.value("info/divuvad02.nfo").contains("D I V U V A D   0 2"));
        QVERIFY(unpacked.contains("hires/horizon.png"));
        QVERIFY(unpacked.contains("lores/za-dov.png"));
        // Nothing lands in the working directory.
        QVERIFY(QDir(elsewhere.path()).isEmpty());

        QVERIFY(x_.CloseBox(box));
        x_.Click(OnScreen(WindowLayout::ExitButton.center()));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
    }

    void missingMusicBoxComesBeforeTheWindow()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(DIVUVAD_PROGRAM, folder.filePath("divuvad")));
        QVERIFY(QFile::setPermissions(folder.filePath("divuvad"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcess program;
        // The first window is the error box, under the application title.
        const QString box = x_.StartProgram(program, folder.filePath("divuvad"));
        QVERIFY(!box.isEmpty());
        // The box is told from the main window by its size, since both carry the application's
        // title.
        QVERIFY(x_.Geometry(box).size() != WindowLayout::Window.size());
        QCOMPARE(x_.WindowNamed("^divuvad$", false), box);
        QTest::qWait(300);
        // The full list of visible windows must be the box alone, so a main window already open
        // behind it would fail here.
        QCOMPARE(x_.Xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())}).trimmed(), box);
        QVERIFY(x_.CloseBox(box));
        // Then the window comes up as ever and works.
        QTRY_VERIFY_WITH_TIMEOUT(x_.WindowOf(program.processId()) != box, 30000);
        // The first answer that differs from the box may still be empty while no window is up, so
        // the id is asked for again here.
        const QString window = x_.WindowOf(program.processId());
        QTRY_COMPARE_WITH_TIMEOUT(x_.Geometry(window), WindowLayout::Window, 30000);
        x_.Click(OnScreen(WindowLayout::ExitButton.center()));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
    }

private:
    XSession x_;
};

QTEST_GUILESS_MAIN(EndToEndReleaseTest)
#include "tst_e2e_release.moc"
