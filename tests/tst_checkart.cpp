/*
 * Tests three checks that share one habit: each returns an empty text when it takes its input, and
 * otherwise a message saying why not. The rows pair an input with the message, or part of it, that
 * must come back, and an empty expectation means the input is taken. Names and passwords are plain
 * bytes handed straight to the checks. Art folders are built in a temporary folder with real
 * links, FIFOs and sockets, then walked. Some rows hold two faults at once to fix which one is
 * reported.
 */
#include "ArchivePassword.h"
#include "ArtFolderCheck.h"
#include "FileTree.h"
#include "ReleaseName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// An art folder's entries beyond plain files: "link:TARGET" makes a
// symbolic link, "fifo" a FIFO, "socket" a bound socket; anything else is a
// file's content, and a path ending in "/" an empty folder.
using Entries = QMap<QString, QByteArray>;

// Works in two passes: plain files and empty folders go to FileTree::Make together, then the
// special entries are made one by one. Returns false as soon as a link, FIFO or socket cannot be
// made.
bool MakeEntries(const QString& root, const Entries& entries)
{
    Entries files;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it.value().startsWith("link:") && it.value() != "fifo" && it.value() != "socket")
            files.insert(it.key(), it.value());
    }
    FileTree::Make(root, files);
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const QString path = root + "/" + it.key();
        // A folder that holds nothing but special entries does not exist yet after the first pass,
        // as with "real/sub/back", so its parents are made here.
        QDir().mkpath(QFileInfo(path).path());
        const QByteArray name = QFile::encodeName(path);
        if (it.value().startsWith("link:")) {
            // What follows "link:" is stored in the link as it stands. The target need not exist,
            // so links may be made before what they lead to, and dangling ones can be made on
            // purpose. A relative target counts from the link's own folder.
            if (symlink(it.value().mid(5).constData(), name.constData()) != 0)
                return false;
        }
        else if (it.value() == "fifo") {
            if (mkfifo(name.constData(), 0644) != 0)
                return false;
        }
        else if (it.value() == "socket") {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The path and its closing NUL must both fit: where sun_path has 108 bytes, a name of
            // 107 is the longest taken.
            if (name.size() >= qsizetype(sizeof address.sun_path))
                return false;
            qstrcpy(address.sun_path, name.constData());
            const int unixSocket = socket(AF_UNIX, SOCK_STREAM, 0);
            const bool bound = bind(unixSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
            // bind() has put the socket on the disk, and it stays there after the descriptor is
            // closed; nothing needs to listen on it.
            close(unixSocket);
            if (!bound)
                return false;
        }
    }
    return true;
}

} // namespace

