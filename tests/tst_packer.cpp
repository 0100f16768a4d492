#include "ExtractReport.h"
#include "FileTree.h"
#include "InstallRun.h"
#include "OnScreen.h"
#include "RarFixture.h"
#include "XSession.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

#include <sys/mount.h>
#include <unistd.h>

using Files = QMap<QString, QByteArray>;

namespace {

const QString Password = QStringLiteral("kaleidoscope at dawn, \"quoted\" & $(not a command)");

// An art folder as groups ship them: folders within folders, a name with
// spaces and characters beyond ASCII, an empty folder and an empty file.
Files ArtFolder()
{
    QByteArray picture;
    for (int i = 0; i < 40000; ++i)
        picture += char((i * 7919) % 251);
    return {
        {"hires/skyline at night.bin", picture},
        {"hires/lores/tiny.bin", picture.left(333)},
        {"info/ÅRSBOK ñ 02.nfo", "the info\n"},
        {"info/empty.txt", {}},
        {"empty folder/", {}},
    };
}

// The files a release holds besides its libraries and plugins.
const QStringList ReleaseTop{"ap_o2.rar", "divuvad", "divuvad02.mp3", "lib/", "libunrar.so.5", "plugins/", "qt.conf"};

struct PackerRun {
    int exitCode = -1;
    QString output;
};

} // namespace

