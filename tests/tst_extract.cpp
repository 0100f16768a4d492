/*
 * Packs archives with rar, spoils them or prepares the place they go to, runs the extraction on
 * them and compares the report, the message and the files on the disk with what is expected. init
 * lays out a sandbox with a source tree and a program folder in which archive and target lie side
 * by side. Tests share these paths, so one that moves program_ has to set archive_ and target_
 * anew. Trees are compared as snapshots, maps from relative path to content in which a folder's
 * key ends in a slash. Tests that need a mount or a file flag skip themselves where the system
 * refuses it.
 */
#include "ArchiveDigest.h"
#include "EntryNames.h"
#include "ExtractControl.h"
#include "ExtractMessage.h"
#include "ExtractSettings.h"
#include "FileTree.h"
#include "InstallCommand.h"
#include "InstallRun.h"
#include "LinkLeftover.h"
#include "LinkTarget.h"
#include "RarFixture.h"
#include "SparseArchive.h"
#include "ArchiveExtractor.h"
#include "UnrarApi.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <csignal>
#include <functional>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// QTest keeps the values of a table in QVariant, so the types used as columns here are declared as
// metatypes. The macro has to stand at global scope, which is why these enums are outside the
// unnamed namespace.
Q_DECLARE_METATYPE(ExtractReport::Outcome)

// The archives of the outcome table.
enum class Fixture { EncryptedHeaders, EncryptedData, Plain, TextFile, EmptyFile, BitFlipped, CutInHalf, VolumeMissing,
                     FirstHeaderDamaged };
Q_DECLARE_METATYPE(Fixture)

// The archives of the table that runs with one handle and with several.
enum class Shared { AllFine, WrongDataPassword, WrongHeaderPassword, DamagedEntry, DamagedHeader, NameTooLong, DiskFull,
                    StoppedAtOnce, SetIdBits, LinkInTheWay, LinkInside, Solid, SmallFiles, VolumeMissing };
Q_DECLARE_METATYPE(Shared)

// What stands in the way of an install whose archive is fine.
enum class InTheWay { ReleasePath2100, ReleasePath4000, FileForTheTarget, ImmutableFile, NoFreeInodes };
Q_DECLARE_METATYPE(InTheWay)

// How a test spoils an archive after it was packed.
enum class Damage { None, CutTo, CutToHalf, ChangeByte, ChangeMiddleByte, Grow, Replace };
Q_DECLARE_METATYPE(Damage)

using Outcome = ExtractReport::Outcome;
using Files = QMap<QString, QByteArray>;

// What stands at a link entry's place, before the entry and after it.
enum class AtThePlace { Nothing, EmptyFolder, FolderWithAFile, FolderWithAFolder, EmptyFile, LinkToAFolder };
Q_DECLARE_METATYPE(AtThePlace)

namespace {

// The seed fixes the bytes, so a second call with the same arguments gives the same content: a
// test can find a packed file's bytes in a stored archive that way. Random bytes also hardly
// compress, which keeps an archive about as large as its source and lets tests reckon with its
// size.
QByteArray Noise(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator random(seed);
    for (char& b : bytes)
        b = char(random.bounded(256));
    return bytes;
}

QByteArray Text(int lines)
{
    QByteArray text;
    for (int i = 1; i <= lines; ++i)
        text += "line " + QByteArray::number(i) + " of the info text\n";
    return text;
}

// An art pack as a release has it: folders, an empty folder, an empty file,
// names with spaces and characters beyond ASCII.
Files ArtPack()
{
    // A key that ends in a slash makes a folder. The sizes matter to the tests: one entry of
    // 180000 bytes outweighs the others, which come to less than 20000 together. So the middle of
    // the archive lies in that entry's data, two volumes of 60k cannot hold the pack, and a disk
    // of 96k is full at that entry and no other.
    return {
        {"hires/chrome city.bin", Noise(180000, 1)},
        {"hires/lores/pixel.bin", Noise(7000, 2)},
        {"info/divuvad02.nfo", Text(400)},
        {"info/empty.txt", {}},
        {"empty folder/", {}},
        {"bilder/Ünïcødé ñame.txt", "umlauts\n"},
        {"スプレー/缶.txt", "can\n"},
    };
}

const QString Password = RarFixture::ArchivePassword();
const QString Library = QString::fromUtf8(ExtractSettings::UnrarLibraryFileName);

// Where an attacker's archive is made: the folder packed from, the archive,
// the sandbox around the target, a folder in it outside the target, a tag
// that makes an absolute path of this run's own, and the target.
struct AttackPlace {
    // nothingEscapes fills these fields by position. All are of one type, so a changed order would
    // still compile and send the archive to the wrong place.
    QString source;
    QString archive;
    QString sandbox;
    QString outside;
    QString tag;
    QString target;
};
// Makes an archive that tries to write outside the target; false when it
// could not be made.
using CraftAttack = std::function<bool(const AttackPlace&)>;

bool ParentFoldersInTheName(const AttackPlace& at)
{
    // The switch -ap puts its path before the stored name, which becomes ../../evil.txt. Seen from
    // the target, two steps up is the sandbox itself, so a file written there would show in the
    // snapshot that nothingEscapes compares.
    FileTree::Make(at.source, {{"evil.txt", "out\n"}});
    return RarFixture::Rar(at.source, {"a", "-idq", "-ap../../", at.archive, "evil.txt"}) == 0;
}

bool AbsoluteName(const AttackPlace& at)
{
    // Packed under a harmless relative name first and patched afterwards: "Xtmp/" and "/tmp/" are
    // both five bytes long, so nothing else in the header has to move. The tag keeps the path
    // apart from that of another run, as this one would lie outside the sandbox.
    const QString name = "Xtmp/divuvad-escape-" + at.tag;
    FileTree::Make(at.source, {{name, "out\n"}});
    return RarFixture::Rar(at.source, {"a", "-idq", at.archive, name}) == 0
        && RarFixture::PatchRar5Header(at.archive, "Xtmp", "Xtmp/", "/tmp/");
}

// A link "d" that leads out of the target, then files packed under d/.
CraftAttack SymlinkOut(bool absolute)
{
    // Two folders are packed one after the other, because "d" cannot be a link and a folder in the
    // same place. The first call stores the link itself, thanks to -ol, and the second adds files
    // whose names lead through it. The link's entry has to come first, or the files would be
    // written before there was a link to follow.
    return [absolute](const AttackPlace& at) {
        const QString first = at.sandbox + "/first";
        QDir().mkpath(first);
        if (!QFile::link(absolute ? at.outside : QStringLiteral("../../../outside"), first + "/d"))
            return false;
        FileTree::Make(at.source, {{"d/secret.txt", "overwritten\n"}, {"d/new.txt", "planted\n"}});
        return RarFixture::Rar(first, {"a", "-idq", "-ol", at.archive, "d"}) == 0
            && RarFixture::Rar(at.source, {"a", "-idq", at.archive, "d/secret.txt", "d/new.txt"}) == 0;
    };
}

// A hard link entry whose target is renamed, after packing, to a file
// outside the target.
bool HardLinkOut(const AttackPlace& at)
{
    // The folders aa/aa are there for their length: "aa/aa/outside/secret.txt" and
    // "../../outside/secret.txt" both have 24 bytes, so one can be patched over the other. With
    // -oh rar stores the second name as a link to the first, so secret.txt is named before
    // link.txt.
    FileTree::Make(at.source, {{"aa/aa/outside/secret.txt", "inside\n"}});
    if (::link(QFile::encodeName(at.source + "/aa/aa/outside/secret.txt").constData(),
               QFile::encodeName(at.source + "/aa/aa/outside/link.txt").constData()) != 0)
        return false;
    return RarFixture::Rar(at.source, {"a", "-idq", "-oh", at.archive, "aa/aa/outside/secret.txt",
                                       "aa/aa/outside/link.txt"}) == 0
        && RarFixture::PatchRar5Header(at.archive, "link.txt", "aa/aa/outside/secret.txt", "../../outside/secret.txt");
}

// A link planted in the target before the run, where the archive has a
// file: a symbolic link (relative or absolute) or a hard link to the
// user's file outside.
enum class Planted { RelativeSymlink, AbsoluteSymlink, HardLink };
CraftAttack LinkPlantedInTheTarget(Planted kind)
{
    // Runs before nothingEscapes takes its first snapshot, so the planted link and the folder for
    // it belong to the state before the run. The target exists in these rows already, unlike in
    // those that only craft an archive.
    return [kind](const AttackPlace& at) {
        FileTree::Make(at.source, {{"info/x.nfo", "the entry\n"}});
        if (!QDir().mkpath(at.target + "/info"))
            return false;
        const QByteArray place = QFile::encodeName(at.target + "/info/x.nfo");
        const QByteArray secret = QFile::encodeName(at.outside + "/secret.txt");
        // The relative link is read from the folder that holds it: from divuvad02/info, three
        // steps up lead through the target and the program folder to the sandbox, where "outside"
        // lies.
        const bool planted = kind == Planted::HardLink ? ::link(secret.constData(), place.constData()) == 0
            : kind == Planted::AbsoluteSymlink         ? ::symlink(secret.constData(), place.constData()) == 0
                                                       : ::symlink("../../../outside/secret.txt", place.constData()) == 0;
        // size() follows a link, so a value above 0 proves that the planted link really reaches
        // the user's file. A link that led nowhere would make the row pass without testing
        // anything.
        return planted && QFile(at.target + "/info/x.nfo").size() > 0
            && RarFixture::Rar(at.source, {"a", "-idq", at.archive, "info/x.nfo"}) == 0;
    };
}

// A folder whose set-group-ID bit the archive carries, with a file in it.
bool SetGroupIdFolder(const AttackPlace& at)
{
    // The bit is set after the folder was filled and before it is packed, so that the archive
    // carries the mode 02775. nothingEscapes then looks at the mode of each path in the target,
    // folders included.
    FileTree::Make(at.source, {{"shared/a.txt", "a\n"}});
    return ::chmod(QFile::encodeName(at.source + "/shared").constData(), 02775) == 0
        && RarFixture::Rar(at.source, {"a", "-idq", at.archive, "shared"}) == 0;
}

} // namespace

Q_DECLARE_METATYPE(CraftAttack)