// The packer's checks of what it is given, without the packer: the names a
// release puts on disk, the password rar must take, and the art folders
// that rar cannot pack as they are, walked on real trees.
class CheckArtTest : public QObject {
    Q_OBJECT

private slots:
    void releaseName_data()
    {
        QTest::addColumn<QByteArray>("name");
        // A part of the message is enough, since the test looks for this text anywhere in it.
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("plain") << QByteArray("divuvad02") << "";
        QTest::newRow("with a type and spaces") << QByteArray("ap o2.rar") << "";
        QTest::newRow("beyond ASCII") << QByteArray("ÅRSBOK ñ") << "";
        // A device name counts when it is the whole part before the first dot, not when a longer
        // word begins with it.
        QTest::newRow("a device name inside a longer one") << QByteArray("CONsole.mp3") << "";
        QTest::newRow("COM10 is no device") << QByteArray("COM10") << "";
        QTest::newRow("a dot inside") << QByteArray("v1.2") << "";
        QTest::newRow("empty") << QByteArray("") << "--name must be a plain file name: '' is not one, as it is empty";
        QTest::newRow("a leading dash")
            << QByteArray("-x") << "--name must be a plain file name: '-x' is not one, as it begins with a -, which tar "
                                   "and other tools read as an option";
        // This name has two faults, a leading dash and a slash; the row fixes that the dash is the
        // one reported.
        QTest::newRow("a dash before a slash, the dash first")
            << QByteArray("-a/b") << "--name must be a plain file name: '-a/b' is not one, as it begins with a -";
        QTest::newRow("a slash") << QByteArray("../x.rar")
                                 << "--name must be a plain file name: '../x.rar' is not one, as it holds a folder "
                                    "separator (/ or \\)";
        QTest::newRow("a backslash") << QByteArray("ap\\o2") << "as it holds a folder separator";
        QTest::newRow("a leading dot") << QByteArray(".hidden")
                                       << "'.hidden' is not one, as it begins with a dot, which hides it";
        QTest::newRow("a TAB, shown as the shell quotes it")
            << QByteArray("za\tdov")
            << "--name must be a plain file name: $'za\\tdov' is not one, as it holds a control character (a TAB, a "
               "line break or another)";
        // The message quotes such a name in the shell's $'...' form, so it stays on one line. The
        // quote and the line break get a backslash, and ä, the bytes C3 A4 in UTF-8, comes out as
        // \303\244.
        QTest::newRow("a line break and a quote, with bytes beyond ASCII in octal")
            << QByteArray("a'\nä") << "$'a\\'\\n\\303\\244' is not one, as it holds a control character";
        // 0x7F lies above the printable ASCII characters, so a test for bytes below 0x20 alone
        // would miss it. It is shown in octal, 177.
        QTest::newRow("DEL is a control character") << QByteArray("a\x7f") << "$'a\\177' is not one";
        QTest::newRow("ESC") << QByteArray("a\x1b") << "$'a\\E' is not one";
        QTest::newRow("a colon") << QByteArray("12:30") << "as it holds one of : * ? \" < > |, which Windows does "
                                                           "not take in a file name";
        QTest::newRow("a double quote") << QByteArray("za\"dov") << "'za\"dov' is not one, as it holds one of";
        QTest::newRow("a bar") << QByteArray("a|b") << "as it holds one of";
        QTest::newRow("a trailing dot") << QByteArray("divuvad02.")
                                        << "as it ends in a dot or a space, which Windows drops";
        QTest::newRow("a trailing space") << QByteArray("divuvad02 ") << "as it ends in a dot or a space";
        QTest::newRow("a device") << QByteArray("aux.mp3") << "'aux.mp3' is not one, as AUX is a device name on Windows";
        // The case of the letters does not matter, and everything from the first dot on is left
        // out: Nul.tar.gz is held to be NUL.
        QTest::newRow("a device with two types") << QByteArray("Nul.tar.gz") << "as NUL is a device name on Windows";
        QTest::newRow("COM0") << QByteArray("com0") << "as COM0 is a device name on Windows";
        QTest::newRow("LPT9") << QByteArray("LPT9.txt") << "as LPT9 is a device name on Windows";
    }
    void releaseName()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, refusal);
        // The first argument is the label that the message opens with, here the option the name
        // came from.
        const QString said = QString::fromUtf8(ReleaseName::Refusal("--name", name.toStdString()));
        if (refusal.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.contains(refusal), qPrintable(said));
    }

    void password_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Left empty where the row is about the verdict alone; the line that was read is then not
        // compared.
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("why"); // empty: taken
        QTest::newRow("a line") << QByteArray("kaleidoscope\n") << QByteArray("kaleidoscope") << "";
        QTest::newRow("the first line alone") << QByteArray("first\nsecond\n") << QByteArray("first") << "";
        QTest::newRow("CR LF, the CR dropped") << QByteArray("dawn\r\n") << QByteArray("dawn") << "";
        // The CR directly before the line break goes, the one between a and b stays.
        QTest::newRow("a CR inside kept") << QByteArray("a\rb\r\n") << QByteArray("a\rb") << "";
        QTest::newRow("no line break at the end") << QByteArray("dawn") << QByteArray("dawn") << "";
        QTest::newRow("spaces kept") << QByteArray("  dawn  \n") << QByteArray("  dawn  ") << "";
        // The length is given because a literal alone would end at the NUL: da, NUL, wn and the
        // line break make 6 bytes.
        QTest::newRow("NUL bytes dropped as the shell drops them") << QByteArray("da\0wn\n", 6) << QByteArray("dawn")
                                                                   << "";
        // U+0416 takes two bytes in UTF-8. A limit counted in bytes would refuse these 254, while
        // 127 characters are just allowed; the row with 128 of them further down is one too many.
        QTest::newRow("127 characters, 254 bytes") << QString(127, QChar(0x416)).toUtf8() << QByteArray() << "";
        // One character of four bytes and four of one byte: five characters in eight bytes.
        QTest::newRow("four-byte characters") << QByteArray("\xf0\x9f\x8e\xa8 art") << QByteArray() << "";
        QTest::newRow("empty") << QByteArray("\n") << QByteArray() << "the password is empty: rar needs one";
        // Once the CR before the line break is dropped nothing is left, so this is as empty as the
        // row above.
        QTest::newRow("a CR alone") << QByteArray("\r\n") << QByteArray() << "the password is empty";
        QTest::newRow("128 characters")
            << QByteArray(128, 'p')
            << QByteArray() << "the password has 128 characters: rar takes at most 127 characters (Unicode code "
                               "points, not bytes)";
        QTest::newRow("128 characters of two bytes") << QString(128, QChar(0x416)).toUtf8() << QByteArray()
                                                     << "the password has 128 characters";
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe pass") << QByteArray()
                                   << "the password is not UTF-8 text, which rar needs";
        // 0xD0 opens a two-byte sequence, and the second byte is absent.
        QTest::newRow("a sequence cut at the end") << QByteArray("pass\xd0") << QByteArray() << "the password is not UTF-8 text";
        // C0 AF would decode to 0x2F, a slash, but UTF-8 allows just the shortest form of a
        // character.
        QTest::newRow("an overlong slash") << QByteArray("a\xc0\xaf") << QByteArray() << "the password is not UTF-8 text";
        // ED A0 80 would decode to U+D800, half of a UTF-16 pair and no character by itself.
        QTest::newRow("a surrogate") << QByteArray("a\xed\xa0\x80") << QByteArray() << "the password is not UTF-8 text";
        // F4 90 80 80 would decode to U+110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("a\xf4\x90\x80\x80") << QByteArray() << "the password is not UTF-8 text";
        QTest::newRow("a continuation byte alone") << QByteArray("a\x80z") << QByteArray() << "the password is not UTF-8 text";
    }
    void password()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, password);
        QFETCH(QString, why);
        // The verdict is asked about the line as it was read, not about the whole file, so line
        // ends and later lines do not count.
        const std::string line = ArchivePassword::FirstLine(file.toStdString());
        if (!password.isEmpty())
            QCOMPARE(QByteArray::fromStdString(line), password);
        const QString said = QString::fromUtf8(ArchivePassword::Why(line));
        if (why.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.startsWith(why), qPrintable(said));
    }

    // Each row an art folder below a work folder that also holds
    // "outside.txt" and a folder "elsewhere", which links may lead to.
    void artFolder_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QString>("fault"); // empty: rar may pack it; %work% stands for the work folder
        QTest::newRow("files and folders") << Entries{{"a/b/c.txt", "c"}, {"empty/", {}}, {".hidden", "h"}} << "";
        QTest::newRow("links that stay inside, to a file and to a folder")
            << Entries{{"a/c.txt", "c"}, {"b/to c", "link:../a/c.txt"}, {"b/to a", "link:../a"}, {"top", "link:a"}}
            << "";
        QTest::newRow("a link through a link that stays inside")
            << Entries{{"a/c.txt", "c"}, {"b", "link:a"}, {"d", "link:b/c.txt"}} << "";
        // A loop needs a link back to a folder that the walk is still inside. Neither x/one nor
        // x/two lies below a, so a is simply walked again.
        QTest::newRow("the same folder twice through links is no loop")
            << Entries{{"a/c.txt", "c"}, {"x/one", "link:../a"}, {"x/two", "link:../a"}} << "";
        QTest::newRow("a link to a file outside, absolute")
            << Entries{{"keep.txt", "k"}, {"leak", "link:%work%/outside.txt"}}
            << "the art folder holds a link to what lies outside it: leak -> %work%/outside.txt (that is "
               "%work%/outside.txt); copy it into the folder or remove the link";
        QTest::newRow("a link to a folder outside, relative, deep down")
            << Entries{{"sub/deeper/keep.txt", "k"}, {"sub/deeper/up", "link:../../../elsewhere"}}
            << "the art folder holds a link to what lies outside it: sub/deeper/up -> ../../../elsewhere (that is "
               "%work%/elsewhere)";
        // The folder above holds the art folder, so this could also be called a loop; it must be
        // reported as a link outside.
        QTest::newRow("a link to the folder above")
            << Entries{{"keep.txt", "k"}, {"up", "link:.."}} << "the art folder holds a link to what lies outside it: up -> ..";
        // Comparing paths by their beginning alone would take art-twin for something inside art;
        // the separator after the folder's name has to count.
        QTest::newRow("a link to a folder whose name begins as the art folder's")
            << Entries{{"keep.txt", "k"}, {"twin", "link:../art-twin"}}
            << "the art folder holds a link to what lies outside it: twin -> ../art-twin";
        QTest::newRow("a link that leads nowhere")
            << Entries{{"keep.txt", "k"}, {"gone", "link:missing.txt"}}
            << "the art folder holds a link that leads nowhere: gone -> missing.txt";
        // The system cannot resolve such a link to any place, so it is reported as leading nowhere
        // and not as a loop.
        QTest::newRow("a link to itself leads nowhere")
            << Entries{{"keep.txt", "k"}, {"me", "link:me"}} << "the art folder holds a link that leads nowhere: me -> me";
        QTest::newRow("a link to its own folder")
            << Entries{{"self/keep.txt", "k"}, {"self/self", "link:."}}
            << "the art folder holds a link loop: self/self -> . leads back to a folder that holds it";
        // The target is shown as the link stores it, with its closing slash.
        QTest::newRow("a link to the art folder itself")
            << Entries{{"a/keep.txt", "k"}, {"a/root", "link:../"}}
            << "the art folder holds a link loop: a/root -> ../ leads back to a folder that holds it";
        // From a the walk enters b through "a/to b", and there "b/to a" leads back to a, which it
        // is still inside. The second link is therefore the one named.
        QTest::newRow("two links that lead to each other")
            << Entries{{"a/keep.txt", "k"}, {"b/keep.txt", "k"}, {"a/to b", "link:../b"}, {"b/to a", "link:../a"}}
            << "the art folder holds a link loop: b/to a -> ../a leads back to a folder that holds it";
        // Found through the link "a", named where it lies.
        QTest::newRow("a loop reached through another link, by the link's own place")
            << Entries{{"real/sub/back", "link:../.."}, {"a", "link:real"}}
            << "the art folder holds a link loop: real/sub/back -> ../.. leads back to a folder that holds it";
        QTest::newRow("a link outside comes before a loop")
            << Entries{{"z/self", "link:."}, {"a/leak", "link:%work%/outside.txt"}}
            << "the art folder holds a link to what lies outside it: a/leak -> ";
        QTest::newRow("a FIFO") << Entries{{"keep.txt", "k"}, {"sub/pipe", "fifo"}}
                                << "the art folder holds sub/pipe, which is a FIFO and no file: an archive cannot "
                                   "carry it; remove it";
        QTest::newRow("a socket") << Entries{{"keep.txt", "k"}, {"s", "socket"}}
                                  << "the art folder holds s, which is a socket and no file";
        // Unlike a loop, which is named by the link's own place, a FIFO is named by the path it
        // was reached on: a/pipe, not real/pipe.
        QTest::newRow("a FIFO reached through a link, by the path rar packs")
            << Entries{{"real/pipe", "fifo"}, {"a", "link:real"}} << "the art folder holds a/pipe, which is a FIFO";
        // By name a/pipe comes before b/self, yet the loop is what must be reported, so the kind
        // of fault goes before the order of names.
        QTest::newRow("a loop comes before a FIFO")
            << Entries{{"a/pipe", "fifo"}, {"b/self", "link:."}} << "the art folder holds a link loop: b/self -> .";
    }
    void artFolder()
    {
        QFETCH(Entries, entries);
        QFETCH(QString, fault);
        // Short, so that a socket's path fits its address.
        QTemporaryDir work(QDir::tempPath() + "/ca-XXXXXX");
        QVERIFY(work.isValid());
        // The temporary folder may itself lie behind a link. The messages give resolved paths, so
        // the expected text has to be built from the resolved one too.
        const QString real = QFileInfo(work.path()).canonicalFilePath();
        // What links may lead to outside the art folder. These must exist, or the rows would be
        // refused for a link that leads nowhere.
        FileTree::Make(real, {{"outside.txt", "o"}, {"elsewhere/", {}}, {"art-twin/", {}}});
        // Fills in the real folder in link targets, which cannot be known when the table is
        // written. The fault text gets the same treatment below.
        for (auto it = entries.begin(); it != entries.end(); ++it)
            it.value().replace("%work%", QFile::encodeName(real));
        QVERIFY(MakeEntries(real + "/art", entries));
        fault.replace("%work%", real);
        const QString said = QString::fromUtf8(ArtFolderCheck::Fault(QFile::encodeName(real + "/art").toStdString()));
        // The expected text may stop early, so a row can leave out the resolved place or the
        // advice at the end.
        if (fault.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.startsWith(fault), qPrintable(said));
    }

    // The art folder is walked from its real place, so a link to it names
    // what lies inside it as the folder does.
    void artFolderGivenThroughALink()
    {
        QTemporaryDir work(QDir::tempPath() + "/ca-XXXXXX");
        const QString real = QFileInfo(work.path()).canonicalFilePath();
        // The tree is made from the work folder here, not from the art folder, so that "via" can
        // stand beside art and link to it.
        QVERIFY(MakeEntries(real, {{"art/keep.txt", "k"}, {"art/up", "link:../outside.txt"}, {"outside.txt", "o"},
                                   {"via", "link:art"}}));
        const QString said = QString::fromStdString(ArtFolderCheck::Fault(QFile::encodeName(real + "/via").toStdString()));
        // Compared as a whole, so the advice at the end is fixed as well. The link is named "up",
        // relative to the art folder, with no trace of "via".
        QCOMPARE(said, "the art folder holds a link to what lies outside it: up -> ../outside.txt (that is " + real +
                           "/outside.txt); copy it into the folder or remove the link");
        // A folder that is not there gets a message of its own, as an empty answer would mean that
        // rar may pack it.
        QCOMPARE(QString::fromStdString(ArtFolderCheck::Fault(QFile::encodeName(real + "/missing").toStdString())),
                 "the art folder " + real + "/missing does not exist");
    }
};

// The checks need no window, so the test runs without a display.
QTEST_GUILESS_MAIN(CheckArtTest)
#include "tst_checkart.moc"
