#include "ExtractReport.h"
#include "FileTree.h"
#include "InstallRun.h"
#include "OnScreen.h"
#include "PackerRun.h"
#include "RarFixture.h"
#include "ShippedArt.h"
#include "ToneFile.h"
#include "XSession.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <functional>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using Files = QMap<QString, QByteArray>;

namespace {

// A password of 118 characters and 158 bytes, with what could end a C++
// literal, a CMake bracket argument or a CMake list; its file is written on
// Windows, with CR LF.
const QString Password = QStringLiteral("kaleidoscope at dawn, \"quoted\" & $(not a command)\t\\n;]=====] "
                                        "@ArchivePassword@ a\rb ") +
                         QString(40, QChar(0x416));


// An art folder as groups ship them, with files of types that are
// compressed already.
Files ArtFolder()
{
    Files files = ShippedArt::Files(40000, "lores", "the info\n");
    // Compressed already: the packer stores these, whatever the case of
    // their type.
    files.insert("hires/photo.jpg", FileTree::Noise(70000));
    files.insert("hires/SCAN 02.PNG", FileTree::Noise(30000));
    return files;
}

// The files a release holds besides its libraries and plugins.
const QStringList ReleaseTop{"ap_o2.rar", "divuvad", "divuvad02.mp3", "lib/", "libunrar.so.5", "plugins/", "qt.conf"};

// What a bad-input row sets up beside its arguments.
enum Setup {
    // The values are single bits, so a row can join several in its int column and the test asks
    // for each with an &.
    WithoutRar = 1,
    // The run builds before it refuses, which takes longer than a check.
    Builds = 2,
    // Done by a mount for root and by permissions for other users.
    ReadOnlyOutput = 4,
    CLocale = 8,
    // A file in the art folder grows while the packer runs.
    Growing = 16,
    // The packer's temporary folder has room for less than the archive.
    SmallTemporaryFolder = 32,
};

// How long a run that refuses before it builds may take before the test
// ends it: a packer that hangs must not hang the test.
constexpr int CheckMs = 60000;
// 25 minutes, for runs that may have to compile the program first.
constexpr int BuildMs = 1500000;

// A live process as /proc/PID/stat shows it.
struct Process {
    int parent = 0;
    int group = 0;
    // Its start time and name, so that a process that ends and whose number
    // is taken again is not mistaken for it.
    QByteArray identity;
};

// Every live process, by its number.
QMap<int, Process> Processes()
{
    QMap<int, Process> table;
    QDirIterator processes("/proc", {"[0-9]*"}, QDir::Dirs);
    while (processes.hasNext()) {
        QFile stat(processes.next() + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (close < 0 || fields.size() < 20 || fields[0] == "Z")
            continue;
        const int pid = line.left(line.indexOf(' ')).toInt();
        table.insert(pid, {fields[1].toInt(), fields[2].toInt(),
                           fields[19] + " " + line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1)});
    }
    return table;
}

// The processes below `root`, each with its identity.
QMap<int, QByteArray> Descendants(int root, const QMap<int, Process>& table = Processes())
{
    QMap<int, QByteArray> found;
    bool more = true;
    while (more) {
        more = false;
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!found.contains(it.key()) && (it->parent == root || found.contains(it->parent))) {
                found.insert(it.key(), it->identity);
                more = true;
            }
        }
    }
    return found;
}

// The packer's own processes: itself, the processes below it, and those of
// its process group, which holds a step whose parent ended before it too.
// Nothing else on the machine: other suites run at the same time, and some
// hand a password of their own, or this one, to rar or unrar.
QSet<int> PackersProcesses(int packer)
{
    const QMap<int, Process> table = Processes();
    QSet<int> own{packer};
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (it->group == packer)
            own.insert(it.key());
    }
    const QList<int> below = Descendants(packer, table).keys();
    own.unite(QSet<int>(below.begin(), below.end()));
    return own;
}

