#include "FileTree.h"
#include "WindowLayout.h"
#include "OnScreen.h"
#include "PackerRun.h"
#include "PulseServer.h"
#include "RarFixture.h"
#include "ShippedArt.h"
#include "ToneFile.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using Files = QMap<QString, QByteArray>;

namespace {

// Beyond ASCII, which the ANSI code page would turn into another password.
const QString Password = QStringLiteral("windows & \"wine\" at 3 am, $(not a command) Nördlicht ß 2026!");

// Everything under Wine is slow, and the machine is shared: every wait is
// a deadline for a condition, never a time the result depends on.
constexpr int WineDeadline = 90000;


// The entry that takes an install a while to write: the program is ended
// while it writes it.
const QString BigEntry = QStringLiteral("hires/scan.jpg");
constexpr int BigEntrySize = 160 << 20;

// An art folder as groups ship them, with names that Windows must take as
// wide names: accents, CJK, spaces; an empty folder and an empty file; and
// a large picture, which the packer stores; and many small files, which
// take Wine a while to write one by one.
Files ArtFolder()
{
    Files files = ShippedArt::Files(60000, QStringLiteral("夜の街"), "the info\r\n");
    for (int i = 0; i < 3000; ++i)
        files.insert(QStringLiteral("many/%1.txt").arg(i, 4, 10, QLatin1Char('0')), QByteArray(1000, char('a' + i % 26)));
    files.insert(BigEntry, FileTree::Noise(BigEntrySize));
    return files;
}

// What a downloader does once the window stands.
enum class Gesture { Exit, Install, PressF1, Listen, CloseWhileInstalling, KillWhileInstalling };
// What is wrong with the unzipped folder before the program starts.
enum class Damage { None, CutArchive, BrokenLibrary };

// The tone the release ships: 441 Hz, whose period of 100 samples divides a
// second, so the loop is one unbroken tone.
constexpr double ToneHertz = 441.0;

// The tone's pitch, from its zero crossings, as the median over stretches
// of 200 ms that are sound all through: a gap that Wine's output leaves on
// a loaded machine is a matter of the machine, not of the pitch.
double Hertz(const std::vector<short>& samples, int from, int until)
{
    constexpr int Stretch = 8820;
    constexpr int Block = 441;
    std::vector<double> pitches;
    for (int start = from; start + Stretch <= until; start += Stretch) {
        bool sounding = true;
        for (int block = start; block < start + Stretch && sounding; block += Block) {
            int peak = 0;
            for (int i = block; i < block + Block; ++i)
                peak = std::max(peak, std::abs(int(samples[size_t(i)])));
            sounding = peak > 2000;
        }
        if (!sounding)
            continue;
        int crossings = 0;
        for (int i = start + 1; i < start + Stretch; ++i)
            crossings += (samples[size_t(i) - 1] < 0) != (samples[size_t(i)] < 0);
        pitches.push_back(crossings / 2.0 / (Stretch / 44100.0));
    }
    if (pitches.size() < 5)
        return 0.0;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}

int Peak(const std::vector<short>& samples, int from, int until)
{
    int peak = 0;
    for (int i = from; i < until; ++i)
        peak = std::max(peak, std::abs(int(samples[size_t(i)])));
    return peak;
}

// Every name below `root`, folders ending in "/", without reading a file.
QStringList Names(const QString& root)
{
    QStringList names;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        names << QDir(root).relativeFilePath(path) + (it.fileInfo().isDir() ? "/" : "");
    }
    names.sort();
    return names;
}

QString Run(const QString& program, const QStringList& arguments, int& exitCode, int deadline = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    exitCode = -1;
    if (process.waitForStarted() && process.waitForFinished(deadline) && process.exitStatus() == QProcess::NormalExit)
        exitCode = process.exitCode();
    return QString::fromUtf8(process.readAll());
}

} // namespace

Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(Damage)