// The release packer end to end: bad input refused with nothing left
// behind, a release that restores the art folder byte for byte, a password
// that no process list shows, and the release on a Debian root that has
// neither Qt nor the UnRAR library.
class PackerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        art_ = work_.filePath("art");
        FileTree::Make(art_, ArtFolder());
        QVERIFY(QFile::copy(DIVUVAD_SILENT_MP3, work_.filePath("music.mp3")));
        FileTree::Make(work_.path(), {{"password", Password.toUtf8() + "\n"}, {"noise.mp3", "no music\n"},
                                            {"empty/", {}}, {"long password", QByteArray(128, 'p') + "\n"},
                                            {"no password", "\n"}});
    }

    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withoutRar");
        QTest::addColumn<QString>("says");
        const QString w = work_.path() + "/";
        QTest::newRow("art folder missing")
            << QStringList{w + "missing", w + "music.mp3"} << false << "the art folder " + w + "missing does not exist";
        QTest::newRow("art folder empty")
            << QStringList{w + "empty", w + "music.mp3"} << false << "the art folder " + w + "empty is empty";
        QTest::newRow("music missing")
            << QStringList{art_, w + "missing.mp3"} << false << "the music file " + w + "missing.mp3 does not exist";
        QTest::newRow("music unplayable")
            << QStringList{art_, w + "noise.mp3"} << false << "the music file " + w + "noise.mp3 cannot be played";
        QTest::newRow("password too long for rar")
            << QStringList{"--password-file", w + "long password", art_, w + "music.mp3"} << false
            << "the password has 128 characters: rar takes at most 127";
        QTest::newRow("password empty")
            << QStringList{"--password-file", w + "no password", art_, w + "music.mp3"} << false << "the password is empty";
        QTest::newRow("rar not installed") << QStringList{art_, w + "music.mp3"} << true << "rar is not installed";
        QTest::newRow("a name with a folder in it")
            << QStringList{"--archive-name", "../x.rar", art_, w + "music.mp3"} << false << "--archive-name must be a plain file name";
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withoutRar);
        QFETCH(QString, says);
        QTemporaryDir out;
        const PackerRun run = Pack(arguments << out.path(), withoutRar);
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("pack-release: " + says), qPrintable(run.output));
        QVERIFY2(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(),
                 qPrintable(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ')));
    }

    void releaseRestoresTheArtFolder()
    {
        // Every process's command line is read while the packer runs.
        std::atomic<bool> packing = true;
        std::atomic<int> sightings = 0;
        std::atomic<int> looks = 0;
        std::thread watcher([&] {
            const QByteArray secret = Password.toUtf8().left(16);
            while (packing) {
                QDirIterator processes("/proc", {"[0-9]*"}, QDir::Dirs);
                while (processes.hasNext()) {
                    QFile cmdline(processes.next() + "/cmdline");
                    if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(secret))
                        ++sightings;
                }
                ++looks;
                QThread::msleep(5);
            }
        });
        const PackerRun run = Pack({"--password-file", work_.filePath("password"), art_, work_.filePath("music.mp3"),
                                    releases_.path()});
        packing = false;
        watcher.join();
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(!run.output.contains(Password.left(16)), qPrintable(run.output));
        QVERIFY(looks > 100);
        QCOMPARE(int(sightings), 0);

        release_ = releases_.filePath("divuvad02");
        QStringList top = QDir(release_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (QString& entry : top)
            entry += QFileInfo(release_ + "/" + entry).isDir() ? "/" : "";
        QCOMPARE(top, ReleaseTop);
        const Files libraries = FileTree::Snapshot(release_ + "/lib");
        for (const char* library : {"libQt6Core.so.6", "libQt6Widgets.so.6", "libQt6Multimedia.so.6", "libQt6XcbQpa.so.6",
                                    "libmpg123.so.0", "libjpeg.so.62", "libicuuc.so.72"})
            QVERIFY2(libraries.contains(library), library);
        for (auto it = libraries.begin(); it != libraries.end(); ++it) {
            for (const char* base : {"libc.so", "libstdc++", "libX11.so", "libxcb.so", "libfontconfig", "libfreetype",
                                     "libpulse"})
                QVERIFY2(!it.key().startsWith(base), qPrintable(it.key()));
        }
        QVERIFY(QFileInfo::exists(release_ + "/plugins/platforms/libqxcb.so"));
        QVERIFY(QFileInfo::exists(release_ + "/plugins/imageformats/libqico.so"));
        QCOMPARE(FileTree::Snapshot(release_).value("divuvad02.mp3"), FileTree::Snapshot(work_.path()).value("music.mp3"));

        // The program's own extraction, with the library it ships.
        QVERIFY(InstallRun(release_, release_ + "/ap_o2.rar", work_.filePath("restored"), Password).Succeeded());
        QCOMPARE(FileTree::Snapshot(work_.filePath("restored")), FileTree::Snapshot(art_));

        // The archive of the release unpacks to the same folder.
        QTemporaryDir unpacked;
        QProcess tar;
        tar.start("tar", {"-xzf", releases_.filePath("divuvad02.tar.gz"), "-C", unpacked.path()});
        QVERIFY(tar.waitForFinished(60000) && tar.exitCode() == 0);
        const Files fromTar = FileTree::Snapshot(unpacked.filePath("divuvad02"));
        const Files released = FileTree::Snapshot(release_);
        QCOMPARE(fromTar.keys(), released.keys());
        for (auto it = released.begin(); it != released.end(); ++it)
            QVERIFY2(fromTar.value(it.key()) == it.value(), qPrintable(it.key()));
    }

    void releaseRunsOnABareDebian()
    {
        if (release_.isEmpty())
            QSKIP("no release was made");
        if (geteuid() != 0)
            QSKIP("a root of its own needs root: debootstrap, chroot and mounts");
        const QString root = BareRoot();
        QVERIFY2(!root.isEmpty(), "debootstrap could not make the bare Debian root");
        // Nothing of what the release brings is on that system.
        for (const char* absent : {"libQt6Core.so.6", "libmpg123.so.0", "libjpeg.so.62", "libunrar.so.5"})
            QVERIFY2(Find(root, absent).isEmpty(), qPrintable(QString(absent) + " is in the bare root: " + Find(root, absent)));

        const QString home = root + "/home/user";
        QDir(home).removeRecursively();
        QVERIFY(QDir().mkpath(home));
        QProcess tar;
        tar.start("tar", {"-xzf", releases_.filePath("divuvad02.tar.gz"), "-C", home});
        QVERIFY(tar.waitForFinished(60000) && tar.exitCode() == 0);
        QVERIFY(QDir().mkpath(home + "/.runtime"));
        QVERIFY(QFile::setPermissions(home + "/.runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        XSession x;
        QVERIFY2(x.Start(), "Xvfb does not start");
        QVERIFY(Mount("/tmp/.X11-unix", root + "/tmp/.X11-unix", "", MS_BIND));
        QVERIFY(Mount("proc", root + "/proc", "proc", 0));
        QProcess program;
        const QString window =
            x.StartProgram(program, "chroot",
                           {root, "/usr/bin/env", "-i", "DISPLAY=" + x.Display(), "HOME=/home/user",
                            "XDG_RUNTIME_DIR=/home/user/.runtime", "PATH=/usr/bin:/bin", "/home/user/divuvad02/divuvad"});
        QVERIFY2(!window.isEmpty(), "no window came up");
        QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(window), FormLayout::Form, 30000);
        QTest::qWait(500);
        x.Click(OnScreen(FormLayout::InstallButton.center()));
        const QString box = x.WindowNamed("^ZA-Dov$", true);
        QVERIFY2(!box.isEmpty(), "no success box");
        QCOMPARE(FileTree::Snapshot(home + "/divuvad02/divuvad02"), FileTree::Snapshot(art_));
        QVERIFY(x.CloseBox(box));
        x.Click(OnScreen(FormLayout::ExitButton.center()));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
    }

    void cleanupTestCase()
    {
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            umount2(QFile::encodeName(*it).constData(), MNT_DETACH);
    }

private:
    PackerRun Pack(const QStringList& arguments, bool withoutRar = false)
    {
        QProcess packer;
        packer.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (withoutRar)
            env.insert("PATH", PathWithout("rar"));
        packer.setProcessEnvironment(env);
        packer.start(DIVUVAD_SOURCE_DIR "/tools/pack-release",
                     QStringList{"--build-dir", DIVUVAD_PACKER_BUILD_DIR} + arguments);
        if (!packer.waitForStarted() || !packer.waitForFinished(1500000))
            return {};
        return {packer.exitStatus() == QProcess::NormalExit ? packer.exitCode() : -1,
                QString::fromUtf8(packer.readAll())};
    }

    // A folder of links to every program on the PATH but one.
    QString PathWithout(const QString& program)
    {
        const QString bin = work_.filePath("bin-without-" + program);
        QDir().mkpath(bin);
        for (const QString& folder : qEnvironmentVariable("PATH").split(':')) {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Executable)) {
                if (file.fileName() != program)
                    QFile::link(file.absoluteFilePath(), bin + "/" + file.fileName());
            }
        }
        return bin;
    }

    // A minimal Debian 12 with just the libraries that a release leaves to
    // the system, made once and kept in the build folder.
    QString BareRoot()
    {
        const QString root = DIVUVAD_BARE_ROOT;
        // What an earlier run may have left mounted must not be removed with it.
        for (const char* mounted : {"/tmp/.X11-unix", "/proc"})
            umount2(QFile::encodeName(root + mounted).constData(), MNT_DETACH);
        if (QFileInfo::exists(root + "/.made"))
            return root;
        QDir(root).removeRecursively();
        QProcess debootstrap;
        debootstrap.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        debootstrap.start("debootstrap",
                          {"--variant=minbase",
                           "--include=libx11-6,libx11-xcb1,libxcb1,libxcb-xkb1,libxcb-randr0,libxcb-shm0,"
                           "libxcb-sync1,libxcb-xfixes0,libxcb-render0,libxcb-shape0,libxcb-xinerama0,"
                           "libxcb-xinput0,libxcb-glx0,libxcb-present0,libxcb-dri3-0,libxext6,libxrender1,"
                           "libfontconfig1,libfreetype6,libpulse0,fonts-dejavu-core",
                           "bookworm", root, DIVUVAD_DEBIAN_MIRROR});
        if (!debootstrap.waitForFinished(1200000) || debootstrap.exitCode() != 0)
            return {};
        // The sound server's client library brings libmpg123 along, through
        // libsndfile; a desktop may have it, but the release must not lean on it.
        for (const QString& file : Find(root, "libmpg123.so*").split('\n', Qt::SkipEmptyParts))
            QFile::remove(file);
        FileTree::Make(root, {{".made", {}}});
        return root;
    }

    static QString Find(const QString& root, const QString& name)
    {
        QProcess find;
        find.start("find", {root + "/usr", root + "/lib", "-name", name});
        find.waitForFinished(60000);
        return QString::fromLocal8Bit(find.readAllStandardOutput()).trimmed();
    }

    bool Mount(const QString& from, const QString& to, const char* type, unsigned long flags)
    {
        QDir().mkpath(to);
        if (mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), *type ? type : nullptr,
                  flags, nullptr) != 0)
            return false;
        mounts_ << to;
        return true;
    }

    QTemporaryDir work_;
    QTemporaryDir releases_;
    QString art_;
    QString release_;
    QStringList mounts_;
};

QTEST_GUILESS_MAIN(PackerTest)
#include "tst_packer.moc"