// Each entry's compression as `unrar lt` shows it ("RAR 5.0(v50) -m0 ..."),
// by its name.
QMap<QString, QByteArray> Methods(const QString& archive, const QString& password)
{
    QProcess list;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8");
    list.setProcessEnvironment(env);
    list.start("unrar", {"lt", "-p" + password, archive});
    list.closeWriteChannel();
    QMap<QString, QByteArray> methods;
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        return methods;
    QString name;
    for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("Name:"))
            name = QString::fromUtf8(trimmed.mid(5).trimmed());
        else if (trimmed.startsWith("Compression:"))
            methods.insert(name, trimmed.mid(12).trimmed() + ' ');
    }
    return methods;
}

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
        QVERIFY(QFile::copy(DIVUVAD_SILENT_MP3, work_.filePath("mu;sic.mp3")));
        // A tune whose header says 10 s, cut to its first second.
        QVERIFY(ToneFile::Make(work_.filePath("cut.mp3"), "10", 44100, 2, 441, {"-b", "128"}));
        QFile cut(work_.filePath("cut.mp3"));
        QVERIFY(cut.open(QIODevice::ReadWrite) && cut.resize(cut.size() / 10));
        cut.close();
        FileTree::Make(work_.path(), {{"password", Password.toUtf8() + "\r\n"}, {"noise.mp3", "no music\n"},
                                            {"empty/", {}}, {"long password", QByteArray(128, 'p') + "\n"},
                                            {"no password", "\n"}, {"empty.mp3", {}},
                                            {"long password Zhe", QString(128, QChar(0x416)).toUtf8() + "\n"},
                                            {"password not UTF-8", "\xff\xfe pass\n"}});

        // Art folders that must not be packed as they are.
        const QString bad = work_.filePath("bad/");
        FileTree::Make(bad, {{"absolute/keep.txt", "keep\n"}, {"relative/sub/keep.txt", "keep\n"},
                             {"self/keep.txt", "keep\n"}, {"pair/a/keep.txt", "keep\n"}, {"pair/b/keep.txt", "keep\n"},
                             {"fifo/keep.txt", "keep\n"}, {"socket/keep.txt", "keep\n"}, {"device/keep.txt", "keep\n"},
                             {"growing/keep.txt", "keep\n"}, {"growing/noise.bin", FileTree::Noise(8 << 20)},
                             {"nest/keep.txt", "keep\n"}, {"large/noise.bin", FileTree::Noise(4 << 20)},
                             {"outer/art/keep.txt", "keep\n"}, {"windows/keep.txt", "keep\n"},
                             {"windows/12:30 at dawn.txt", "x\n"}, {"windows/sub./nul.txt", "x\n"}});
        QVERIFY(QFile::link(work_.filePath("password"), bad + "absolute/leak"));
        QVERIFY(symlink("../../../art", QFile::encodeName(bad + "relative/sub/up").constData()) == 0);
        QVERIFY(symlink(".", QFile::encodeName(bad + "self/self").constData()) == 0);
        QVERIFY(symlink("../b", QFile::encodeName(bad + "pair/a/to b").constData()) == 0);
        QVERIFY(symlink("../a", QFile::encodeName(bad + "pair/b/to a").constData()) == 0);
        QVERIFY(mkfifo(QFile::encodeName(bad + "fifo/fifo").constData(), 0644) == 0);
        const int unixSocket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(bad + "socket/socket");
        QVERIFY(socketPath.size() < qsizetype(sizeof address.sun_path));
        qstrcpy(address.sun_path, socketPath.constData());
        QVERIFY(bind(unixSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0);
        close(unixSocket);
        if (geteuid() == 0)
            QVERIFY(mknod(QFile::encodeName(bad + "device/null").constData(), S_IFCHR | 0644, makedev(1, 3)) == 0);
    }

    // Each row refuses; the output folder, and the folder named last, are
    // as they were. An empty output folder stands for the row's own.
    void badInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("outDir");
        QTest::addColumn<QString>("untouched");
        const QString w = work_.path() + "/";
        const QString b = w + "bad/";
        const QString music = w + "music.mp3";
        const QString pw = w + "password";
        QTest::newRow("art folder missing")
            << QStringList{w + "missing", music} << 0 << "the art folder " + w + "missing does not exist" << "" << "";
        QTest::newRow("art folder empty")
            << QStringList{w + "empty", music} << 0 << "the art folder " + w + "empty is empty" << "" << "";
        QTest::newRow("music missing")
            << QStringList{art_, w + "missing.mp3"} << 0 << "the music file " + w + "missing.mp3 does not exist" << ""
            << "";
        QTest::newRow("music unplayable")
            << QStringList{art_, w + "noise.mp3"} << int(Builds) << "the music file " + w + "noise.mp3 cannot be played"
            << "" << "";
        // The names stay in the kept build folder; the release made after
        // this row must not take them.
        QTest::newRow("music unplayable, under other names")
            << QStringList{"--archive-name", "kept.rar", "--folder-name", "kept", "--music-name", "kept.mp3",
                           "--password-file", pw, art_, w + "noise.mp3"}
            << int(Builds) << "the music file " + w + "noise.mp3 cannot be played" << "" << "";
        QTest::newRow("music cut short")
            << QStringList{"--password-file", pw, art_, w + "cut.mp3"} << int(Builds)
            << "the music file " + w + "cut.mp3 cannot be played: it ends after 0.94 s, where its header says 10.00 s" << "" << "";
        QTest::newRow("music empty") << QStringList{art_, w + "empty.mp3"} << 0
                                     << "the music file " + w + "empty.mp3 is empty" << "" << "";
        QTest::newRow("password too long for rar")
            << QStringList{"--password-file", w + "long password", art_, music} << 0
            << "the password has 128 characters: rar takes at most 127" << "" << "";
        QTest::newRow("password too long for rar, counted in characters in any locale")
            << QStringList{"--password-file", w + "long password Zhe", art_, music} << int(CLocale)
            << "the password has 128 characters: rar takes at most 127 characters (Unicode code points, not bytes)"
            << "" << "";
        QTest::newRow("password not UTF-8")
            << QStringList{"--password-file", w + "password not UTF-8", art_, music} << 0
            << "the password is not UTF-8 text" << "" << "";
        QTest::newRow("password empty")
            << QStringList{"--password-file", w + "no password", art_, music} << 0 << "the password is empty" << "" << "";
        QTest::newRow("rar not installed") << QStringList{art_, music} << int(WithoutRar) << "rar is not installed" << ""
                                           << "";
        QTest::newRow("a name with a folder in it")
            << QStringList{"--archive-name", "../x.rar", art_, music} << 0 << "--archive-name must be a plain file name"
            << "" << "";
        QTest::newRow("a name with a TAB in it")
            << QStringList{"--folder-name", "za\tdov", art_, music} << 0
            << "--folder-name must be a plain file name: $'za\\tdov' is not one, as it holds a control character" << ""
            << "";
        QTest::newRow("a name with a backslash in it")
            << QStringList{"--archive-name", "ap\\o2.rar", art_, music} << 0
            << "--archive-name must be a plain file name: 'ap\\o2.rar' is not one, as it holds a folder separator" << ""
            << "";
        QTest::newRow("a name with a double quote in it")
            << QStringList{"--folder-name", "za\"dov", art_, music} << 0
            << "--folder-name must be a plain file name: 'za\"dov' is not one, as it holds one of : * ? \" < > |" << ""
            << "";
        QTest::newRow("a name that ends in a dot")
            << QStringList{"--folder-name", "divuvad02.", art_, music} << 0
            << "--folder-name must be a plain file name: 'divuvad02.' is not one, as it ends in a dot or a space" << ""
            << "";
        QTest::newRow("a name Windows keeps for a device")
            << QStringList{"--music-name", "aux.mp3", art_, music} << 0
            << "--music-name must be a plain file name: 'aux.mp3' is not one, as AUX is a device name on Windows" << ""
            << "";
        QTest::newRow("a name that begins with a dash")
            << QStringList{"--name", "-x", art_, music} << 0
            << "--name must be a plain file name: '-x' is not one, as it begins with a -" << "" << "";
        // Each by its path, a folder and what it holds alike.
        QTest::newRow("names that Windows does not take, for a Windows release")
            << QStringList{"--windows", "--password-file", pw, b + "windows", music} << int(Builds)
            << "the art folder holds names that Windows does not take; rename them:\n"
               "  12:30 at dawn.txt (it holds a :, one of < > : \" | ? * that Windows does not take in a name)\n"
               "  sub. (it ends in a dot, which Windows drops)\n"
               "  sub./nul.txt (NUL is a device name on Windows)\n"
            << "" << "";
        QTest::newRow("a link to a file outside, absolute")
            << QStringList{b + "absolute", music} << 0
            << "the art folder holds a link to what lies outside it: leak -> " + pw << "" << "";
        QTest::newRow("a link to a folder outside, relative")
            << QStringList{b + "relative", music} << 0
            << "the art folder holds a link to what lies outside it: sub/up -> ../../../art" << "" << "";
        QTest::newRow("a link to its own folder")
            << QStringList{"--password-file", pw, b + "self", music} << 0
            << "the art folder holds a link loop: self -> . leads back to a folder that holds it" << "" << "";
        QTest::newRow("two links that lead to each other")
            << QStringList{"--password-file", pw, b + "pair", music} << 0 << "the art folder holds a link loop: " << ""
            << "";
        QTest::newRow("a FIFO") << QStringList{"--password-file", pw, b + "fifo", music} << 0
                                << "the art folder holds fifo, which is a FIFO and no file" << "" << "";
        QTest::newRow("a socket") << QStringList{"--password-file", pw, b + "socket", music} << 0
                                  << "the art folder holds socket, which is a socket and no file" << "" << "";
        if (geteuid() == 0)
            QTest::newRow("a device") << QStringList{"--password-file", pw, b + "device", music} << 0
                                      << "the art folder holds null, which is a device and no file" << "" << "";
        QTest::newRow("a file that grows while it is packed")
            << QStringList{"--password-file", pw, b + "growing", music} << int(Growing)
            << "files in the art folder changed while rar packed them, so the archive may hold them cut: growing.bin"
            << "" << "";
        QTest::newRow("output folder in the art folder")
            << QStringList{b + "nest", music} << 0
            << "the output folder " + b + "nest/releases lies in the art folder " + b + "nest" << b + "nest/releases"
            << b + "nest";
        QTest::newRow("build folder in the art folder")
            << QStringList{"--build-dir", b + "nest/build", b + "nest", music} << 0
            << "the build folder " + b + "nest/build lies in the art folder " + b + "nest" << "" << b + "nest";
        QTest::newRow("art folder in the output folder")
            << QStringList{b + "outer/art", music} << 0
            << "the art folder " + b + "outer/art lies in the output folder " + b + "outer" << b + "outer" << b + "outer";
        if (geteuid() == 0)
            QTest::newRow("rar fails")
                << QStringList{"--password-file", pw, b + "large", music} << int(SmallTemporaryFolder)
                << "rar could not pack the art folder" << "" << "";
        QTest::newRow("output folder read-only")
            << QStringList{art_, music} << int(ReadOnlyOutput) << "cannot write into the output folder " << "" << "";
        // The folders the run makes go with it.
        QTest::newRow("output folder made by a failed run")
            << QStringList{w + "missing", music} << 0 << "the art folder " + w + "missing does not exist" << "%out%/made/deeper"
            << "";
    }
    void badInputIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, setup);
        QFETCH(QString, says);
        QFETCH(QString, outDir);
        QFETCH(QString, untouched);
        QTemporaryDir out;
        outDir = outDir.isEmpty() ? out.path() : outDir.replace("%out%", out.path());
        const Files before = untouched.isEmpty() ? Files{} : FileTree::Snapshot(untouched);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (setup & WithoutRar)
            env.insert("PATH", PathWithout("rar"));
        if (setup & CLocale) {
            env.insert("LANG", "C");
            env.insert("LC_ALL", "C");
        }
        if (setup & ReadOnlyOutput) {
            if (geteuid() == 0) {
                QVERIFY(Mount(out.path(), out.path(), "", MS_BIND));
                QVERIFY(mount(nullptr, QFile::encodeName(out.path()).constData(), nullptr,
                              MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0);
            }
            else
                QVERIFY(QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        if (setup & SmallTemporaryFolder) {
            const QString small = work_.filePath("small-tmp");
            QVERIFY(Mount("tmpfs", small, "tmpfs", 0, "size=1m"));
            env.insert("TMPDIR", small);
        }
        const auto unmount = qScopeGuard([&] {
            if (setup & SmallTemporaryFolder) {
                umount2(QFile::encodeName(work_.filePath("small-tmp")).constData(), MNT_DETACH);
                mounts_.removeAll(work_.filePath("small-tmp"));
            }
        });
        std::atomic<bool> growing = setup & Growing;
        std::thread writer([&] {
            QFile file(work_.filePath("bad/growing/growing.bin"));
            if (growing && !file.open(QIODevice::Append))
                return;
            while (growing) {
                file.write(QByteArray(512, 'g'));
                file.flush();
                QThread::msleep(1);
            }
        });
        const PackerRun run = Pack(arguments << outDir, env, setup & Builds ? BuildMs : CheckMs);
        growing = false;
        writer.join();
        if (setup & ReadOnlyOutput) {
            if (geteuid() == 0) {
                umount2(QFile::encodeName(out.path()).constData(), MNT_DETACH);
                mounts_.removeAll(out.path());
            }
            QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        // The packer's words start a line of their own, without rar's prompt.
        QVERIFY2(("\n" + run.output).contains("\npack-release: " + says), qPrintable(run.output));
        QVERIFY2(!run.output.contains("Enter password") && !run.output.contains("[A]bort"), qPrintable(run.output));
        QVERIFY2(!run.output.contains(Password.left(16)), qPrintable(run.output));
        QVERIFY2(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(),
                 qPrintable(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ')));
        if (outDir != out.path() && !untouched.startsWith(outDir))
            QVERIFY2(!QFileInfo::exists(outDir), qPrintable(outDir));
        if (!untouched.isEmpty())
            QCOMPARE(FileTree::Snapshot(untouched).keys(), before.keys());
    }

    // SIGINT or SIGTERM while rar packs: the packer says so, stops every
    // process it started and leaves nothing in the output folder. A second
    // packer into the same output folder meanwhile is refused at once.
    void interruptStopsEveryStep_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
    }
    void interruptStopsEveryStep()
    {
        QFETCH(int, signal);
        QFETCH(int, exitCode);
        const QString slow = SlowArtFolder();
        QVERIFY(!slow.isEmpty());
        QTemporaryDir out;

        QProcess packer;
        StartSlowPack(packer, slow, out.path());
        QVERIFY(packer.waitForStarted());
        const int pid = packer.processId();
        // Whatever fails below, nothing of this run outlives the test.
        const auto endRun = qScopeGuard([&] { PackerRun::End(packer); });
        QMap<int, QByteArray> started;
        QDeadlineTimer deadline(CheckMs);
        bool packing = false;
        while (!packing && !deadline.hasExpired() && packer.state() == QProcess::Running) {
            const QMap<int, QByteArray> now = Descendants(pid);
            started.insert(now);
            for (const QByteArray& process : now)
                packing = packing || process.endsWith(" rar");
            QThread::msleep(20);
        }
        QVERIFY2(packing, "rar did not start");

        const PackerRun second =
            Pack({"--password-file", work_.filePath("password"), art_, work_.filePath("music.mp3"), out.path()},
                 QProcessEnvironment::systemEnvironment(), CheckMs);
        QVERIFY2(second.exitCode != 0, qPrintable(second.output));
        QVERIFY2(second.output.contains("pack-release: another pack-release is writing into " + out.path()),
                 qPrintable(second.output));

        started.insert(Descendants(pid));
        kill(pid, signal);
        const bool ended = packer.waitForFinished(CheckMs);
        const QString output = QString::fromUtf8(packer.readAll());
        QVERIFY2(ended, qPrintable(output));
        QCOMPARE(packer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(packer.exitCode(), exitCode);
        QVERIFY2(output.contains("pack-release: interrupted"), qPrintable(output));
        QVERIFY2(!output.contains("rar could not pack"), qPrintable(output));
        const QMap<int, QByteArray> left = Descendants(0);
        for (auto it = started.begin(); it != started.end(); ++it)
            QVERIFY2(left.value(it.key()) != it.value(), it.value().constData());
        QVERIFY2(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(),
                 qPrintable(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ')));
        QFile::remove(slow + "/huge.bin");
    }

    // SIGTERM while the packer waits for the Windows dependencies, which
    // another run builds: it ends within seconds, as in every other step,
    // with nothing of it left. The dependencies' cache is a folder of the
    // test's own, whose lock the test holds, so the build waits and never
    // starts.
    void interruptWhileTheWindowsDependenciesAreBuilt()
    {
        QTemporaryDir cache;
        const QString windowsCache = cache.filePath("divuvad/windows");
        QVERIFY(QDir().mkpath(windowsCache));
        FileTree::Make(windowsCache, {{"lock.holder", "pid 1, a build that the test stands for\n"}});
        const int lock = open(QFile::encodeName(windowsCache + "/lock").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(lock >= 0);
        const auto unlock = qScopeGuard([&] { close(lock); });
        QVERIFY(flock(lock, LOCK_EX | LOCK_NB) == 0);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CACHE_HOME", cache.path());
        QTemporaryDir out;

        QProcess packer;
        Start(packer, {"--windows", "--password-file", work_.filePath("password"), art_, work_.filePath("music.mp3"),
                       out.path()},
              env);
        QVERIFY(packer.waitForStarted());
        const int pid = packer.processId();
        const auto endRun = qScopeGuard([&] {
            if (packer.state() != QProcess::NotRunning) {
                kill(-pid, SIGKILL);
                packer.waitForFinished(10000);
            }
        });
        QString output;
        QMap<int, QByteArray> started;
        for (QDeadlineTimer deadline(BuildMs);
             !output.contains("windows deps: waiting for another run (pid 1, a build that the test stands for)") &&
             !deadline.hasExpired() && packer.state() == QProcess::Running;) {
            packer.waitForReadyRead(500);
            output += QString::fromUtf8(packer.readAll());
            started.insert(Descendants(pid));
        }
        QVERIFY2(output.contains("windows deps: waiting for another run"), qPrintable(output));
        started.insert(Descendants(pid));

        QElapsedTimer sinceSignal;
        sinceSignal.start();
        kill(pid, SIGTERM);
        const bool ended = packer.waitForFinished(CheckMs);
        output += QString::fromUtf8(packer.readAll());
        QVERIFY2(ended, qPrintable(output));
        // Seconds, not the build's hour: the test allows for a loaded machine.
        QVERIFY2(sinceSignal.elapsed() < 20000, qPrintable(QString::number(sinceSignal.elapsed()) + " ms"));
        QCOMPARE(packer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(packer.exitCode(), 143);
        QVERIFY2(output.contains("pack-release: interrupted"), qPrintable(output));
        const QMap<int, QByteArray> left = Descendants(0);
        for (auto it = started.begin(); it != started.end(); ++it)
            QVERIFY2(left.value(it.key()) != it.value(), it.value().constData());
        QVERIFY2(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty(),
                 qPrintable(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ')));
    }

    // A long step is never silent: while rar packs, the packer says every
    // two seconds how far it is and for how long it has packed, in plain
    // lines, as its output goes to no terminal.
    void longStepSaysHowFarItIs()
    {
        const QString slow = SlowArtFolder();
        QVERIFY(!slow.isEmpty());
        const auto removeHuge = qScopeGuard([&] { QFile::remove(slow + "/huge.bin"); });
        QTemporaryDir out;
        QProcess packer;
        StartSlowPack(packer, slow, out.path());
        QVERIFY(packer.waitForStarted());
        const int pid = packer.processId();
        const auto endRun = qScopeGuard([&] {
            if (packer.state() != QProcess::NotRunning) {
                kill(pid, SIGTERM);
                if (!packer.waitForFinished(CheckMs))
                    PackerRun::End(packer);
            }
        });
        const QRegularExpression said("^pack-release: packing the art: (\\d+)% \\((\\d+) s\\)$",
                                      QRegularExpression::MultilineOption);
        QString output;
        QSet<int> times;
        for (QDeadlineTimer deadline(BuildMs); times.size() < 2 && !deadline.hasExpired() &&
                                               packer.state() == QProcess::Running;) {
            packer.waitForReadyRead(1000);
            output += QString::fromUtf8(packer.readAll());
            for (auto match = said.globalMatch(output); match.hasNext();) {
                const QRegularExpressionMatch line = match.next();
                QVERIFY(line.captured(1).toInt() <= 100);
                times.insert(line.captured(2).toInt());
            }
        }
        QVERIFY2(times.size() >= 2, qPrintable(output));
        QVERIFY2(!output.contains('\r') && !output.contains("\x1b["), qPrintable(output));
    }

    void releaseRestoresTheArtFolder()
    {
        // The command line of every process of the packer's is read while
        // it runs.
        std::atomic<bool> packing = true;
        std::atomic<int> packer = 0;
        std::atomic<int> sightings = 0;
        std::atomic<int> looks = 0;
        QByteArray seenIn;
        std::thread watcher([&] {
            const QByteArray secret = Password.toUtf8().left(16);
            while (packing) {
                if (packer != 0) {
                    for (int pid : PackersProcesses(packer)) {
                        QFile cmdline("/proc/" + QString::number(pid) + "/cmdline");
                        const QByteArray line = cmdline.open(QIODevice::ReadOnly) ? cmdline.readAll() : QByteArray();
                        if (line.contains(secret)) {
                            ++sightings;
                            // The command line, without the secret itself.
                            seenIn = QByteArray(line).replace('\0', ' ').left(line.indexOf(secret)) + "...";
                        }
                    }
                    ++looks;
                }
                QThread::msleep(5);
            }
        });
        // In the C locale, into and from paths that CMake would read as lists.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LANG", "C");
        env.insert("LC_ALL", "C");
        const QString releases = releases_.filePath("re;leases");
        const PackerRun run =
            Pack({"--name", "divuvad02", "--password-file", work_.filePath("password"), art_, work_.filePath("mu;sic.mp3"),
                  releases},
                 env, BuildMs, [&](qint64 pid) { packer = int(pid); });
        packing = false;
        watcher.join();
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(!run.output.contains(Password.left(16)), qPrintable(run.output));
        QVERIFY(looks > 100);
        QVERIFY2(sightings == 0, seenIn.constData());
        // The settings of an earlier run in the kept build folder are gone.
        QVERIFY2(run.output.trimmed().endsWith("it unpacks ap_o2.rar into divuvad02"), qPrintable(run.output));

        release_ = releases + "/divuvad02";
        // The program holds the password byte for byte.
        QFile program(release_ + "/divuvad");
        QVERIFY(program.open(QIODevice::ReadOnly));
        QVERIFY(program.readAll().contains(Password.toUtf8() + '\0'));
        QStringList top = QDir(release_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (QString& entry : top)
            entry += QFileInfo(release_ + "/" + entry).isDir() ? "/" : "";
        QCOMPARE(top, ReleaseTop);
        const Files libraries = FileTree::Snapshot(release_ + "/lib");
        for (const char* library : {"libQt6Core.so.6", "libQt6Widgets.so.6", "libQt6XcbQpa.so.6",
                                    "libmpg123.so.0", "libjpeg.so.62", "libicuuc.so.72"})
            QVERIFY2(libraries.contains(library), library);
        // The music speaks to the sound server through libpulse alone.
        for (const char* absent : {"libQt6Multimedia.so.6", "libQt6Network.so.6"})
            QVERIFY2(!libraries.contains(absent), absent);
        for (auto it = libraries.begin(); it != libraries.end(); ++it) {
            for (const char* base : {"libc.so", "libstdc++", "libX11.so", "libxcb.so", "libfontconfig", "libfreetype",
                                     "libpulse"})
                QVERIFY2(!it.key().startsWith(base), qPrintable(it.key()));
        }
        QVERIFY(QFileInfo::exists(release_ + "/plugins/platforms/libqxcb.so"));
        QVERIFY(QFileInfo::exists(release_ + "/plugins/imageformats/libqico.so"));
        QFile music(work_.filePath("mu;sic.mp3"));
        QVERIFY(music.open(QIODevice::ReadOnly));
        QCOMPARE(FileTree::Snapshot(release_).value("divuvad02.mp3"), music.readAll());

        // The program's own extraction, with the library it ships.
        QVERIFY(InstallRun(release_, release_ + "/ap_o2.rar", work_.filePath("restored"), Password).Succeeded());
        QCOMPARE(FileTree::Snapshot(work_.filePath("restored")), FileTree::Snapshot(art_));

        // What is compressed already is stored; the rest is compressed.
        const QMap<QString, QByteArray> methods = Methods(release_ + "/ap_o2.rar", Password);
        for (const char* stored : {"hires/photo.jpg", "hires/SCAN 02.PNG"})
            QVERIFY2(methods.value(stored).contains("-m0 "), qPrintable(stored + (" " + methods.value(stored))));
        for (const char* packed : {"hires/skyline at night.bin", "info/ÅRSBOK ñ 02.nfo"})
            QVERIFY2(methods.value(packed).contains("-m3 "), qPrintable(packed + (" " + methods.value(packed))));

        // The archive of the release unpacks to the same folder.
        QTemporaryDir unpacked;
        QProcess tar;
        tar.start("tar", {"-xJf", releases + "/divuvad02.tar.xz", "-C", unpacked.path()});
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
        tar.start("tar", {"-xJf", release_ + ".tar.xz", "-C", home});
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
        QTRY_COMPARE_WITH_TIMEOUT(x.Geometry(window), WindowLayout::Window, 30000);
        QTest::qWait(500);
        x.Click(OnScreen(WindowLayout::InstallButton.center()));
        const QString box = x.WindowNamed("^ZA-Dov$", true);
        QVERIFY2(!box.isEmpty(), "no success box");
        QCOMPARE(FileTree::Snapshot(home + "/divuvad02/divuvad02"), FileTree::Snapshot(art_));
        QVERIFY(x.CloseBox(box));
        x.Click(OnScreen(WindowLayout::ExitButton.center()));
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
    }

    // The demo release, made in the kept build folder after runs with other
    // settings: it takes the build's own password and names again, and its
    // art has the modes a downloader expects, not the packer's umask.
    void demoReleaseTakesTheBuildsOwnSettings()
    {
        QTemporaryDir out;
        const PackerRun run = Pack({"--demo", out.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.trimmed().endsWith("it unpacks ap_o2.rar into divuvad02"), qPrintable(run.output));
        const QString archive = out.filePath("divuvad02/ap_o2.rar");
        // The extraction works with the fixture's password, so the password of the earlier run is
        // no longer in use.
        QVERIFY(InstallRun(out.filePath("divuvad02"), archive, out.filePath("restored"), RarFixture::ArchivePassword())
                    .Succeeded());
        QProcess list;
        list.start("unrar", {"lt", "-p" + RarFixture::ArchivePassword(), archive});
        QVERIFY(list.waitForFinished(60000) && list.exitCode() == 0);
        int entries = 0;
        for (const QByteArray& line : list.readAllStandardOutput().split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.startsWith("Attributes:"))
                continue;
            ++entries;
            // "Attributes:" is 11 characters long; what follows is the mode. The two allowed forms
            // are 0644 for files and 0755 for folders.
            const QByteArray mode = trimmed.mid(11).trimmed();
            QVERIFY2(mode == "-rw-r--r--" || mode == "drwxr-xr-x", mode.constData());
        }
        // Without a count, a listing in which no line matched would pass the loop unchecked.
        QVERIFY(entries > 3);
    }

    // A command line that the packer cannot take: the first line says what
    // is wrong, the second where the usage is, and no more follows.
    void wrongCommandLineSaysWhat_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        const QString three = "expected three arguments, ART_DIR MUSIC.mp3 OUT_DIR, not ";
        QTest::newRow("no arguments") << QStringList{} << three + "0";
        QTest::newRow("two arguments") << QStringList{"art", "music.mp3"} << three + "2";
        QTest::newRow("four arguments") << QStringList{"art", "music.mp3", "out", "more"} << three + "4";
        QTest::newRow("the demo with two") << QStringList{"--demo", "out", "more"}
                                           << "--demo takes one argument, the output folder, not 2";
        QTest::newRow("an option without its value") << QStringList{"art", "music.mp3", "out", "--name"}
                                                     << "--name needs a value";
        QTest::newRow("an unknown option") << QStringList{"--nmae", "x", "art", "music.mp3", "out"}
                                           << "unknown option --nmae";
    }
    void wrongCommandLineSaysWhat()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const PackerRun run = PackerRun::Pack(arguments, QProcessEnvironment::systemEnvironment(), CheckMs);
        const QString output = run.output;
        QVERIFY2(run.exitCode == 2, qPrintable(output));
        const QStringList lines = output.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "pack-release: " + says);
        QVERIFY2(lines[1].contains("tools/pack-release --help"), qPrintable(output));
    }

    // What a run takes when it is not told: the release's name from the art
    // folder, the target folder and the music named after it, and a new
    // random password kept beside the release, never in it.
    void defaultsAreSafe_data()
    {
        QTest::addColumn<QString>("artName");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("release");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("says");
        QTest::newRow("names from the art folder, a random password")
            << QStringLiteral("Frost \u00FC 02") << QStringList{} << QStringLiteral("Frost \u00FC 02")
            << QStringLiteral("Frost \u00FC 02") << "";
        QTest::newRow("a name given: the target folder and the music follow it")
            << "art" << QStringList{"--name", "zadov03"} << "zadov03" << "zadov03" << "";
        QTest::newRow("a name and a target folder given")
            << "art" << QStringList{"--name", "zadov03", "--folder-name", "ZA-DOV"} << "zadov03" << "ZA-DOV" << "";
        QTest::newRow("an art folder whose name ends in a dot")
            << "art." << QStringList{} << "" << ""
            << "the art folder's name cannot name the release ('art.' is not one, as it ends in a dot or a space, "
               "which Windows drops): give one with --name NAME";
        QTest::newRow("an art folder named as a Windows device")
            << "Aux" << QStringList{} << "" << ""
            << "the art folder's name cannot name the release ('Aux' is not one, as AUX is a device name on "
               "Windows): give one with --name NAME";
    }
    void defaultsAreSafe()
    {
        QFETCH(QString, artName);
        QFETCH(QStringList, options);
        QFETCH(QString, release);
        QFETCH(QString, folder);
        QFETCH(QString, says);
        QTemporaryDir arts;
        const QString art = arts.filePath(artName);
        FileTree::Make(art, ArtFolder());
        QTemporaryDir out;
        const PackerRun run = Pack(options << art << work_.filePath("music.mp3") << out.path(),
                                   QProcessEnvironment::systemEnvironment(), release.isEmpty() ? CheckMs : BuildMs);
        const QStringList made = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (release.isEmpty()) {
            QVERIFY2(run.exitCode != 0, qPrintable(run.output));
            QVERIFY2(run.output.contains("pack-release: " + says), qPrintable(run.output));
            QVERIFY2(made.isEmpty(), qPrintable(made.join(' ')));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        const QString keptAt = out.filePath(release + ".password");
        QCOMPARE(made, (QStringList{release, release + ".password", release + ".tar.xz"}));
        QVERIFY2(run.output.contains("pack-release: no --password-file was given, so the archive has a new random "
                                     "password, kept in " + keptAt + " (mode 0600"),
                 qPrintable(run.output));
        QVERIFY2(run.output.trimmed().endsWith("it unpacks ap_o2.rar into " + folder), qPrintable(run.output));
        struct stat kept {};
        QCOMPARE(stat(QFile::encodeName(keptAt).constData(), &kept), 0);
        QCOMPARE(kept.st_mode & 07777, mode_t(0600));
        QFile file(keptAt);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray keptBytes = file.readAll();
        const QString password = QString::fromUtf8(keptBytes).trimmed();
        // 192 random bits, and not the password in the build's source.
        QVERIFY2(QRegularExpression("^[0-9a-f]{48}$").match(password).hasMatch(), qPrintable(password));
        QVERIFY(password != RarFixture::ArchivePassword());

        const QString folderPath = out.filePath(release);
        QVERIFY(QFileInfo(folderPath + "/" + release + ".mp3").isFile());
        // The password file is in neither the release folder nor its archive.
        const Files released = FileTree::Snapshot(folderPath);
        for (auto it = released.begin(); it != released.end(); ++it)
            QVERIFY2(!it.key().contains("password") && it.value() != keptBytes, qPrintable(it.key()));
        QProcess tar;
        tar.start("tar", {"-tJf", out.filePath(release + ".tar.xz")});
        QVERIFY(tar.waitForFinished(60000) && tar.exitCode() == 0);
        const QString listed = QString::fromUtf8(tar.readAllStandardOutput());
        QVERIFY2(listed.contains(release + "/divuvad\n") && !listed.contains("password"), qPrintable(listed));

        // The archive opens with that password, and not with the build's own.
        QTemporaryDir restored;
        QVERIFY(!InstallRun(folderPath, folderPath + "/ap_o2.rar", restored.filePath("own"),
                            RarFixture::ArchivePassword())
                     .Succeeded());
        QVERIFY(InstallRun(folderPath, folderPath + "/ap_o2.rar", restored.filePath(folder), password).Succeeded());
        QCOMPARE(FileTree::Snapshot(restored.filePath(folder)), FileTree::Snapshot(art));
    }

    // A release is replaced only when asked, then whole: its old password
    // file goes with it when the new one has a password of the group's.
    void replaceSwapsTheWholeRelease()
    {
        QTemporaryDir arts;
        const QString art = arts.filePath("Frost");
        FileTree::Make(art, ArtFolder());
        QTemporaryDir out;
        const QString music = work_.filePath("music.mp3");
        const PackerRun first = Pack({art, music, out.path()});
        QVERIFY2(first.exitCode == 0, qPrintable(first.output));
        const Files before = FileTree::Snapshot(out.path());

        const PackerRun again = Pack({art, music, out.path()}, QProcessEnvironment::systemEnvironment(), CheckMs);
        QVERIFY2(again.exitCode != 0, qPrintable(again.output));
        QVERIFY2(again.output.contains("pack-release: " + out.filePath("Frost") +
                                       " exists already (--replace replaces the release)"),
                 qPrintable(again.output));
        QCOMPARE(FileTree::Snapshot(out.path()), before);

        const PackerRun replaced = Pack({"--replace", "--password-file", work_.filePath("password"), art, music, out.path()});
        QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.output));
        QCOMPARE(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Frost", "Frost.tar.xz"}));
        QVERIFY(FileTree::Snapshot(out.filePath("Frost")).value("ap_o2.rar") != before.value("Frost/ap_o2.rar"));
        QTemporaryDir restored;
        QVERIFY(InstallRun(out.filePath("Frost"), out.filePath("Frost/ap_o2.rar"), restored.filePath("Frost"), Password)
                    .Succeeded());
        QCOMPARE(FileTree::Snapshot(restored.filePath("Frost")), FileTree::Snapshot(art));
    }

    // Packed twice, the second time with one line of the announcement
    // changed: the build's own log (Ninja's) shows that only what comes
    // from that text was built again, and the art was not packed again.
    void repackBuildsOnlyWhatChanged()
    {
        QTemporaryDir intro;
        QFile text(DIVUVAD_SOURCE_DIR "/assets/text.txt");
        QVERIFY(text.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = text.readAll().split('\n');
        FileTree::Make(intro.path(), {{"text.txt", lines.join('\n')}});
        const QStringList arguments{"--name", "divuvad02", "--password-file", work_.filePath("password"),
                                    "--intro", intro.path(), art_, work_.filePath("music.mp3")};
        QTemporaryDir first;
        const PackerRun warm = Pack(QStringList(arguments) << first.path());
        QVERIFY2(warm.exitCode == 0, qPrintable(warm.output));
        const QMap<QString, QString> before = NinjaLog();
        QVERIFY(!before.isEmpty());

        lines[2] = "ONE LINE CHANGED";
        FileTree::Make(intro.path(), {{"text.txt", lines.join('\n')}});
        QTemporaryDir second;
        const PackerRun run = Pack(QStringList(arguments) << second.path());
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("pack-release: the art folder is unchanged since the last pack; its archive is "
                                     "used again"),
                 qPrintable(run.output));
        QFile program(second.filePath("divuvad02/divuvad"));
        QVERIFY(program.open(QIODevice::ReadOnly));
        QVERIFY(program.readAll().contains(lines[2]));

        const QMap<QString, QString> after = NinjaLog();
        QStringList rebuilt;
        for (auto it = after.begin(); it != after.end(); ++it) {
            if (before.value(it.key()) != it.value())
                rebuilt << it.key();
        }
        // One object compiled again, the announcement's, and the program
        // linked again; nothing of the rest of the program, the archive
        // check or the UnRAR library.
        const QStringList compiled = rebuilt.filter(QRegularExpression("\\.o$"));
        QCOMPARE(compiled, QStringList{"assets/CMakeFiles/divuvad_intro_builtin.dir/divuvad_intro_builtin/IntroSettings.cpp.o"});
        QVERIFY2(rebuilt.contains("release/divuvad"), qPrintable(rebuilt.join(' ')));
    }

    void cleanupTestCase()
    {
        // The latest mount comes off first, as it may lie on an earlier one. This has to happen
        // before work_ is destroyed, because removing a folder would otherwise reach into what is
        // mounted there. MNT_DETACH also works while something still uses the mount.
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            umount2(QFile::encodeName(*it).constData(), MNT_DETACH);
    }

private:
    // An art folder that rar reads for long while the disk stays free: 20 GB
    // of holes beside a small file. Empty when it cannot be made.
    QString SlowArtFolder()
    {
        const QString slow = work_.filePath("slow");
        FileTree::Make(slow, {{"keep.txt", "keep\n"}});
        QFile huge(slow + "/huge.bin");
        if (!huge.open(QIODevice::WriteOnly) || !huge.resize(20LL << 30))
            return {};
        return slow;
    }
    // The packer on the slow art folder, with the suite's password, which
    // packs for long enough to be watched.
    void StartSlowPack(QProcess& packer, const QString& slow, const QString& out)
    {
        Start(packer, {"--password-file", work_.filePath("password"), slow, work_.filePath("music.mp3"), out},
              QProcessEnvironment::systemEnvironment());
    }

    // The packer with the suite's kept build folder.
    static void Start(QProcess& packer, const QStringList& arguments, const QProcessEnvironment& env)
    {
        PackerRun::Start(packer, QStringList{"--build-dir", DIVUVAD_PACKER_BUILD_DIR} + arguments, env);
    }

    // Ninja's log of the packer's build: each output with the times and the
    // hash of the command of its last build.
    static QMap<QString, QString> NinjaLog()
    {
        QFile log(DIVUVAD_PACKER_BUILD_DIR "/.ninja_log");
        QMap<QString, QString> last;
        if (!log.open(QIODevice::ReadOnly))
            return last;
        for (const QByteArray& line : log.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            if (fields.size() == 5)
                last.insert(QString::fromUtf8(fields[3]), QString::fromUtf8(fields[0] + ' ' + fields[1] + ' ' + fields[2] + ' ' + fields[4]));
        }
        return last;
    }

    static PackerRun Pack(const QStringList& arguments,
                          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int ms = BuildMs,
                          const std::function<void(qint64)>& started = {})
    {
        return PackerRun::Pack(QStringList{"--build-dir", DIVUVAD_PACKER_BUILD_DIR} + arguments, env, ms, started);
    }

    // A folder of links to every program on the PATH but one.
    QString PathWithout(const QString& program)
    {
        const QString bin = work_.filePath("bin-without-" + program);
        QDir().mkpath(bin);
        for (const QString& folder : qEnvironmentVariable("PATH").split(':')) {
            for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Executable)) {
                // QFile::link does not replace an existing entry, so of two programs with the same
                // name the one earlier on the PATH stays, as in a normal search.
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
        // Returns the path of the root, or an empty string if it could not be made. The unmounting
        // comes first because removing a half-made root would otherwise delete through the bind
        // into the host's own X socket folder.
        const QString root = DIVUVAD_BARE_ROOT;
        // What an earlier run may have left mounted must not be removed with it.
        for (const char* mounted : {"/tmp/.X11-unix", "/proc"})
            umount2(QFile::encodeName(root + mounted).constData(), MNT_DETACH);
        // The marker is written as the last step, so a root without it was broken off and is made
        // anew.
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
        // Gives the matching paths one to a line, or an empty string if there are none. No shell
        // is involved, so find itself reads the wildcards in `name`.
        QProcess find;
        find.start("find", {root + "/usr", root + "/lib", "-name", name});
        find.waitForFinished(60000);
        return QString::fromLocal8Bit(find.readAllStandardOutput()).trimmed();
    }

    bool Mount(const QString& from, const QString& to, const char* type, unsigned long flags,
               const char* options = nullptr)
    {
        QDir().mkpath(to);
        // A bind mount has no file system type, so callers pass "" and the kernel gets a null
        // pointer.
        if (mount(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), *type ? type : nullptr,
                  flags, options) != 0)
            return false;
        // Noted after success and in the order of mounting, which cleanupTestCase relies on when
        // it goes backwards.
        mounts_ << to;
        return true;
    }

    QTemporaryDir work_;
    QTemporaryDir releases_;
    QString art_;
    QString release_;
    QStringList mounts_;
};

// The test itself opens no window: the program runs as a separate process on the screen of
// XSession, so no display is needed here.
QTEST_GUILESS_MAIN(PackerTest)
#include "tst_packer.moc"