// The extraction component on the real UnRAR library, with archives that
// rar makes: what it extracts, where, and how each failure is reported.
class ExtractTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // QTest calls init and cleanup around every row of a table, so no row sees the files of
        // another.
        sandbox_ = std::make_unique<QTemporaryDir>();
        QVERIFY(sandbox_->isValid());
        // Spaces and letters beyond ASCII in the path put the encoding of file names to the test
        // in every run that uses this folder.
        program_ = sandbox_->filePath("Prögram Földer 02");
        source_ = sandbox_->filePath("source");
        archive_ = program_ + "/" + ExtractSettings::ArchiveFileName;
        // The target is named here but not made. Tests that need it beforehand, for a mount or for
        // files of the user, make it themselves.
        target_ = program_ + "/" + ExtractSettings::TargetFolderName;
        QVERIFY(QDir().mkpath(program_));
        FileTree::Make(source_, ArtPack());
    }
    void cleanup()
    {
        // Mounts go first, since a folder that something is mounted on cannot be removed.
        // MNT_DETACH takes a mount out of the tree even while a file on it is still open.
        for (const QString& mount : mounts_)
            umount2(QFile::encodeName(mount).constData(), MNT_DETACH);
        // The list belongs to the whole test object; left filled, it would make the next cleanup
        // unmount these paths again.
        mounts_.clear();
        // An entry may have been written under a name that is not UTF-8.
        QVERIFY(FileTree::Remove(sandbox_->path()));
        sandbox_.reset();
    }

    void outcomes_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("encrypted headers, right password")
            << Fixture::EncryptedHeaders << Password << Outcome::Extracted << ERAR_SUCCESS << "Extracted ap_o2.rar to divuvad02";
        QTest::newRow("encrypted data, right password")
            << Fixture::EncryptedData << Password << Outcome::Extracted << ERAR_SUCCESS << "Extracted ap_o2.rar to divuvad02";
        QTest::newRow("no encryption, password unused")
            << Fixture::Plain << Password << Outcome::Extracted << ERAR_SUCCESS << "Extracted ap_o2.rar to divuvad02";
        // The same wrong password ends a run at different points. With encrypted headers not even
        // the first name can be read, hence HeaderFailed. With encrypted data the headers are
        // plain and the first entry's content is what fails, hence EntryFailed.
        QTest::newRow("encrypted headers, wrong password")
            << Fixture::EncryptedHeaders << "wrong" << Outcome::HeaderFailed << ERAR_BAD_PASSWORD << "Error: the password for ap_o2.rar is wrong.";
        QTest::newRow("encrypted data, wrong password")
            << Fixture::EncryptedData << "wrong" << Outcome::EntryFailed << ERAR_BAD_PASSWORD << "Error: the password for ap_o2.rar is wrong.";
        // An empty password stands for a build that has none, and is told apart from a wrong one
        // by its own code and its own message.
        QTest::newRow("encrypted headers, build without password")
            << Fixture::EncryptedHeaders << "" << Outcome::HeaderFailed << ERAR_MISSING_PASSWORD << "is protected by a password";
        QTest::newRow("encrypted data, build without password")
            << Fixture::EncryptedData << "" << Outcome::EntryFailed << ERAR_MISSING_PASSWORD << "is protected by a password";
        QTest::newRow("not a RAR file")
            << Fixture::TextFile << Password << Outcome::OpenFailed << ERAR_BAD_ARCHIVE << "ap_o2.rar is not a RAR archive";
        QTest::newRow("empty file") << Fixture::EmptyFile << Password << Outcome::OpenFailed << ERAR_BAD_ARCHIVE << "is not a RAR archive";
        // The middle of this archive lies in the data of its one large entry, so the flipped bit
        // shows when that entry is extracted and not when a header is read.
        QTest::newRow("bit flipped in file data")
            << Fixture::BitFlipped << Password << Outcome::EntryFailed << ERAR_BAD_DATA << "ap_o2.rar is damaged or incomplete.";
        QTest::newRow("cut off in the middle")
            << Fixture::CutInHalf << Password << Outcome::EntryFailed << ERAR_BAD_DATA << "ap_o2.rar is damaged or incomplete.";
        // RAR5 tells a wrong password apart, also before any entry is read.
        QTest::newRow("RAR5, a header damaged before the first entry")
            << Fixture::FirstHeaderDamaged << Password << Outcome::HeaderFailed << ERAR_BAD_DATA
            << "Error: ap_o2.rar is damaged or incomplete.\n";
        // The report names the volume that was asked for, while the run itself is started with the
        // first one.
        QTest::newRow("volume missing")
            << Fixture::VolumeMissing << Password << Outcome::VolumeMissing << ERAR_EOPEN << "volume ap_o2.part2.rar, which is missing";
    }
    void outcomes()
    {
        QFETCH(Fixture, fixture);
        QFETCH(QString, password);
        QFETCH(Outcome, outcome);
        QFETCH(int, code);
        QFETCH(QString, says);
        QString archive = archive_;
        // Only packs or writes the file. The damage comes after the switch, because flipping a bit
        // and cutting in half need the size of the finished archive.
        switch (fixture) {
        case Fixture::EncryptedHeaders:
        case Fixture::BitFlipped:
        case Fixture::CutInHalf:
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            break;
        case Fixture::EncryptedData:
            QVERIFY(RarFixture::Pack(source_, archive_, {"-p" + Password}));
            break;
        case Fixture::Plain:
            QVERIFY(RarFixture::Pack(source_, archive_, {}));
            break;
        case Fixture::FirstHeaderDamaged:
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            break;
        case Fixture::TextFile:
            FileTree::Make(program_, {{ExtractSettings::ArchiveFileName, "not an archive\n"}});
            break;
        case Fixture::EmptyFile:
            FileTree::Make(program_, {{ExtractSettings::ArchiveFileName, {}}});
            break;
        case Fixture::VolumeMissing:
            QVERIFY(RarFixture::Pack(source_, archive_, {"-p" + Password, "-v60k"}));
            archive = program_ + "/ap_o2.part1.rar";
            // A third volume proves that the second one, removed next, lies in the middle. If the
            // pack ended with the second, this would be another case, an archive without its last
            // part.
            QVERIFY(QFile::exists(program_ + "/ap_o2.part3.rar"));
            QVERIFY(QFile::remove(program_ + "/ap_o2.part2.rar"));
            break;
        }
        if (fixture == Fixture::BitFlipped)
            QVERIFY(RarFixture::FlipBit(archive_, QFileInfo(archive_).size() / 2));
        // Past the signature and the plain header that holds the salt: a
        // header that decrypts to garbage with the right password.
        if (fixture == Fixture::FirstHeaderDamaged)
            QVERIFY(RarFixture::FlipBit(archive_, 90));
        if (fixture == Fixture::CutInHalf)
            QVERIFY(RarFixture::Truncate(archive_, QFileInfo(archive_).size() / 2));

        const ExtractReport report = Run(archive, password);
        QCOMPARE(report.outcome, outcome);
        QCOMPARE(report.code, code);
        // The names are passed in as the box is to show them, and the last argument is the caption
        // of a success; a failure has the caption "Error" whatever is passed.
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QVERIFY2(message.text.contains(says), qPrintable(message.text));
        QCOMPARE(message.error, outcome != Outcome::Extracted);
        QCOMPARE(message.caption, outcome == Outcome::Extracted ? QStringLiteral("ZA-Dov") : QStringLiteral("Error"));
        if (outcome == Outcome::Extracted) {
            QCOMPARE(message.text, QStringLiteral("Extracted ap_o2.rar to divuvad02"));
            // Compares whole trees, so the empty folder, the empty file and the names beyond ASCII
            // of the pack have to arrive too.
            QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
        } else {
            QVERIFY(message.text.startsWith("Error: "));
            // The text says how much was done either way: nothing, or a count of entries that ends
            // in "before the failure."
            QVERIFY(message.text.contains(report.entriesExtracted == 0 ? QStringLiteral("Nothing was extracted.")
                                                                       : QStringLiteral("before the failure.")));
            // What was written before the failure is whole; only the entry
            // at which it failed may be cut short.
            const Files written = FileTree::Snapshot(target_);
            const Files original = FileTree::Snapshot(source_);
            for (auto it = written.begin(); it != written.end(); ++it) {
                // Folders have no content to compare, and the entry at which the run failed may be
                // partial. For a name that the source does not have, value() gives empty bytes, so
                // a stray file with content fails here as well.
                if (!it.key().endsWith('/') && it.key() != report.entryName)
                    QVERIFY2(original.value(it.key()) == it.value(), qPrintable(it.key()));
            }
        }
    }

    // Every way a run ends, with one handle and with four: the same outcome,
    // code, count, entry and message. Four handles share the entries of an
    // archive that is neither solid nor in volumes and holds no link.
    void sameEndWithOneHandleAndSeveral_data()
    {
        QTest::addColumn<Shared>("fixture");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("code");
        // What the run that may use four handles has to report as used. A 1 marks an archive, or a
        // way of ending, for which the work is done by a single handle even so.
        QTest::addColumn<int>("handles");
        QTest::newRow("all extracted") << Shared::AllFine << Outcome::Extracted << ERAR_SUCCESS << 4;
        QTest::newRow("encrypted data, wrong password")
            << Shared::WrongDataPassword << Outcome::EntryFailed << ERAR_BAD_PASSWORD << 4;
        QTest::newRow("encrypted headers, wrong password")
            << Shared::WrongHeaderPassword << Outcome::HeaderFailed << ERAR_BAD_PASSWORD << 1;
        QTest::newRow("an entry in the middle damaged")
            << Shared::DamagedEntry << Outcome::EntryFailed << ERAR_BAD_DATA << 4;
        QTest::newRow("a header in the middle damaged")
            << Shared::DamagedHeader << Outcome::HeaderFailed << ERAR_BAD_DATA << 1;
        // The two ends with the code 0, this one and the stop, are told by the outcome alone:
        // there is no error number of the library to pass on.
        QTest::newRow("a name too long in the middle") << Shared::NameTooLong << Outcome::NameTooLong << 0 << 4;
        // How far a full disk lets each handle go depends on the others:
        // a failed write is done again with one handle.
        QTest::newRow("disk full") << Shared::DiskFull << Outcome::EntryFailed << ERAR_EWRITE << 1;
        QTest::newRow("stopped at once") << Shared::StoppedAtOnce << Outcome::Interrupted << 0 << 4;
        QTest::newRow("set-ID bits") << Shared::SetIdBits << Outcome::Extracted << ERAR_SUCCESS << 4;
        QTest::newRow("a link planted in the target") << Shared::LinkInTheWay << Outcome::Extracted << ERAR_SUCCESS << 4;
        QTest::newRow("a link in the archive") << Shared::LinkInside << Outcome::Extracted << ERAR_SUCCESS << 1;
        QTest::newRow("solid") << Shared::Solid << Outcome::Extracted << ERAR_SUCCESS << 1;
        // The one row that runs with the default for the least mean file size; the others pass 0.
        // Its 46 files hold about 437000 bytes, a mean of about 9500, which has to stay below that
        // default for the row to expect one handle. Larger files in the source would change the
        // result.
        QTest::newRow("small files") << Shared::SmallFiles << Outcome::Extracted << ERAR_SUCCESS << 1;
        QTest::newRow("volume missing") << Shared::VolumeMissing << Outcome::VolumeMissing << ERAR_EOPEN << 1;
    }
    void sameEndWithOneHandleAndSeveral()
    {
        QFETCH(Shared, fixture);
        QFETCH(Outcome, outcome);
        QFETCH(int, code);
        QFETCH(int, handles);
        // The library that a release ships; the system's keeps one handle.
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        // Forty files give four handles something to share. File NN has the seed 100 + NN, so the
        // bytes of any one of them can be made again.
        for (int i = 0; i < 40; ++i)
            FileTree::Make(source_, {{QString::asprintf("many/%02d.bin", i), Noise(6000, quint32(100 + i))}});
        // The content of many/20.bin, whose seed is 100 + 20. It is searched for in the stored
        // archive to find that entry's data.
        const QByteArray middle = Noise(6000, 120);
        // Six folder and file names of 200 letters and more: each is within the 255 bytes that a
        // file system commonly allows for one name, so the file can be made and packed. The whole
        // name has 5 + 6 * 200 + 5 + 4 = 1214 characters, which is too long for the library.
        const QString longName = QString("many/") + QString(200, u'n') + "/" + QString(200, u'o') + "/"
            + QString(200, u'p') + "/" + QString(200, u'q') + "/" + QString(200, u'r') + "/" + QString(200, u's') + ".txt";
        QString archive = archive_;
        QString password = Password;
        switch (fixture) {
        case Shared::WrongDataPassword:
            QVERIFY(RarFixture::Pack(source_, archive_, {"-p" + Password}));
            password = "wrong";
            break;
        case Shared::WrongHeaderPassword:
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            password = "wrong";
            break;
        case Shared::DamagedEntry:
        case Shared::DamagedHeader: {
            // Stored, so that the entry's bytes and its name are found, and
            // without the copy of the names at the end, which the library
            // would read in place of a damaged header.
            QVERIFY(RarFixture::Pack(source_, archive_, {"-m0", "-qo-"}));
            QFile file(archive_);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            // 3000 is the middle of the entry's 6000 bytes, so its data is hit and its header left
            // alone. In the other case 6 steps past the start of "many/20.bin" is the digit 0, a
            // byte of the name and so of the header.
            const qsizetype at = fixture == Shared::DamagedEntry ? bytes.indexOf(middle) + 3000 : bytes.indexOf("many/20.bin") + 6;
            // A name that is not found gives -1 + 6 = 5 and ends the test here, before a bit is
            // flipped in some other place.
            QVERIFY(at > 6);
            file.close();
            QVERIFY(RarFixture::FlipBit(archive_, at));
            break;
        }
        case Shared::NameTooLong:
            FileTree::Make(source_, {{longName, "long\n"}});
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            break;
        case Shared::SetIdBits:
            // Both set-ID bits on top of 0755. The extracted file is expected to have 0755, while
            // its content stays as packed.
            QVERIFY(chmod(QFile::encodeName(source_ + "/many/07.bin").constData(), 06755) == 0);
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            break;
        case Shared::LinkInside:
            // Points to a file beside it, so it is a link that may be made. The row is about the
            // handles: one link in the archive is enough to keep the run to a single handle.
            QVERIFY(QFile::link("07.bin", source_ + "/many/link"));
            QVERIFY(RarFixture::PackEncrypted(source_, archive_, {"-ol"}));
            break;
        case Shared::Solid:
            // In a solid archive an entry can be unpacked only after those before it, so there is
            // nothing that several handles could do side by side.
            QVERIFY(RarFixture::PackEncrypted(source_, archive_, {"-s"}));
            break;
        case Shared::VolumeMissing:
            QVERIFY(RarFixture::Pack(source_, archive_, {"-p" + Password, "-v60k"}));
            archive = program_ + "/ap_o2.part1.rar";
            // As in the outcome table, the third volume shows that the missing one is in the
            // middle.
            QVERIFY(QFile::exists(program_ + "/ap_o2.part3.rar"));
            QVERIFY(QFile::remove(program_ + "/ap_o2.part2.rar"));
            break;
        // All fine, disk full, stopped at once, a link in the way and small files share this
        // ordinary archive. They differ in what surrounds the run, which the loop below sets up.
        default:
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            break;
        }

        const QString secret = sandbox_->filePath("outside/secret.txt");
        FileTree::Make(sandbox_->filePath("outside"), {{"secret.txt", "the user's\n"}});
        QList<ExtractReport> reports;
        QList<QString> targets;
        // The order counts: reports[0] is the run with one handle and reports[1] the one with up
        // to four. Both work on the same archive, each in a target of its own.
        for (const int maxHandles : {1, 4}) {
            const QString target = sandbox_->filePath(QString("with %1/divuvad02").arg(maxHandles));
            // Made beforehand because a mount needs an existing folder. Each run gets its own
            // small disk, and both stay mounted until cleanup, as the files on them are still
            // compared below.
            QVERIFY(QDir().mkpath(target));
            if (fixture == Shared::DiskFull && !Mount(target, "size=96k"))
                QSKIP("cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN); disk full is not tested");
            if (fixture == Shared::LinkInTheWay) {
                QVERIFY(QDir().mkpath(target + "/many"));
                // Stands where the archive has a file. The run has to put the file in place of the
                // link: the target must equal the source, and the user's file that the link leads
                // to must be as it was.
                QVERIFY(QFile::link(secret, target + "/many/05.bin"));
            }
            // A control of its own for each run, so that no stop request and no progress of the
            // first is left for the second. The stop is requested before the run begins, which
            // makes both end at the same point however the threads are scheduled.
            ExtractControl control;
            if (fixture == Shared::StoppedAtOnce)
                control.RequestStop();
            // Small files, so that the table runs quickly, shared all the same.
            reports << InstallRun(program_, archive, target, password, Library, maxHandles, &control,
                                  fixture == Shared::SmallFiles ? ArchiveExtractor::DefaultLeastMeanFileBytes : 0);
            targets << target;
        }
        const ExtractReport& one = reports[0];
        const ExtractReport& several = reports[1];
        QCOMPARE(one.outcome, outcome);
        QCOMPARE(one.code, code);
        // Checked for both runs, or a table in which four handles were never used would pass all
        // the comparisons between the two.
        QCOMPARE(one.handlesUsed, 1);
        QCOMPARE(several.handlesUsed, handles);
        QCOMPARE(several.outcome, one.outcome);
        QCOMPARE(several.code, one.code);
        QCOMPARE(several.entriesExtracted, one.entriesExtracted);
        QCOMPARE(several.entryName, one.entryName);
        QCOMPARE(ExtractMessage::AfterRun(several, "ap_o2.rar", "divuvad02", "ZA-Dov").text,
                 ExtractMessage::AfterRun(one, "ap_o2.rar", "divuvad02", "ZA-Dov").text);
        // With a failure at the very first entry both counts would be 0, and their being equal
        // would say nothing about how the entries done by several handles are counted.
        if (fixture == Shared::DamagedEntry || fixture == Shared::NameTooLong || fixture == Shared::DiskFull)
            QVERIFY2(one.entriesExtracted > 0, "the failure is to be past the first entry");
        if (fixture == Shared::DamagedEntry)
            QCOMPARE(one.entryName, QStringLiteral("many/20.bin"));
        // The library hands out the name cut to its buffer, the end mangled.
        if (fixture == Shared::NameTooLong)
            QVERIFY(one.entryName.size() > 1000 && longName.startsWith(one.entryName.left(1000)));

        // Taken after the fixtures were added to the source, so it holds the forty files and
        // whatever the row put there.
        const Files original = FileTree::Snapshot(source_);
        for (const QString& target : targets) {
            const Files written = FileTree::Snapshot(target);
            if (outcome == Outcome::Extracted) {
                QCOMPARE(written, original);
            } else {
                // What was written is whole; only the entry at which it
                // ended may be cut short.
                // The library writes the entry of a damaged header under the
                // name it read.
                for (auto it = written.begin(); it != written.end(); ++it) {
                    // The flipped bit changes a letter of the name, so a file may turn up that the
                    // source does not have. This is allowed in that one row; in the others an
                    // unknown name with content is an error.
                    const bool damagedName = fixture == Shared::DamagedHeader && !original.contains(it.key());
                    if (!it.key().endsWith('/') && it.key() != one.entryName && !damagedName)
                        QVERIFY2(original.value(it.key()) == it.value(), qPrintable(it.key()));
                }
            }
            if (fixture == Shared::SetIdBits)
                QCOMPARE(Mode(target + "/many/07.bin"), 0755);
        }
        // Of use above all to the row with the planted link: a run that wrote through it would
        // have changed this file.
        QCOMPARE(FileTree::Snapshot(sandbox_->filePath("outside")), Files({{"secret.txt", "the user's\n"}}));
    }

    // Many small entries and a large one, with four handles: the tree that
    // `unrar x` makes of the same archive, and a gauge that gets to the end.
    void severalHandlesWriteWhatUnrarWrites()
    {
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        // Seven folders with files from 500 to 500 + 13 * 299 = 4387 bytes. The sizes differ so
        // that a file written under another's name could not go unnoticed.
        for (int i = 0; i < 300; ++i)
            FileTree::Make(source_, {{QString::asprintf("small/%d/%03d.txt", i % 7, i), Noise(500 + 13 * i, quint32(i))}});
        // At 6 MiB this one entry is larger than the 300 small ones together, so the handles'
        // shares of the work are very uneven.
        FileTree::Make(source_, {{"large/picture.bin", Noise(6 << 20, 7)}});
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        const QString theirs = sandbox_->filePath("theirs");
        QVERIFY(QDir().mkpath(theirs));
        QProcess unrar;
        // unrar x writes into the folder it is started in, so this is what decides where the tree
        // for the comparison is made.
        unrar.setWorkingDirectory(theirs);
        unrar.start("unrar", {"x", "-idq", "-p" + Password, archive_});
        QVERIFY(unrar.waitForFinished(120000));
        QCOMPARE(unrar.exitCode(), 0);

        ExtractControl control;
        // The last argument lowers the least mean file size to 0; without it, many small files
        // could be reason enough to stay with one handle.
        const ExtractReport report = InstallRun(program_, archive_, target_, Password, Library, 4, &control, 0);
        QVERIFY(report.Succeeded());
        QCOMPARE(report.handlesUsed, 4);
        // Folders count as entries too, just as they have keys of their own in the snapshot.
        QCOMPARE(report.entriesExtracted, int(FileTree::Snapshot(source_).size()));
        QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(theirs));
        QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
        // Each handle adds what it got through; one handle's share alone
        // would leave the gauge well short.
        QVERIFY2(control.Fraction() > 0.95, qPrintable(QString::number(control.Fraction())));
    }

    // Another build of the library may share its state between handles.
    void theSystemsLibraryKeepsOneHandle()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // No library was copied beside the program, so the name is found on the system. Four
        // handles are allowed here, and one has to be used.
        const ExtractReport report = InstallRun(program_, archive_, target_, Password, Library, 4, nullptr, 0);
        QVERIFY(report.Succeeded());
        QCOMPARE(report.handlesUsed, 1);
        QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
    }

    // Which entries may be written in any order: those that name neither
    // the same file nor a file where a folder goes.
    void namesThatClashKeepTheOrder_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("clash");
        // The first name already implies the folder a, so its own entry afterwards is no clash: it
        // names a folder as a folder.
        QTest::newRow("files and their folder after them") << QStringList{"a/x", "a/y", "a/"} << false;
        QTest::newRow("one file twice") << QStringList{"a/x", "b", "a/x"} << true;
        // Counts as a clash although Linux would keep the two files apart. Comparing without
        // regard to case also covers file systems on which they are one file.
        QTest::newRow("one file twice, cases differ") << QStringList{"Art/X.png", "art/x.PNG"} << true;
        QTest::newRow("Windows' separators") << QStringList{"a\\x", "a/x"} << true;
        QTest::newRow("a file, then a folder of its name") << QStringList{"a", "a/x"} << true;
        QTest::newRow("a folder's entry, then a file of its name") << QStringList{"a/", "a"} << true;
        // No entry names the folder a/b itself; the file a/b/x makes it one, and the later file
        // a/b runs into it.
        QTest::newRow("a file in a folder, then a file of the folder's name") << QStringList{"a/b/x", "a/b"} << true;
        // Guards against a comparison of mere beginnings: "ab" is the start of "abc/d" but not a
        // folder on its path.
        QTest::newRow("names that only begin alike") << QStringList{"ab", "a/b", "abc/d"} << false;
        QTest::newRow("a folder named twice") << QStringList{"a/", "a/"} << false;
    }
    void namesThatClashKeepTheOrder()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, clash);
        EntryNames entries;
        bool added = true;
        for (const QString& name : names) {
            // The slash is the table's way to mark a folder. Add takes the name without it and the
            // kind as an argument of its own.
            const bool folder = name.endsWith(u'/');
            // Add stands before "added" on purpose. The other way round, the first false would
            // short-circuit the calls that follow, and the remaining names would never be added.
            added = entries.Add(folder ? name.chopped(1) : name, folder) && added;
        }
        QCOMPARE(entries.Clash(), clash);
        // Add has to return false for at least one name exactly when there is a clash, so a caller
        // can rely on either way of asking.
        QCOMPARE(added, !clash);
    }

    void secondRunReplacesAndKeeps()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        QVERIFY(Run(archive_, Password).Succeeded());
        // One file that the archive also has and one that it does not: the second run has to bring
        // back the first and leave the second alone.
        FileTree::Make(target_, {{"info/divuvad02.nfo", "changed by the user\n"}, {"mine.txt", "kept\n"}});
        QVERIFY(Run(archive_, Password).Succeeded());
        Files expected = FileTree::Snapshot(source_);
        expected.insert("mine.txt", "kept\n");
        QCOMPARE(FileTree::Snapshot(target_), expected);
    }

    void targetFolderIsMadeByTheExtraction()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // Makes sure that neither init nor the packing made the folder, or the check after the run
        // would prove nothing.
        QVERIFY(!QFileInfo::exists(target_));
        QVERIFY(Run(archive_, Password).Succeeded());
        QVERIFY(QFileInfo(target_).isDir());
    }

    void libraryMissingThenPlacedBeside()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // A name that no system library has, so the first run can find it neither beside the
        // program nor on the system.
        const QString name = "libunrar-divuvad-test.so.5";
        const ExtractReport missing = Run(archive_, Password, name);
        QCOMPARE(missing.outcome, Outcome::LibraryMissing);
        // The library is looked for before anything is written, so not even an empty target folder
        // may be left behind.
        QVERIFY(!QFileInfo::exists(target_));
        const ExtractMessage message = ExtractMessage::AfterRun(missing, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QVERIFY2(message.text.startsWith("Error: the UnRAR library " + name), qPrintable(message.text));
        QVERIFY(message.text.contains("Nothing was extracted."));

        const QString system = RarFixture::SystemUnrarLibrary();
        QVERIFY2(!system.isEmpty(), "the system's UnRAR library was not found");
        // The system's library under the test's own name: it can be found beside the program and
        // nowhere else, so the success below shows that this place is searched.
        QVERIFY(QFile::copy(system, program_ + "/" + name));
        QVERIFY(Run(archive_, Password, name).Succeeded());
        QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
    }

    void libraryWithoutEntryPoints()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // Unlike a missing library this one loads, but the functions are not in it. The two cases
        // have outcomes of their own, and the message names the entry point that was looked for in
        // vain.
        QVERIFY(QFile::copy(DIVUVAD_FAKE_UNRAR, program_ + "/libunrar-fake.so"));
        const ExtractReport report = Run(archive_, Password, "libunrar-fake.so");
        QCOMPARE(report.outcome, Outcome::LibraryUnusable);
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QVERIFY2(message.text.contains("cannot be used: it has no entry point RAROpenArchiveEx"), qPrintable(message.text));
        QVERIFY(!QFileInfo::exists(target_));
    }

    void targetNotWritable()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        if (geteuid() == 0) {
            // Root writes through permissions; a read-only file system stops it.
            QVERIFY(QDir().mkpath(target_));
            if (!Mount(target_, "size=64k", MS_RDONLY))
                QSKIP("cannot mount a read-only tmpfs here, so root's writes cannot be refused");
        } else {
            // The folder can be read and entered but not written to, so the target cannot be made
            // in it.
            QVERIFY(QFile::setPermissions(program_, QFile::ReadOwner | QFile::ExeOwner));
        }
        const ExtractReport report = Run(archive_, Password);
        // Before the first check, because a failed one returns at once and cleanup could then not
        // remove the files in a folder without write permission.
        QFile::setPermissions(program_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(report.outcome, Outcome::EntryFailed);
        QCOMPARE(report.code, ERAR_ECREATE);
        QCOMPARE(report.entriesExtracted, 0);
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        // The two ways of refusing a write have different system errors, and the message has to
        // tell which one it was.
        const QString cause = geteuid() == 0 ? ": the disk is read-only." : ": permission denied.";
        QVERIFY2(message.text.startsWith("Error: \"" + report.entryName + "\" could not be created in divuvad02" + cause),
                 qPrintable(message.text));
        QVERIFY(!report.entryName.isEmpty());
    }

    void targetIsAFile()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // A plain file holds the name of the target, so no folder can be made there and the first
        // entry already fails.
        FileTree::Make(program_, {{ExtractSettings::TargetFolderName, "a file where the folder goes\n"}});
        const ExtractReport report = Run(archive_, Password);
        QCOMPARE(report.outcome, Outcome::EntryFailed);
        QCOMPARE(report.code, ERAR_ECREATE);
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QVERIFY2(message.text.contains("could not be created in divuvad02"), qPrintable(message.text));
    }

    void diskFull()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        QVERIFY(QDir().mkpath(target_));
        // 96k cannot hold the 180000 bytes of the large entry, while all the others fit together.
        // The failing entry is therefore known whatever their order, and the message can be
        // checked for its name.
        if (!Mount(target_, "size=96k"))
            QSKIP("cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN); disk full is not tested");
        const ExtractReport report = Run(archive_, Password);
        QCOMPARE(report.outcome, Outcome::EntryFailed);
        QCOMPARE(report.code, ERAR_EWRITE);
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QVERIFY2(message.text.contains("could not be written to divuvad02: the disk is full."), qPrintable(message.text));
        QVERIFY2(message.text.contains("\"hires/chrome city.bin\""), qPrintable(message.text));
    }

    void setIdBitsAreCleared()
    {
        const QString tool = source_ + "/tools/run.sh";
        FileTree::Make(source_, {{"tools/run.sh", "#!/bin/sh\n"}});
        // Set-user-ID and set-group-ID on top of 0755. The run has to drop these two and keep the
        // ordinary permissions.
        QVERIFY(chmod(QFile::encodeName(tool).constData(), 06755) == 0);
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        QVERIFY(Run(archive_, Password).Succeeded());
        struct stat info {};
        QVERIFY(stat(QFile::encodeName(target_ + "/tools/run.sh").constData(), &info) == 0);
        QCOMPARE(int(info.st_mode & 07777), 0755);
    }

    void setIdBitsStayOnFilesTheRunDidNotWrite()
    {
        // A set-uid program outside, reachable from the target through a
        // hard link, and one of the user's own in the target.
        const QString outside = sandbox_->filePath("outside/tool");
        FileTree::Make(sandbox_->filePath("outside"), {{"tool", "#!/bin/sh\n"}});
        FileTree::Make(target_, {{"mine/own", "#!/bin/sh\n"}});
        QVERIFY(chmod(QFile::encodeName(outside).constData(), 04755) == 0);
        QVERIFY(chmod(QFile::encodeName(target_ + "/mine/own").constData(), 04755) == 0);
        // Both names share one inode, so a change of mode through the target's name would also
        // take the bit from the tool outside. A sweep over the whole target after the run would do
        // just that; hence the run may touch only what it wrote.
        QVERIFY(::link(QFile::encodeName(outside).constData(), QFile::encodeName(target_ + "/tool").constData()) == 0);
        FileTree::Make(source_, {{"tools/run.sh", "#!/bin/sh\n"}});
        QVERIFY(chmod(QFile::encodeName(source_ + "/tools/run.sh").constData(), 06755) == 0);
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));

        QVERIFY(Run(archive_, Password).Succeeded());
        QCOMPARE(Mode(outside), 04755);
        QCOMPARE(Mode(target_ + "/mine/own"), 04755);
        // The counterpart to the two checks above: the file that the run did write has lost its
        // set-ID bits.
        QCOMPARE(Mode(target_ + "/tools/run.sh"), 0755);
    }

    void brokenLibraryBesideGivesWayToTheSystems_data()
    {
        // How many bytes of our own build lie beside the program; -1 for a
        // text file in its place.
        QTest::addColumn<qint64>("keep");
        QTest::newRow("not a library") << qint64(-1);
        // Cut where the loader would map pages past the file's end.
        for (const qint64 size : {1000, 4096, 65536})
            QTest::newRow(qPrintable(QString("cut to %1 bytes").arg(size))) << size;
    }
    void brokenLibraryBesideGivesWayToTheSystems()
    {
        QFETCH(qint64, keep);
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        if (keep < 0) {
            FileTree::Make(program_, {{Library, "not a library\n"}});
        } else {
            QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
            QVERIFY(RarFixture::Truncate(program_ + "/" + Library, keep));
        }
        const ExtractReport report = Run(archive_, Password);
        QVERIFY(report.Succeeded());
        // The run succeeded with the system's library, but the report still holds the reason why
        // the one beside the program was passed over.
        QVERIFY(!report.besideProblem.isEmpty());
        QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
    }

    void brokenLibraryBesideAndNoneOnTheSystem()
    {
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // As this name is unknown to the system, there is nothing to fall back on. The outcome is
        // the one for a missing library, though a file of that name is there.
        const QString name = "libunrar-divuvad-test.so.5";
        FileTree::Make(program_, {{name, "not a library\n"}});
        const ExtractReport report = Run(archive_, Password, name);
        QCOMPARE(report.outcome, Outcome::LibraryMissing);
        const QString text = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov").text;
        QVERIFY2(text.startsWith("Error: the UnRAR library " + name + " could be loaded neither from beside the program ("),
                 qPrintable(text));
        // "file too short" is the loader's own word on a text file of a few bytes. The loader
        // names the full path in front of it; the box is to show the file's name alone, which the
        // next check makes sure of.
        QVERIFY2(text.contains(name + ": file too short) nor from the system."), qPrintable(text));
        QVERIFY2(!text.contains(sandbox_->path()), qPrintable(text));
        QVERIFY(!QFileInfo::exists(target_));
    }

    void causesAreNamed_data()
    {
        QTest::addColumn<InTheWay>("inTheWay");
        QTest::addColumn<QString>("says");
        const QString nothing = "\n\nNothing was extracted.";
        QTest::newRow("release path of 2100 bytes") << InTheWay::ReleasePath2100
            << "Error: the path of ap_o2.rar is 2100 bytes long, and the UnRAR library reads at most 2047: "
               "move the release to a shorter path." + nothing;
        QTest::newRow("release path of 4000 bytes") << InTheWay::ReleasePath4000
            << "Error: the path of ap_o2.rar is 4000 bytes long, and the UnRAR library reads at most 2047: "
               "move the release to a shorter path." + nothing;
        QTest::newRow("a file under the target's name") << InTheWay::FileForTheTarget
            << "could not be created in divuvad02: \"divuvad02\" is a file, where a folder is needed." + nothing;
        QTest::newRow("an immutable file under an entry's name") << InTheWay::ImmutableFile
            << "Error: \"info/divuvad02.nfo\" could not be created in divuvad02: \"divuvad02/info/divuvad02.nfo\" "
               "is marked immutable and may not be changed.";
        QTest::newRow("a disk without free inodes") << InTheWay::NoFreeInodes
            << "could not be created in divuvad02: the disk has room for no more files, though it has space left.";
    }
    void causesAreNamed()
    {
        QFETCH(InTheWay, inTheWay);
        QFETCH(QString, says);
        // Both lengths are above the 2047 bytes that the library reads but below the 4096 that
        // Linux allows for a path. So the archive can be made and opened by others, and only the
        // library is at its limit.
        if (inTheWay == InTheWay::ReleasePath2100 || inTheWay == InTheWay::ReleasePath4000) {
            // Folders of 100 bytes down to the length asked for.
            const qsizetype length = inTheWay == InTheWay::ReleasePath2100 ? 2100 : 4000;
            // The bytes that come after the folder: the slash and the file name, 10 for
            // "/ap_o2.rar". Lengths are taken from the encoded name, since a letter beyond ASCII
            // takes more than one byte.
            const qsizetype tail = QFile::encodeName("/" + QString(ExtractSettings::ArchiveFileName)).size();
            QString folder = sandbox_->path();
            while (QFile::encodeName(folder).size() + tail + 101 < length)
                folder += u'/' + QString(99, u'p');
            // The loop stops with room for a last name of 1 to 100 letters. With a sandbox path of
            // 40 bytes and 2100 asked for, it ends at 2040, and this name gets 2100 - 10 - 2040 -
            // 1 = 49 letters.
            folder += u'/' + QString(length - tail - QFile::encodeName(folder).size() - 1, u'q');
            // The three paths move together, as the archive and the target are expected in the
            // program folder.
            program_ = folder;
            archive_ = program_ + "/" + ExtractSettings::ArchiveFileName;
            target_ = program_ + "/" + ExtractSettings::TargetFolderName;
            QVERIFY(QDir().mkpath(program_));
            QCOMPARE(QFile::encodeName(archive_).size(), length);
        }
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // Shows that the file itself can be reached, so that the failure has to come from the
        // library's limit on the path.
        QVERIFY(QFileInfo(archive_).isReadable());
        QString immutable;
        switch (inTheWay) {
        case InTheWay::ReleasePath2100:
        case InTheWay::ReleasePath4000:
            break;
        case InTheWay::FileForTheTarget:
            FileTree::Make(program_, {{ExtractSettings::TargetFolderName, "a file where the folder goes\n"}});
            break;
        case InTheWay::ImmutableFile:
            immutable = target_ + "/info/divuvad02.nfo";
            FileTree::Make(target_, {{"info/divuvad02.nfo", "the user's locked copy\n"}});
            // Setting the flag takes a privilege and a file system that knows it; without them the
            // row is skipped.
            if (!SetImmutable(immutable, true))
                QSKIP("this file system has no immutable files");
            break;
        case InTheWay::NoFreeInodes:
            // Room for the bytes, and for the target and three entries.
            QVERIFY(QDir().mkpath(target_));
            if (!Mount(target_, "size=16m,nr_inodes=4"))
                QSKIP("cannot mount a small tmpfs here (needs root or CAP_SYS_ADMIN); free inodes are not tested");
            break;
        }
        const ExtractReport report = Run(archive_, Password);
        // Taken off before any check can end the test, since cleanup could not remove an immutable
        // file.
        if (!immutable.isEmpty())
            SetImmutable(immutable, false);
        QVERIFY(!report.Succeeded());
        const QString text = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov").text;
        QVERIFY2(text.contains(says), qPrintable(text));
        // The user's locked copy has to be there unharmed, not emptied by an attempt to replace
        // it.
        if (!immutable.isEmpty()) {
            QFile kept(immutable);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), QByteArray("the user's locked copy\n"));
        }
    }

    // The window's stop while the run goes on a thread of its own: it stops
    // where it stands, takes the half entry away, and has told how far it got.
    void stopRequestStopsTheRunAndLeavesNoHalfEntry()
    {
        QVERIFY(QFile::copy(BigArchive(), archive_));
        UseUtf8FileNames();
        // Driven directly and not through Run, so that the test can hand in a control. Paths,
        // password and mode are therefore set by hand before Execute.
        ArchiveExtractor unrar(nullptr, program_, Library);
        unrar.FileName = archive_;
        unrar.Directory = target_;
        unrar.Password = Password.toStdString();
        unrar.SetMode(ArchiveExtractor::ExtractMode::Extract);
        ExtractControl control;
        unrar.Control = &control;
        const QString entry = target_ + "/big/zeros.bin";
        // The stopper's way out when the run ends without the entry ever growing large enough:
        // otherwise it would look for the file forever and join() would hang.
        std::atomic<bool> done = false;
        // A plain double is enough: the stopper writes it, and this thread reads it only after
        // join(). It stays -1 when no stop was requested.
        double fractionAtStop = -1;
        std::thread stopper([&] {
            while (!done) {
                // 64 MiB, an eighth of the entry's 512. That is far enough in for the gauge to
                // have moved, with much still to be written when the stop arrives.
                if (QFileInfo(entry).size() > (64 << 20)) {
                    fractionAtStop = control.Fraction();
                    control.RequestStop();
                    return;
                }
                std::this_thread::yield();
            }
        });
        const ExtractReport report = unrar.Execute();
        done = true;
        stopper.join();
        // Without this, a run that finished before the stopper saw the file would look like a
        // failure to stop.
        QVERIFY2(control.StopRequested(), "the entry was never seen being written");
        QCOMPARE(report.outcome, Outcome::Interrupted);
        QVERIFY(!QFileInfo::exists(entry));
        // The stop takes away the half entry alone; the one finished before it stays and is whole.
        QCOMPARE(FileTree::Snapshot(target_).value("a first.txt"), QByteArray("first\n"));
        // An eighth of the big entry was written: the archive is that far in.
        QVERIFY2(fractionAtStop > 0.05 && fractionAtStop < 0.95, qPrintable(QString::number(fractionAtStop)));
    }

    void endRequestStopsTheRunAndLeavesNoHalfEntry_data()
    {
        QTest::addColumn<int>("request");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endRequestStopsTheRunAndLeavesNoHalfEntry()
    {
        QFETCH(int, request);
        QVERIFY(QFile::copy(BigArchive(), archive_));

        // The program's own action for the request, in the test a note: the
        // run hands the request on to it once it has cleaned up.
        static std::atomic<int> handedOn;
        // Static because a handler for sigaction has to be a plain function, and a lambda without
        // captures can reach nothing else. It keeps its value from row to row, hence the reset.
        handedOn = 0;
        struct sigaction noted {}, before {};
        noted.sa_handler = [](int signal) { handedOn = signal; };
        sigemptyset(&noted.sa_mask);
        // Installed before the run, as the run is to find it there, put its own handling in its
        // place and give it back at the end.
        QVERIFY(sigaction(request, &noted, &before) == 0);
        // Puts the former action back however the test ends, also when a check returns early, so
        // that the next row and the test program itself are not left with this handler.
        const auto restore = qScopeGuard([&] { sigaction(request, &before, nullptr); });

        // The request comes once the big entry is being written.
        const QString entry = target_ + "/big/zeros.bin";
        std::atomic<bool> sent = false;
        // Ends the requester's loop when the run is over before the file was seen, as in the test
        // above.
        std::atomic<bool> done = false;
        std::thread requester([&] {
            while (!done) {
                // One byte of the entry is enough: the request is to fall in the middle of its
                // half gigabyte.
                if (QFileInfo(entry).size() > 0) {
                    ::kill(getpid(), request);
                    sent = true;
                    return;
                }
                std::this_thread::yield();
            }
        });
        const ExtractReport report = Run(archive_, Password);
        done = true;
        requester.join();
        QVERIFY2(sent, "the entry was never seen being written");
        // Shows both that the request was not swallowed by the run and that the number handed on
        // is the one that came.
        QCOMPARE(handedOn.load(), request);
        QCOMPARE(report.outcome, Outcome::Interrupted);
        QVERIFY(!QFileInfo::exists(entry));
        QCOMPARE(FileTree::Snapshot(target_).value("a first.txt"), QByteArray("first\n"));
        // Outside a run the request is the program's again.
        struct sigaction now {};
        QVERIFY(sigaction(request, nullptr, &now) == 0);
        // The very handler installed above has to be in place again, not the default action.
        QVERIFY(now.sa_handler == noted.sa_handler);
    }

    void namesTheLibraryCannotWrite_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("says");
        QTest::newRow("a single dot") << "." << "Error: \".\" could not be created in divuvad02.";
        QTest::newRow("two dots") << ".." << "Error: \"..\" could not be created in divuvad02.";
    }
    void namesTheLibraryCannotWrite()
    {
        QFETCH(QString, stored);
        QFETCH(QString, says);
        // The usual pack goes, so that the archive holds nothing but the one name and a count of 0
        // extracted entries is to be expected.
        QDir(source_).removeRecursively();
        // A file cannot be called "." or "..", so one of the same length is packed, "x" or "xx",
        // and its name is patched in the header. An equal length leaves the rest of the header
        // where it is.
        const QString placeholder = QString(stored.size(), u'x');
        FileTree::Make(source_, {{placeholder, "dotted\n"}});
        QVERIFY(RarFixture::Pack(source_, archive_, {}));
        QVERIFY(RarFixture::PatchRar5Header(archive_, placeholder.toUtf8(), placeholder.toUtf8(), stored.toUtf8()));
        const ExtractReport report = Run(archive_, Password);
        const QString text = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov").text;
        QVERIFY2(text.startsWith(says), qPrintable(text));
        QCOMPARE(report.entriesExtracted, 0);
    }

    void pathTooLongForTheLibrary()
    {
        // Folders of 100 characters, deep enough that the entry's path in
        // the target passes what the library can hold.
        const QString step = QString(99, u'd') + u'/';
        // Nine steps of 100 characters in the entry's name and eleven in the program folder. The
        // archive's own path stays well below the library's limit, so opening it works; entry and
        // target together exceed it.
        const QString deep = step.repeated(9);
        const QString relative = "deep/" + deep + "last file.txt";
        program_ = sandbox_->filePath(step.repeated(11));
        QVERIFY(QDir().mkpath(program_));
        archive_ = program_ + "/" + ExtractSettings::ArchiveFileName;
        target_ = program_ + "/" + ExtractSettings::TargetFolderName;
        QDir(source_).removeRecursively();
        FileTree::Make(source_, {{"first.txt", "first\n"}, {relative, "deep\n"}});
        // Encrypted data but plain headers.
        QVERIFY(RarFixture::Pack(source_, archive_, {"-p" + Password}));
        // The path has 2030 bytes besides that of the sandbox, whose length depends on the system,
        // so the sum is checked and not taken for granted.
        QVERIFY(QFile::encodeName(target_ + "/" + relative).size() > 2048);

        const ExtractReport report = Run(archive_, Password);
        QCOMPARE(report.outcome, Outcome::NameTooLong);
        const QString text = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov").text;
        // The box shows such a name with its middle left out. The three checks are for its
        // beginning, the ellipsis, and its end with the reason.
        QVERIFY2(text.startsWith("Error: \"deep/ddd"), qPrintable(text));
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
        QVERIFY2(text.contains("d/last file.txt\" has a name too long to be written in divuvad02."), qPrintable(text));
        // Nothing of it was written under a shorter name.
        for (const QString& path : FileTree::Snapshot(target_).keys())
            QVERIFY2(path == "first.txt" || (path.startsWith("deep/") && path.endsWith('/')), qPrintable(path));
    }

    void linksLeadingOutAreSkippedAndCounted()
    {
        QDir(source_).removeRecursively();
        FileTree::Make(source_, {{"art/a.txt", "a\n"}});
        QVERIFY(QFile::link("a.txt", source_ + "/art/inside"));
        // Read from divuvad02/art, three steps up lead past the target and the program folder into
        // the sandbox. Together with the absolute link this makes the two that are counted as
        // skipped.
        QVERIFY(QFile::link("../../../outside", source_ + "/art/out"));
        QVERIFY(QFile::link("/etc/passwd", source_ + "/art/absolute"));
        QVERIFY(RarFixture::Rar(source_, {"a", "-idq", "-ol", "-hp" + Password, archive_, "art"}) == 0);
        const ExtractReport report = Run(archive_, Password);
        QVERIFY(report.Succeeded());
        QCOMPARE(report.linksSkipped, 2);
        QCOMPARE(ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov").text,
                 QStringLiteral("Extracted ap_o2.rar to divuvad02\n\n"
                                "2 links were skipped because they pointed outside the folder."));
        // A link that stays inside the target is made as a link, so skipping is decided for each
        // link by where it leads.
        QVERIFY(QFileInfo(target_ + "/art/inside").isSymLink());
        QVERIFY(!QFileInfo(target_ + "/art/out").isSymLink());
    }

    void cutInTheFirstHeadersIsNoSuccess_data()
    {
        QTest::addColumn<qint64>("size");
        // So little is left of the archive that no entry can be read. That must not pass for an
        // archive that has none and was extracted in full.
        for (const qint64 size : {8, 30, 46, 100})
            QTest::newRow(qPrintable(QString::number(size) + " bytes")) << size;
    }
    void cutInTheFirstHeadersIsNoSuccess()
    {
        QFETCH(qint64, size);
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        QVERIFY(RarFixture::Truncate(archive_, size));
        const ExtractReport report = Run(archive_, Password);
        QVERIFY(!report.Succeeded());
        QCOMPARE(report.entriesExtracted, 0);
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        // Looks at the end of the text and the error mark only, as the wording of the cause may
        // differ with the place of the cut.
        QVERIFY2(message.error && message.text.endsWith("Nothing was extracted."), qPrintable(message.text));
    }

    void archiveCheckedAgainstTheShippedDigest_data()
    {
        QTest::addColumn<bool>("withDigest");
        QTest::addColumn<qint64>("chunkSize"); // 0: the whole file's digest alone
        QTest::addColumn<Damage>("damage");
        // Read by two kinds of damage: the size to keep for CutTo, and the byte to change for
        // ChangeByte, where a negative number counts from the end. The others ignore it.
        QTest::addColumn<qint64>("at");
        QTest::addColumn<bool>("extracts");
        QTest::newRow("the shipped archive") << true << qint64(0) << Damage::None << qint64(0) << true;
        for (const qint64 size : {8, 100, 1000})
            QTest::newRow(qPrintable("cut to " + QString::number(size) + " bytes")) << true << qint64(0) << Damage::CutTo << size << false;
        QTest::newRow("cut to half") << true << qint64(0) << Damage::CutToHalf << qint64(0) << false;
        QTest::newRow("one byte changed") << true << qint64(0) << Damage::ChangeByte << qint64(5000) << false;
        // A digest left at its default checks nothing, so an archive that was packed anew is
        // extracted like any other.
        QTest::newRow("no digest, another archive") << false << qint64(0) << Damage::Replace << qint64(0) << true;
        QTest::newRow("another archive") << true << qint64(0) << Damage::Replace << qint64(0) << false;
        // The same archive in chunks of 16 KiB, checked on several threads.
        const qint64 chunk = 16384;
        QTest::newRow("chunks: the shipped archive") << true << chunk << Damage::None << qint64(0) << true;
        for (const qint64 size : {8, 100, 1000})
            QTest::newRow(qPrintable("chunks: cut to " + QString::number(size) + " bytes")) << true << chunk << Damage::CutTo << size << false;
        QTest::newRow("chunks: cut to half") << true << chunk << Damage::CutToHalf << qint64(0) << false;
        // The first, a middle and the last byte fall in different chunks, and the last chunk is
        // usually shorter than the rest. So a check that left out either end would be found out.
        QTest::newRow("chunks: the first byte changed") << true << chunk << Damage::ChangeByte << qint64(0) << false;
        QTest::newRow("chunks: one byte changed") << true << chunk << Damage::ChangeByte << qint64(5000) << false;
        QTest::newRow("chunks: the middle byte changed") << true << chunk << Damage::ChangeMiddleByte << qint64(0) << false;
        QTest::newRow("chunks: the last byte changed") << true << chunk << Damage::ChangeByte << qint64(-1) << false;
        // All the bytes that the chunks cover are unchanged here; what gives the archive away is
        // its length.
        QTest::newRow("chunks: grown by one byte") << true << chunk << Damage::Grow << qint64(0) << false;
        QTest::newRow("chunks: another archive") << true << chunk << Damage::Replace << qint64(0) << false;
    }
    void archiveCheckedAgainstTheShippedDigest()
    {
        QFETCH(bool, withDigest);
        QFETCH(qint64, chunkSize);
        QFETCH(Damage, damage);
        QFETCH(qint64, at);
        QFETCH(bool, extracts);
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        // The digest is taken from the archive as packed, before the damage below, as a release
        // would ship it.
        ArchiveDigest digest;
        if (withDigest) {
            QFile file(archive_);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QByteArray chunks;
            // One SHA-256 digest of 64 hex digits per chunk, joined without a separator. 40000
            // bytes in chunks of 16384 give pieces of 16384, 16384 and 7232 bytes and 192 digits.
            // The test for chunkSize > 0 also keeps the loop from running forever, as a step of 0
            // would never reach the end.
            for (qsizetype start = 0; chunkSize > 0 && start < bytes.size(); start += qsizetype(chunkSize))
                chunks += QCryptographicHash::hash(bytes.mid(start, qsizetype(chunkSize)), QCryptographicHash::Sha256).toHex();
            digest = {file.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(), chunkSize, chunks};
            QCOMPARE(digest.HasChunks(), chunkSize > 0);
        }
        // The size before the damage, from which the half, the middle byte and an offset from the
        // end are reckoned.
        const qint64 size = QFileInfo(archive_).size();
        switch (damage) {
        case Damage::None:
            break;
        case Damage::CutTo:
            QVERIFY(RarFixture::Truncate(archive_, at));
            break;
        case Damage::CutToHalf:
            QVERIFY(RarFixture::Truncate(archive_, size / 2));
            break;
        case Damage::ChangeByte:
            QVERIFY(RarFixture::FlipBit(archive_, at < 0 ? size + at : at));
            break;
        case Damage::ChangeMiddleByte:
            QVERIFY(RarFixture::FlipBit(archive_, size / 2));
            break;
        case Damage::Grow: {
            QFile file(archive_);
            QVERIFY(file.open(QIODevice::Append));
            // The length is given because the text form of write() would take a zero byte for the
            // end of an empty string and add nothing.
            QCOMPARE(file.write("\0", 1), qint64(1));
            break;
        }
        case Damage::Replace:
            // One more file makes this another archive. It goes into the source as well, so in the
            // row without a digest the target can still be compared with it.
            FileTree::Make(source_, {{"info/added later.txt", "new\n"}});
            QVERIFY(RarFixture::PackEncrypted(source_, archive_));
            break;
        }
        // The command is given the program folder only, and finds archive and target in it by
        // their fixed names. It returns the message itself, so there is no report to look at here.
        const ExtractMessage message = InstallCommand(program_, digest, "ZA-Dov").Run();
        if (extracts) {
            QCOMPARE(message.text, QStringLiteral("Extracted ap_o2.rar to divuvad02"));
            QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
        } else {
            QCOMPARE(message.caption, QStringLiteral("Error"));
            QVERIFY(message.error);
            QCOMPARE(message.text, QStringLiteral("Error: ap_o2.rar is incomplete or damaged. Please download the "
                                                  "release again.\n\nNothing was extracted."));
            // The check comes before the extraction, so a refused archive leaves not even the
            // folder.
            QVERIFY(!QFileInfo::exists(target_));
        }
    }

    void stopDuringTheCheckEndsItWithNothingWritten()
    {
        // 2 GiB without a byte on the disk, which all cores take a while to
        // check; the gauge moves in the check's part of it meanwhile.
        const qint64 size = qint64(2) << 30;
        // 2 GiB in chunks of 4 MiB are 512 pieces, so the gauge moves in small steps and a stop
        // finds plenty of them still to do.
        const qint64 chunkSize = qint64(4) << 20;
        const ArchiveDigest digest = SparseArchive(archive_, size, chunkSize);
        QVERIFY(digest.HasChunks());
        ExtractControl control;
        ExtractMessage message;
        // The command fills in the message on its own thread. It is read after join(), and control
        // and digest outlive the thread for the same reason.
        std::thread install([&] { message = InstallCommand(program_, digest, "ZA-Dov").Run(&control); });
        const double seen = StopOnceMoving(control);
        install.join();
        // Up to CheckShare the gauge belongs to the check, so a value between 0 and that shows
        // that the stop fell in the middle of it. The next check shows that the gauge did not go
        // on into the extraction afterwards.
        QVERIFY2(seen > 0 && seen < InstallCommand::CheckShare, qPrintable(QString::number(seen)));
        QVERIFY2(control.Fraction() < InstallCommand::CheckShare, qPrintable(QString::number(control.Fraction())));
        QCOMPARE(message.text, QStringLiteral("Error: extracting ap_o2.rar was interrupted.\n\nNothing was extracted."));
        QVERIFY(!QFileInfo::exists(target_));
    }

    void ourLibraryWithAndWithoutAesNi_data()
    {
        QTest::addColumn<bool>("portableAes");
        QTest::newRow("AES-NI where the processor has it") << false;
        QTest::newRow("portable AES") << true;
    }
    void ourLibraryWithAndWithoutAesNi()
    {
        QFETCH(bool, portableAes);
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        // More encrypted data than the usual pack has, for the decryption that the two rows do in
        // different ways.
        FileTree::Make(source_, {{"hires/more.bin", Noise(300000, 7)}});
        QVERIFY(RarFixture::PackEncrypted(source_, archive_));
        if (portableAes)
            qputenv("UNRAR_NO_AESNI", "1");
        const ExtractReport report = Run(archive_, Password);
        // Unset right after the run and before the checks, as a failed check returns and would
        // leave the variable to later tests. That is why it is set a second time for the second
        // run.
        qunsetenv("UNRAR_NO_AESNI");
        QVERIFY(report.Succeeded());
        QCOMPARE(FileTree::Snapshot(target_), FileTree::Snapshot(source_));
        // A wrong password is told as such on either path.
        QDir(target_).removeRecursively();
        if (portableAes)
            qputenv("UNRAR_NO_AESNI", "1");
        const ExtractReport wrong = Run(archive_, "not the password");
        qunsetenv("UNRAR_NO_AESNI");
        QCOMPARE(wrong.code, ERAR_BAD_PASSWORD);
    }

    void cutBeforeItsEndIsDamaged_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<qint64>("cut");
        // Each cut is tried on an archive with plain headers and on one with encrypted headers,
        // where the end looks different to the library.
        for (const qint64 cut : {1, 8, 20}) {
            QTest::newRow(qPrintable(QString("plain, %1 bytes off the end").arg(cut))) << QStringList{} << cut;
            QTest::newRow(qPrintable(QString("encrypted headers, %1 bytes off the end").arg(cut)))
                << QStringList{"-hp" + Password} << cut;
        }
    }
    void cutBeforeItsEndIsDamaged()
    {
        QFETCH(QStringList, switches);
        QFETCH(qint64, cut);
        // The library we ship tells an archive cut in its last header from
        // one that ends there.
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        QVERIFY(RarFixture::Pack(source_, archive_, switches));
        QVERIFY(RarFixture::Truncate(archive_, QFileInfo(archive_).size() - cut));
        const ExtractReport report = Run(archive_, Password);
        QVERIFY(!report.Succeeded());
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QVERIFY2(message.text.startsWith("Error: ap_o2.rar is damaged or incomplete."), qPrintable(message.text));
    }

    void nameThatIsNotUtf8KeepsItsBytes()
    {
        // Our own build of the library, as a release ships it.
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        QDir(source_).removeRecursively();
        FileTree::Make(source_, {{"badXYZ.txt", "bytes\n"}});
        QVERIFY(RarFixture::Pack(source_, archive_, {}));
        // "badXYZ" and its replacement both have six bytes. The last three, ff fe 80, are valid
        // nowhere in UTF-8 in this order, so the name cannot be turned into text and back without
        // loss.
        QVERIFY(RarFixture::PatchRar5Header(archive_, "badXYZ", "badXYZ", "bad\xff\xfe\x80"));
        const ExtractReport report = Run(archive_, Password);
        QVERIFY(report.Succeeded());
        // Qt cannot name such a file, so the folder is read byte by byte.
        QList<QByteArray> written;
        if (DIR* folder = opendir(QFile::encodeName(target_).constData())) {
            while (const dirent* entry = readdir(folder)) {
                // Leaves out "." and "..", which readdir gives for every folder.
                if (entry->d_name[0] != '.')
                    written << QByteArray(entry->d_name);
            }
            closedir(folder);
        }
        QCOMPARE(written, QList<QByteArray>{"bad\xff\xfe\x80.txt"});
    }

    // rar -ver keeps the version that it replaced as NAME;1; the install,
    // as unrar x, writes the newest version only.
    void olderVersionsAreLeftOut()
    {
        QVERIFY(QFile::copy(DIVUVAD_BUILT_UNRAR, program_ + "/" + Library));
        QDir(source_).removeRecursively();
        FileTree::Make(source_, {{"notes.txt", "first\n"}, {"other.txt", "other\n"}});
        QVERIFY(RarFixture::Pack(source_, archive_, {"-ver"}));
        FileTree::Make(source_, {{"notes.txt", "second, longer\n"}});
        // Adds the changed file to the same archive; -ver makes rar keep the former one beside it
        // and not replace it.
        QCOMPARE(RarFixture::Rar(source_, {"a", "-idq", "-ma5", "-ver", archive_, "notes.txt"}), 0);
        const ExtractReport report = Run(archive_, Password);
        QVERIFY(report.Succeeded());
        // Neither the old content nor a file with a version number in its name may appear.
        QCOMPARE(FileTree::Snapshot(target_), (Files{{"notes.txt", "second, longer\n"}, {"other.txt", "other\n"}}));
    }

    void nothingEscapes_data()
    {
        QTest::addColumn<CraftAttack>("craft");
        // The column's type has to be met exactly, and a bare function is not yet a CraftAttack,
        // so it is wrapped. The rows for planted links get the right type from their factory.
        QTest::newRow("parent folders in the name") << CraftAttack(ParentFoldersInTheName);
        QTest::newRow("absolute name") << CraftAttack(AbsoluteName);
        QTest::newRow("symlink out, then a file through it") << CraftAttack(SymlinkOut(false));
        QTest::newRow("absolute symlink, then a file through it") << CraftAttack(SymlinkOut(true));
        QTest::newRow("hard link to a file outside") << CraftAttack(HardLinkOut);
        QTest::newRow("symlink out planted in the target") << LinkPlantedInTheTarget(Planted::RelativeSymlink);
        QTest::newRow("absolute symlink planted in the target") << LinkPlantedInTheTarget(Planted::AbsoluteSymlink);
        QTest::newRow("hard link planted in the target") << LinkPlantedInTheTarget(Planted::HardLink);
        QTest::newRow("set-group-ID folder") << CraftAttack(SetGroupIdFolder);
    }
    void nothingEscapes()
    {
        QFETCH(CraftAttack, craft);
        // A number of this run's own, so that a file left in /tmp by another run is not taken for
        // one that got out of this one.
        const QString tag = QString::number(QRandomGenerator::global()->generate());
        const QString outside = sandbox_->filePath("outside");
        FileTree::Make(outside, {{"secret.txt", "the user's own file\n"}});
        const QString absolute = "/tmp/divuvad-escape-" + tag;
        QDir(source_).removeRecursively();
        // rar is started in this folder, so it is made again, empty, before the archive is
        // crafted.
        QDir().mkpath(source_);
        const bool packed = craft({source_, archive_, sandbox_->path(), outside, tag, target_});
        QVERIFY2(packed, "the crafted archive could not be made");

        // Only the target folder may change.
        const QString targetPrefix = QDir(sandbox_->path()).relativeFilePath(target_) + "/";
        const auto outsideTheTarget = [&] {
            Files files = FileTree::Snapshot(sandbox_->path());
            for (auto it = files.begin(); it != files.end();) {
                // erase() returns the element that follows, so the loop moves on by itself only
                // when nothing was erased.
                if (it.key().startsWith(targetPrefix))
                    it = files.erase(it);
                else
                    ++it;
            }
            return files;
        };
        // Taken after the crafting, so that the archive, the source and the user's file are part
        // of it and a planted link in the target is not.
        const Files before = outsideTheTarget();
        // The report is left aside: whether a row ends in success or in an error is not the
        // question, only what it leaves on the disk.
        Run(archive_, Password);
        // Where the run has to make the target, this shows that it got as far as writing; a run
        // that ended before that would have changed nothing outside either.
        QVERIFY(QFileInfo::exists(target_));
        QCOMPARE(outsideTheTarget(), before);
        QVERIFY(!QFileInfo::exists(absolute));
        QVERIFY(!QFileInfo::exists("/tmp/divuvad-escape-" + tag));
        struct stat info {};
        QVERIFY(stat(QFile::encodeName(outside + "/secret.txt").constData(), &info) == 0);
        // The user's file may have no second name. For a hard link in the archive this means that
        // none was made to it; for one planted in the target, which brought the count to 2, that
        // the run replaced the link and did not write into the shared file.
        QCOMPARE(int(info.st_nlink), 1);
        // Whatever landed in the target, no link in it leads out, and
        // nothing in it carries a set-ID bit.
        const Files written = FileTree::Snapshot(target_);
        for (auto it = written.begin(); it != written.end(); ++it) {
            // Mode does not follow links, so a link is judged by itself. A path that is gone gives
            // -1, which the check refuses too.
            const int mode = Mode(target_ + "/" + it.key());
            QVERIFY2(mode >= 0 && !(mode & (S_ISUID | S_ISGID)),
                     qPrintable(it.key() + " has the mode " + QString::number(mode, 8)));
            // In a snapshot the content of a link is "-> " and where it points.
            if (it.value().startsWith("-> ")) {
                // Empty for a link whose end does not exist. Such a link leads to no file outside
                // and is accepted.
                const QString resolved = QFileInfo(target_ + "/" + it.key()).canonicalFilePath();
                QVERIFY2(resolved.isEmpty() || resolved.startsWith(QFileInfo(target_).canonicalFilePath()),
                         qPrintable(it.key() + " leads to " + resolved));
            }
        }
    }

    // Where a link that was not made leads decides what the box says of it.
    void linkLeadsOutside_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("target");
        // Whether the target is read from the root of the archive, as for a hard link, or from the
        // folder that holds the entry, as for a symbolic link.
        QTest::addColumn<bool>("fromRoot");
        QTest::addColumn<bool>("outside");
        QTest::newRow("beside it") << "art/inside" << "a.txt" << false << false;
        // From art/sub two steps up reach the root and no further, and art/a.txt leads down again,
        // so the link stays inside.
        QTest::newRow("up and down again") << "art/sub/l" << "../../art/a.txt" << false << false;
        QTest::newRow("a folder in a folder") << "a/b/c/l" << "./d/../../e" << false << false;
        QTest::newRow("Windows' separators") << "art\\sub\\l" << "..\\a.txt" << false << false;
        QTest::newRow("up past the folder") << "art/out" << "../../outside" << false << true;
        // Ends in the target again, but only by way of the folder above it and the target's
        // present name. One step above the root is enough to count as outside, whatever follows.
        QTest::newRow("up past it on the way, then down") << "l" << "../divuvad02/a.txt" << false << true;
        QTest::newRow("absolute") << "art/abs" << "/etc/passwd" << false << true;
        // A drive, an object name or a share counts as absolute here on Linux as well, since an
        // archive may have been packed on Windows.
        QTest::newRow("a drive") << "art/abs" << "C:\\Windows" << false << true;
        QTest::newRow("Windows' object name") << "art/junction" << "\\??\\C:\\art" << false << true;
        QTest::newRow("a share") << "art/abs" << "\\\\server\\share" << false << true;
        QTest::newRow("empty") << "art/nowhere" << "" << false << true;
        QTest::newRow("a hard link names an entry from the root") << "art/sub/hard" << "art/a.txt" << true << false;
        QTest::newRow("a hard link read from its own folder would climb") << "hard" << "art/../a.txt" << true << false;
        QTest::newRow("a hard link above the root") << "art/hard" << "../a.txt" << true << true;
    }
    void linkLeadsOutside()
    {
        QFETCH(QString, entry);
        QFETCH(QString, target);
        QFETCH(bool, fromRoot);
        QFETCH(bool, outside);
        QCOMPARE(LinkTarget::LeadsOutside(entry, target, fromRoot), outside);
    }

    // A link to a folder that was not made can leave a folder in its place:
    // that folder goes when it is new and empty, and nothing else does.
    void leftoverOfALinkNotMade_data()
    {
        QTest::addColumn<bool>("watched");
        QTest::addColumn<AtThePlace>("before");
        QTest::addColumn<AtThePlace>("after");
        QTest::addColumn<bool>("removed");
        QTest::newRow("a new empty folder goes") << true << AtThePlace::Nothing << AtThePlace::EmptyFolder << true;
        QTest::newRow("nothing there") << true << AtThePlace::Nothing << AtThePlace::Nothing << false;
        QTest::newRow("an empty folder that was there before")
            << true << AtThePlace::EmptyFolder << AtThePlace::EmptyFolder << false;
        QTest::newRow("a folder emptied, that was there before")
            << true << AtThePlace::FolderWithAFile << AtThePlace::EmptyFolder << false;
        QTest::newRow("a new folder with a file") << true << AtThePlace::Nothing << AtThePlace::FolderWithAFile << false;
        QTest::newRow("a new folder with a folder")
            << true << AtThePlace::Nothing << AtThePlace::FolderWithAFolder << false;
        QTest::newRow("a new empty file") << true << AtThePlace::Nothing << AtThePlace::EmptyFile << false;
        QTest::newRow("a new link to a folder") << true << AtThePlace::Nothing << AtThePlace::LinkToAFolder << false;
        // Without a path to watch there is nothing to clean up, even where a new empty folder has
        // appeared.
        QTest::newRow("a place watched for nothing") << false << AtThePlace::Nothing << AtThePlace::EmptyFolder << false;
    }
    void leftoverOfALinkNotMade()
    {
        QFETCH(bool, watched);
        QFETCH(AtThePlace, before);
        QFETCH(AtThePlace, after);
        QFETCH(bool, removed);
        // Gives the link something to lead to, and a file that must survive whatever happens at
        // the watched place.
        FileTree::Make(target_, {{"sub/s.txt", "s\n"}});
        const QString place = target_ + "/folder link";
        // Clears the place and then puts the wanted thing there, so the same helper sets the state
        // before and after. remove_all takes a link away without touching what it leads to, and
        // finding nothing is not an error to it.
        const auto put = [&](AtThePlace what) {
            std::error_code error;
            std::filesystem::remove_all(QFile::encodeName(place).toStdString(), error);
            switch (what) {
            case AtThePlace::Nothing:
                return !error;
            case AtThePlace::EmptyFolder:
                return QDir().mkpath(place);
            case AtThePlace::FolderWithAFile:
                FileTree::Make(place, {{"kept.txt", "kept\n"}});
                return true;
            case AtThePlace::FolderWithAFolder:
                return QDir().mkpath(place + "/kept");
            case AtThePlace::EmptyFile:
                FileTree::Make(target_, {{"folder link", {}}});
                return true;
            case AtThePlace::LinkToAFolder:
                return QFile::link("sub", place);
            }
            return false;
        };
        QVERIFY(put(before));
        // Made between the two states because it has to learn what was there before the link was
        // tried. In the row with an emptied folder the folder is a new one on the disk, yet it
        // stays, because the place was taken at this moment.
        const LinkLeftover leftover(watched ? place : QString());
        QVERIFY(put(after));
        // Taken after the second state was set and before Remove, so the one difference allowed
        // later is the folder that Remove took away.
        const Files left = FileTree::Snapshot(target_);
        QCOMPARE(leftover.Remove(), removed);
        Files expected = left;
        // The slash belongs to the key, as for any folder in a snapshot.
        if (removed)
            expected.remove("folder link/");
        QCOMPARE(FileTree::Snapshot(target_), expected);
        // Matters most where a link to this folder stands at the place: nothing may be removed
        // through it.
        QVERIFY(expected.contains("sub/s.txt"));
    }

    void linkCountsAreTold_data()
    {
        QTest::addColumn<int>("outside");
        QTest::addColumn<int>("notMade");
        QTest::addColumn<QString>("text");
        const QString done = "Extracted ap_o2.rar to divuvad02";
        QTest::newRow("none") << 0 << 0 << done;
        QTest::newRow("two outside") << 2 << 0 << done + "\n\n2 links were skipped because they pointed outside the folder.";
        QTest::newRow("one that the system did not make")
            << 0 << 1 << done + "\n\n1 link was not made, because this system did not make it.";
        // With both counts each gets a paragraph of its own, links that lead outside first, and
        // each has its singular and plural.
        QTest::newRow("both")
            << 1 << 3
            << done + "\n\n1 link was skipped because it pointed outside the folder."
                      "\n\n3 links were not made, because this system did not make them.";
    }
    void linkCountsAreTold()
    {
        QFETCH(int, outside);
        QFETCH(int, notMade);
        QFETCH(QString, text);
        // Filled in by hand, so the wording can be tested without an archive, and for a cause that
        // this system would hardly produce.
        ExtractReport report;
        report.outcome = Outcome::Extracted;
        report.entriesExtracted = 5;
        report.linksSkipped = outside;
        report.linksNotMade = notMade;
        QCOMPARE(ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov").text, text);
    }

    void messages_data()
    {
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("rar5");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("text");
        const QString nothing = "\n\nNothing was extracted.";
        // The same code as in the next row, but the older format does not tell a wrong password
        // from damaged data, so the message has to leave both open.
        QTest::newRow("damaged RAR4 may be a wrong password")
            << Outcome::EntryFailed << ERAR_BAD_DATA << 0 << false << 0 << QString("a.png")
            << "Error: ap_o2.rar is damaged or incomplete, or its password is wrong." + nothing;
        QTest::newRow("damaged RAR5")
            << Outcome::EntryFailed << ERAR_BAD_DATA << 3 << true << 0 << QString("a.png")
            << "Error: ap_o2.rar is damaged or incomplete.\n\n3 entries were extracted to divuvad02 before the failure.";
        QTest::newRow("one entry before")
            << Outcome::EntryFailed << ERAR_BAD_PASSWORD << 1 << true << 0 << QString("a.png")
            << "Error: the password for ap_o2.rar is wrong.\n\n1 entry was extracted to divuvad02 before the failure.";
        QTest::newRow("disk full") << Outcome::EntryFailed << ERAR_EWRITE << 0 << true << int(ENOSPC) << QString("a.png")
                                   << "Error: \"a.png\" could not be written to divuvad02: the disk is full." + nothing;
        // The code says that a write failed, the system error why. An error for which there is no
        // wording leaves the sentence without a cause, and does not name a wrong one.
        QTest::newRow("write failed, cause unknown") << Outcome::EntryFailed << ERAR_EWRITE << 0 << true << int(EIO) << QString("a.png")
                                                     << "Error: \"a.png\" could not be written to divuvad02." + nothing;
        QTest::newRow("read-only disk") << Outcome::EntryFailed << ERAR_ECREATE << 0 << true << int(EROFS) << QString("a.png")
                                        << "Error: \"a.png\" could not be created in divuvad02: the disk is read-only." + nothing;
        // A code without a text of its own is shown as a number, so that the user has something to
        // pass on.
        QTest::newRow("unknown code") << Outcome::EntryFailed << 99 << 0 << true << 0 << QString("a.png")
                                      << "Error: extracting ap_o2.rar failed (UnRAR error 99)." + nothing;
        // The name has 150 + 1 + 150 = 301 characters. The box keeps the first 29 and the last 29
        // around an ellipsis, 59 in all, so both the folder and the end of the file name can be
        // seen.
        QTest::newRow("long name cut in the middle")
            << Outcome::EntryFailed << ERAR_ECREATE << 0 << true << 0 << QString(150, u'a') + "/" + QString(150, u'z')
            << "Error: \"" + QString(29, u'a') + QChar(0x2026) + QString(29, u'z')
                   + "\" could not be created in divuvad02." + nothing;
        // A line break in a name would tear the message apart or let a name pass for a sentence of
        // the program, so it is shown as a replacement character.
        QTest::newRow("control characters shown as such")
            << Outcome::EntryFailed << ERAR_ECREATE << 0 << true << 0 << QString("bad\nname")
            << "Error: \"bad" + QString(QChar::ReplacementCharacter) + "name\" could not be created in divuvad02." + nothing;
        // Three code units follow "bad" here, but two replacement characters are expected, so the
        // message may not simply exchange unit for unit.
        QTest::newRow("bytes that are not UTF-8, as the library keeps them")
            << Outcome::EntryFailed << ERAR_ECREATE << 0 << true << 0
            << QString::fromWCharArray(L"bad\xfffe\xe0ff\xe080.txt")
            << "Error: \"bad" + QString(2, QChar::ReplacementCharacter) + ".txt\" could not be created in divuvad02." + nothing;
        QTest::newRow("empty name") << Outcome::EntryFailed << ERAR_ECREATE << 0 << true << 0 << QString()
                                    << "Error: an entry without a name could not be created in divuvad02." + nothing;
        QTest::newRow("not enough memory") << Outcome::EntryFailed << ERAR_NO_MEMORY << 0 << true << 0 << QString("a.png")
                                           << "Error: there is not enough memory to extract ap_o2.rar." + nothing;
    }
    void messages()
    {
        QFETCH(Outcome, outcome);
        QFETCH(int, code);
        QFETCH(int, entries);
        QFETCH(bool, rar5);
        QFETCH(int, systemError);
        QFETCH(QString, entry);
        QFETCH(QString, text);
        ExtractReport report;
        report.entryName = entry;
        report.outcome = outcome;
        report.code = code;
        report.entriesExtracted = entries;
        report.rar5 = rar5;
        report.systemError = systemError;
        const ExtractMessage message = ExtractMessage::AfterRun(report, "ap_o2.rar", "divuvad02", "ZA-Dov");
        QCOMPARE(message.text, text);
        QCOMPARE(message.caption, QStringLiteral("Error"));
        QVERIFY(message.error);
    }

    void archiveMissingMessage()
    {
        const ExtractMessage message = ExtractMessage::ArchiveMissing("ap_o2.rar");
        QCOMPARE(message.text, QStringLiteral("Error: Divuvad file is missing (ap_o2.rar)"));
        QCOMPARE(message.caption, QStringLiteral("Error"));
        QVERIFY(message.error);
    }

private:
    // Half a gigabyte of zeros after a small first entry: it packs small and
    // takes the library a while to write. It is packed once for every row
    // that needs it.
    static QString BigArchive()
    {
        // Lives until the test program ends and is then removed, unlike the sandbox, which is new
        // for every row. That is what allows the archive to be packed once and copied by the
        // tests.
        static QTemporaryDir packed;
        const QString big = packed.filePath("big.rar");
        if (!QFileInfo::exists(big)) {
            const QString source = packed.filePath("source");
            FileTree::Make(source, {{"a first.txt", "first\n"}});
            QFile zeros(source + "/big/zeros.bin");
            // The order of the three matters: the folder has to exist before the file can be
            // opened, and the file has to be open to be resized. Resizing gives 512 MiB of zeros
            // without writing them one by one. On failure the empty path makes the caller's copy
            // fail, and its test with it.
            if (!QDir().mkpath(source + "/big") || !zeros.open(QIODevice::WriteOnly) || !zeros.resize(qint64(512) << 20))
                return {};
            zeros.close();
            // The small file is named first so that it is extracted before the large one; the
            // tests count on it being finished when the stop comes.
            if (RarFixture::Rar(source, {"a", "-idq", "-hp" + Password, big, "a first.txt", "big/zeros.bin"}) != 0)
                return {};
            QDir(source).removeRecursively();
        }
        return big;
    }

    // The ordinary run on the current program folder and target. It leaves the number of handles,
    // the control and the least mean size at the defaults of InstallRun; tests about those call
    // InstallRun themselves.
    ExtractReport Run(const QString& archive, const QString& password, const QString& library = Library)
    {
        return InstallRun(program_, archive, target_, password, library);
    }

    // The permission bits with set-ID and sticky bits, or -1 when there is nothing at the path.
    // Without the mask the file type would be part of the number, as in 0100755 for a plain file.
    // lstat looks at a link itself and not at what it leads to.
    static int Mode(const QString& path)
    {
        struct stat info {};
        if (lstat(QFile::encodeName(path).constData(), &info) != 0)
            return -1;
        return int(info.st_mode & 07777);
    }

    static bool SetImmutable(const QString& path, bool on)
    {
        // The flag is changed through an open file. O_NOFOLLOW refuses a link at the end of the
        // path, so the flag can never be set on a file that a link leads to.
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        // The present flags are read first and one bit of them is changed, so that the others stay
        // as they are. When reading fails nothing is set, because the flags would then be a mere
        // guess.
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    // Puts a file system in memory over an existing folder, with a limit or read-only as the
    // options and flags say. It needs a privilege, and false lets the caller skip its test. Only a
    // mount that worked is noted for cleanup.
    bool Mount(const QString& where, const char* options, unsigned long flags = 0)
    {
        if (mount("tmpfs", QFile::encodeName(where).constData(), "tmpfs", flags, options) != 0)
            return false;
        mounts_ << where;
        return true;
    }

    // Removed in cleanup before the object is reset, as Qt's own removal could miss names that are
    // not UTF-8.
    std::unique_ptr<QTemporaryDir> sandbox_;
    QString program_;
    QString source_;
    QString archive_;
    QString target_;
    QStringList mounts_;
};

// The component works without a window, so the tests run with a QCoreApplication and need no
// display.
QTEST_GUILESS_MAIN(ExtractTest)
#include "tst_extract.moc"