// The Windows release as a downloader on Windows meets it, under Wine on
// the tests' own X server and sound server: the packer makes it from the
// tests' own art, intro and a tone, the zip is unpacked into a folder whose
// path has spaces and characters beyond ASCII, and the program is driven
// from outside, the way a user does.
class EndToEndWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        art_ = work_.filePath("art");
        FileTree::Make(art_, ArtFolder());
        QVERIFY(ToneFile::Make(work_.filePath("tone.mp3"), "4", 44100, 2, int(ToneHertz), {"-b", "192"}));
        FileTree::Make(work_.path(), {{"password", Password.toUtf8() + "\n"}});
        // The group's own intro reaches the Windows build as it does the
        // Linux one: here its About text, its success box's caption and a
        // background whose metadata names a camera's serial.
        FileTree::Make(work_.filePath("intro"),
                       {{"about.txt", QStringLiteral("FROST été 02\nTHE NORTHWIND CREW\n").toUtf8()},
                        {"caption.txt", "Northwind\n"},
                        {"background.jpg", FileTree::Read(DIVUVAD_SOURCE_DIR "/tests/intro/background/background.jpg")}});

        const PackerRun packed = PackerRun::Pack(
            {"--windows", "--build-dir", DIVUVAD_WINDOWS_PACKER_BUILD_DIR, "--name", "divuvad02", "--password-file",
             work_.filePath("password"), "--intro", work_.filePath("intro"), art_, work_.filePath("tone.mp3"),
             releases_.path()},
            QProcessEnvironment::systemEnvironment(), 2400000);
        QVERIFY2(packed.exitCode == 0, qPrintable(packed.output));
        zip_ = releases_.filePath("divuvad02-windows.zip");
        QVERIFY2(QFileInfo(zip_).isFile(), qPrintable(packed.output));

        // The sound server gives the test a home of its own, so it starts
        // after the packer, which finds the Windows dependencies in the
        // user's cache.
        QVERIFY2(pulse_.Start(), qPrintable(pulse_.Error()));
        QVERIFY2(x_.Start(), "Xvfb does not start");

        // A Wine of the test's own, whose windows no window manager handles
        // (which keeps Wine's GUI thread from stalling when a box closes).
        QVERIFY(wine_.isValid());
        qputenv("WINEPREFIX", QFile::encodeName(wine_.filePath("prefix")));
        qputenv("WINEDEBUG", "-all");
        qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
        qputenv("LANG", "C.UTF-8");
        qputenv("DISPLAY", x_.Display().toUtf8());
        int code = -1;
        const QString booted = Run(DIVUVAD_WINE64, {"wineboot", "-i"}, code, 300000);
        QVERIFY2(code == 0, qPrintable(booted));
        const QString set = Run(DIVUVAD_WINE64, {"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed",
                                                 "/d", "N", "/f"},
                                code);
        QVERIFY2(code == 0, qPrintable(set));
    }

    // A row that failed half-way leaves its program running under Wine,
    // where ending the launcher does not end the program: end every Wine
    // process and wait until no window of the program is left, so that the
    // next row finds its own program's window and no other.
    void cleanup()
    {
        int code = -1;
        if (!qEnvironmentVariableIsEmpty("WINEPREFIX"))
            Run(DIVUVAD_WINESERVER, {"-k"}, code, 30000);
        QDeadlineTimer deadline(WineDeadline);
        while (!x_.WindowNamed("^divuvad$", false).isEmpty() && !deadline.hasExpired())
            QTest::qWait(250);
    }

    void cleanupTestCase()
    {
        int code = -1;
        if (!qEnvironmentVariableIsEmpty("WINEPREFIX"))
            Run(DIVUVAD_WINESERVER, {"-k"}, code, 30000);
    }

    // The folder holds what the program loads that a bare Windows lacks:
    // every DLL that a program or plugin in it imports lies beside it, or
    // is one of the system's own, which Wine keeps in its system folder.
    void releaseBringsWhatWindowsLacks()
    {
        const QString release = Unzipped(place_.filePath("check"));
        QVERIFY(!release.isEmpty());
        const QStringList names = Names(release);
        for (const char* shipped : {"divuvad.exe", "unrar.dll", "ap_o2.rar", "divuvad02.mp3", "Qt6Core.dll",
                                    "Qt6Gui.dll", "Qt6Widgets.dll", "SDL2.dll", "platforms/qwindows.dll",
                                    "libstdc++-6.dll", "libgcc_s_seh-1.dll", "libwinpthread-1.dll"})
            QVERIFY2(names.contains(shipped), shipped);
        // The music plays through SDL2: nothing of Qt's own sound.
        for (const char* absent : {"Qt6Multimedia.dll", "Qt6Network.dll"})
            QVERIFY2(!names.contains(absent), absent);
        QCOMPARE(QFile(release + "/divuvad02.mp3").size(), QFile(work_.filePath("tone.mp3")).size());
        // The cross build drops the background's metadata as the Linux
        // build does: the camera's serial is not built into the program.
        QVERIFY(FileTree::Read(work_.filePath("intro/background.jpg")).contains("4711-SECRET"));
        QVERIFY(!FileTree::Read(release + "/divuvad.exe").contains("4711-SECRET"));

        QStringList here;
        for (const QString& name : names)
            here << QFileInfo(name).fileName().toLower();
        const QString system = qEnvironmentVariable("WINEPREFIX") + "/drive_c/windows/system32";
        QStringList systems;
        for (const QString& name : QDir(system).entryList(QDir::Files))
            systems << name.toLower();
        int checked = 0;
        for (const QString& name : names) {
            if (!name.endsWith(".exe") && !name.endsWith(".dll"))
                continue;
            int code = -1;
            const QString dump = Run("x86_64-w64-mingw32-objdump", {"-p", release + "/" + name}, code);
            QVERIFY2(code == 0, qPrintable(dump));
            const QRegularExpression imported("DLL Name: (\\S+)");
            for (auto it = imported.globalMatch(dump); it.hasNext();) {
                const QString dll = it.next().captured(1).toLower();
                // Windows' own, and the libraries MinGW's runtime or Qt
                // bring, which the system must not stand in for.
                const bool ours = dll.startsWith("qt6") || dll.startsWith("lib");
                // The API sets are names that Windows' own loader resolves.
                const bool apiSet = dll.startsWith("api-ms-win-") || dll.startsWith("ext-ms-win-");
                QVERIFY2(here.contains(dll) || (!ours && (apiSet || systems.contains(dll))),
                         qPrintable(name + " imports " + dll + ", which is neither in the release nor the system's"));
                ++checked;
            }
        }
        QVERIFY(checked > 20);
    }

    // A RAR 4 archive from a Unix host has no Unicode names: their bytes
    // are UTF-8, as Linux reads them, and the release's unrar.dll reads them
    // so too. Bytes that are not UTF-8 keep Windows' reading, in the OEM
    // code page (437 under Wine, where 0x82 is an e with an acute accent).
    void rar4NamesFromUnixReadAsUtf8()
    {
        const QString release = Unzipped(place_.filePath("names"));
        QVERIFY(!release.isEmpty());
        QVERIFY(RarFixture::WriteRar4(release + "/names.rar", {{QStringLiteral("テスト ü.txt").toUtf8(), "utf-8\n"},
                                                              {"plain.txt", "plain\n"},
                                                              {"caf\x82.txt", "oem\n"}}));
        int code = -1;
        const QString built = Run("x86_64-w64-mingw32-g++-posix",
                                  {"-std=c++20", "-municode", "-O1", "-I", DIVUVAD_UNRAR_HEADER_DIR, "-static-libgcc",
                                   "-static-libstdc++", DIVUVAD_SOURCE_DIR "/tests/windows/ListNames.cpp", "-o",
                                   release + "/listnames.exe"},
                                  code);
        QVERIFY2(code == 0, qPrintable(built));
        QProcess lister;
        lister.setWorkingDirectory(release);
        lister.setProcessChannelMode(QProcess::MergedChannels);
        lister.start(DIVUVAD_WINE64, {"listnames.exe", "names.rar", "names.txt"});
        QVERIFY(lister.waitForFinished(WineDeadline));
        QVERIFY2(lister.exitCode() == 0, qPrintable(QString::fromUtf8(lister.readAll())));
        QFile list(release + "/names.txt");
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(list.readAll()), QStringLiteral("テスト ü.txt\nplain.txt\ncafé.txt\n"));
    }

    void downloaderMeetsTheRelease_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<Gesture>("gesture");
        QTest::addColumn<QString>("boxTitle");
        QTest::addColumn<QString>("boxSays");
        QTest::addColumn<bool>("artRestored");

        QTest::newRow("the window stands, and the exit button ends it with code 0")
            << Damage::None << Gesture::Exit << QString() << QString() << false;
        QTest::newRow("install restores the art byte for byte, with a password beyond ASCII")
            << Damage::None << Gesture::Install << "Northwind" << "Extracted ap_o2\\.rar to divuvad02" << true;
        QTest::newRow("a damaged archive is refused with nothing written")
            << Damage::CutArchive << Gesture::Install << "Error"
            << "ap_o2\\.rar is incomplete or damaged\\. Please download the release again\\.\\s+Nothing was extracted"
            << false;
        QTest::newRow("a broken unrar.dll gives a box naming it and the loader's reason")
            << Damage::BrokenLibrary << Gesture::Install << "Error"
            << "the UnRAR library unrar\\.dll could be loaded neither from beside the program "
               "\\((?=[^()]*unrar\\.dll)(?=[^()]*[A-Za-z]{3,} )[^()]+\\) nor from the system"
            << false;
        QTest::newRow("F1 shows About, in the group's words") << Damage::None << Gesture::PressF1 << "About"
                                                               << "FROST été 02\\s+THE NORTHWIND CREW" << false;
        QTest::newRow("the music sounds at the sound server")
            << Damage::None << Gesture::Listen << QString() << QString() << false;
        QTest::newRow("WM_CLOSE during install stops it, takes the half entry away and ends with code 0")
            << Damage::None << Gesture::CloseWhileInstalling << QString() << QString() << false;
        QTest::newRow("taskkill /F during install leaves no entry of full size with wrong content")
            << Damage::None << Gesture::KillWhileInstalling << QString() << QString() << false;
    }
    void downloaderMeetsTheRelease()
    {
        QFETCH(Damage, damage);
        QFETCH(Gesture, gesture);
        QFETCH(QString, boxTitle);
        QFETCH(QString, boxSays);
        QFETCH(bool, artRestored);

        QTemporaryDir downloads(place_.filePath("Downloads XXXXXX"));
        const QString release = Unzipped(downloads.filePath("Art Packs ü 02 · 夜"));
        QVERIFY(!release.isEmpty());
        if (damage == Damage::CutArchive) {
            QFile archive(release + "/ap_o2.rar");
            QVERIFY(archive.resize(archive.size() / 2));
        } else if (damage == Damage::BrokenLibrary) {
            FileTree::Make(release, {{"unrar.dll", "MZ this is not a library\n"}});
        }
        const QStringList before = Names(release);
        QTemporaryDir elsewhere;

        QProcess program;
        const QString window = StartRelease(program, release, elsewhere.path());
        QVERIFY(!window.isEmpty());

        switch (gesture) {
        case Gesture::Exit:
            break;
        case Gesture::Install:
            x_.Click(OnScreen(WindowLayout::InstallButton.center()));
            break;
        case Gesture::PressF1:
            x_.Xdotool({"windowfocus", "--sync", window});
            x_.Xdotool({"key", "F1"});
            break;
        case Gesture::Listen:
            Listen();
            break;
        case Gesture::CloseWhileInstalling:
        case Gesture::KillWhileInstalling:
            EndWhileInstalling(program, release, gesture == Gesture::KillWhileInstalling);
            return;
        }
        if (!boxTitle.isEmpty()) {
            const QString box = Window("^" + boxTitle + "$");
            QVERIFY2(!box.isEmpty(), qPrintable("no box " + boxTitle));
            const QString text = BoxText(box, boxTitle);
            QVERIFY2(QRegularExpression(boxSays).match(text).hasMatch(), qPrintable(text));
            QVERIFY(x_.CloseBox(box));
        }
        if (artRestored) {
            QCOMPARE(FileTree::Snapshot(release + "/divuvad02"), FileTree::Snapshot(art_));
        } else {
            QVERIFY(!QFileInfo::exists(release + "/divuvad02"));
            QCOMPARE(Names(release), before);
        }
        // Nothing lands in the working directory.
        QVERIFY(QDir(elsewhere.path()).isEmpty());

        x_.Click(OnScreen(WindowLayout::ExitButton.center()));
        QVERIFY2(program.waitForFinished(WineDeadline), "the program did not end after the exit button");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

    // A group's hand-made archive with a link that stays in the folder, one
    // that leads out of it and one to a folder: Windows makes none of them
    // here, the box tells the one left out for where it leads apart from the
    // two this system did not make, and the link to a folder leaves no empty
    // folder under its name. A release takes only the archive whose digest
    // it carries, so the packer's Windows build is built again for this one.
    void linksNotMadeAreToldAndLeaveNoFolder()
    {
        const QString art = place_.filePath("links art");
        FileTree::Make(art, {{"a.txt", "a\n"}, {"sub/s.txt", "s\n"}});
        QVERIFY(QFile::link("a.txt", art + "/inside"));
        QVERIFY(QFile::link("../outside.txt", art + "/out"));
        QVERIFY(QFile::link("sub", art + "/folder link"));
        const QString archive = place_.filePath("links.rar");
        QVERIFY(RarFixture::Pack(art, archive, {"-ol", "-qo-", "-hp" + Password}));

        const QString build = DIVUVAD_WINDOWS_PACKER_BUILD_DIR "/windows";
        const QString release = place_.filePath("links release ü");
        // The packer found the Windows dependencies in the user's cache; the
        // sound server has given the test a home of its own since, where the
        // build would look for them anew.
        QFile cache(build + "/CMakeCache.txt");
        QVERIFY(cache.open(QIODevice::ReadOnly));
        const QString prefix = QRegularExpression("^Qt6Core_DIR:PATH=(.+)/lib/cmake/Qt6Core$",
                                                  QRegularExpression::MultilineOption)
                                   .match(QString::fromUtf8(cache.readAll()))
                                   .captured(1);
        QVERIFY(QFileInfo(prefix).isDir());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DIVUVAD_WINDOWS_PREFIX", prefix);
        for (const QStringList& step : {QStringList{"-S", DIVUVAD_SOURCE_DIR, "-B", build, "-DDIVUVAD_ARCHIVE=" + archive},
                                        QStringList{"--build", build, "--target", "release", "-j", "4"},
                                        QStringList{"--install", build, "--prefix", release}}) {
            QProcess cmake;
            cmake.setProcessEnvironment(environment);
            cmake.setProcessChannelMode(QProcess::MergedChannels);
            cmake.start("cmake", step);
            QVERIFY2(cmake.waitForFinished(600000) && cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0,
                     qPrintable(QString::fromUtf8(cmake.readAll())));
        }

        QProcess program;
        const QString window = StartRelease(program, release, release);
        QVERIFY(!window.isEmpty());
        x_.Click(OnScreen(WindowLayout::InstallButton.center()));
        const QString box = Window("^Northwind$");
        QVERIFY2(!box.isEmpty(), "no box after the install");
        const QString text = BoxText(box, "Northwind");
        QVERIFY2(QRegularExpression("Extracted ap_o2\\.rar to divuvad02\\s+"
                                    "1 link was skipped because it pointed outside the folder\\.\\s+"
                                    "2 links were not made, because this system did not make them\\.")
                     .match(text)
                     .hasMatch(),
                 qPrintable(text));
        QVERIFY(x_.CloseBox(box));
        QCOMPARE(Names(release + "/divuvad02"), QStringList({"a.txt", "sub/", "sub/s.txt"}));
        QVERIFY(!QFileInfo::exists(release + "/outside.txt"));

        x_.Click(OnScreen(WindowLayout::ExitButton.center()));
        QVERIFY2(program.waitForFinished(WineDeadline), "the program did not end after the exit button");
        QCOMPARE(program.exitCode(), 0);
    }

private:
    // Ends the program from outside while it installs: with WM_CLOSE
    // (taskkill) once the first entry is there, which it answers by
    // stopping the install and ending as asked, or by TerminateProcess
    // (taskkill /F) once it writes the big entry, which nothing holds off.
    // Either way no file under its own name has an entry's size and content
    // that is not the entry's.
    void EndWhileInstalling(QProcess& program, const QString& release, bool force)
    {
        x_.Click(OnScreen(WindowLayout::InstallButton.center()));
        const QString big = release + "/divuvad02/" + BigEntry;
        QDeadlineTimer deadline(WineDeadline);
        const auto started = [&] {
            return force ? QFileInfo(big).size() > 0 : !Names(release + "/divuvad02").isEmpty();
        };
        while (!started() && !deadline.hasExpired())
            QTest::qWait(10);
        QVERIFY2(started(), "the install was never seen writing");
        int code = -1;
        const QStringList kill = force ? QStringList{"taskkill", "/F", "/IM", "divuvad.exe"}
                                       : QStringList{"taskkill", "/IM", "divuvad.exe"};
        const QString said = Run(DIVUVAD_WINE64, kill, code);
        QVERIFY2(code == 0, qPrintable(said));
        QVERIFY2(program.waitForFinished(WineDeadline), "the program did not end");
        if (!force) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
        // Wine's server closes the killed process's files a moment after.
        QTest::qWait(500);
        const Files art = FileTree::Snapshot(art_);
        const Files written = FileTree::Snapshot(release + "/divuvad02");
        for (auto it = written.begin(); it != written.end(); ++it) {
            if (it.key().endsWith(u'/') || it.value() == art.value(it.key()))
                continue;
            QVERIFY2(it.value().size() < art.value(it.key()).size(),
                     qPrintable(it.key() + " has " + QString::number(it.value().size()) + " bytes, not its own"));
            QVERIFY2(force, qPrintable(it.key() + " was left half written"));
        }
        // The close came while the install ran, which it stopped.
        if (!force)
            QVERIFY2(written.size() < art.size(), qPrintable(QString::number(written.size())));
    }

    // The zip unpacked below `parent`, as a downloader unpacks it; the
    // release folder in it, or empty.
    QString Unzipped(const QString& parent)
    {
        if (!QDir().mkpath(parent))
            return {};
        int code = -1;
        const QString said = Run("unzip", {"-q", zip_, "-d", parent}, code);
        if (code != 0) {
            qWarning("%s", qPrintable(said));
            return {};
        }
        return parent + "/divuvad02-windows";
    }

    // Starts the release's program under Wine from `folder` and waits until
    // its window stands where the layout puts it; the window's id, or
    // nothing when it did not come up so.
    QString StartRelease(QProcess& program, const QString& release, const QString& folder) const
    {
        program.setWorkingDirectory(folder);
        program.setProcessEnvironment(x_.Environment());
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(DIVUVAD_WINE64, {release + "/divuvad.exe"});
        if (!program.waitForStarted()) {
            qWarning("wine could not be started");
            return {};
        }
        const QString window = Window("^divuvad$");
        if (window.isEmpty()) {
            qWarning("no window came up under Wine");
            return {};
        }
        QDeadlineTimer deadline(WineDeadline);
        while (x_.Geometry(window) != WindowLayout::Window && !deadline.hasExpired())
            QTest::qWait(250);
        if (x_.Geometry(window) != WindowLayout::Window) {
            qWarning("the window did not take its place under Wine");
            return {};
        }
        return window;
    }

    QString Window(const QString& name) const
    {
        QDeadlineTimer deadline(WineDeadline);
        while (!deadline.hasExpired()) {
            const QString found = x_.WindowNamed(name, false);
            if (!found.isEmpty())
                return found;
            QTest::qWait(250);
        }
        return {};
    }

    // What the box says, as the box itself copies it to the clipboard on
    // Ctrl+C: its title, its text and its buttons between rules.
    QString BoxText(const QString& box, const QString& title) const
    {
        QDeadlineTimer deadline(WineDeadline);
        QString text;
        while (!deadline.hasExpired()) {
            x_.Xdotool({"windowfocus", "--sync", box});
            x_.Xdotool({"key", "ctrl+c"});
            QProcess xclip;
            xclip.setProcessEnvironment(x_.Environment());
            xclip.start("xclip", {"-o", "-selection", "clipboard"});
            if (xclip.waitForFinished(10000))
                text = QString::fromUtf8(xclip.readAllStandardOutput());
            if (text.contains("\n" + title + "\n") || text.contains("\r\n" + title + "\r\n"))
                return text;
            QTest::qWait(500);
        }
        return text;
    }

    // Records the sound server until a stretch of the music is in one
    // recording, then measures it: the tone's pitch and a level well above
    // the noise floor.
    void Listen()
    {
        QDeadlineTimer deadline(WineDeadline);
        std::vector<short> samples;
        Listening heard;
        while (!deadline.hasExpired()) {
            QVERIFY(pulse_.StartRecording());
            QTest::qWait(3000);
            samples = pulse_.StopRecording();
            heard = Listening::To(samples);
            if (heard.HeardSeconds() >= 1.0)
                break;
        }
        QVERIFY2(heard.HeardSeconds() >= 1.0, "the music was not heard at the sound server");
        const double hertz = Hertz(samples, heard.heardFrom, heard.heardUntil);
        QVERIFY2(std::abs(hertz - ToneHertz) < 5.0, qPrintable(QString::number(hertz) + " Hz"));
        QVERIFY2(Peak(samples, heard.heardFrom, heard.heardUntil) > 8000,
                 qPrintable(QString::number(Peak(samples, heard.heardFrom, heard.heardUntil))));
    }

    PulseServer pulse_;
    XSession x_;
    QTemporaryDir work_;
    QTemporaryDir releases_;
    QTemporaryDir wine_;
    QTemporaryDir place_;
    QString art_;
    QString zip_;
};

QTEST_GUILESS_MAIN(EndToEndWindowsTest)
#include "tst_e2e_windows.moc"
