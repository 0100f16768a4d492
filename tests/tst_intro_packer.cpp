#include "FileTree.h"
#include "IntroSettings.h"
#include "IntroRules.h"
#include "JpegPicture.h"
#include "OnScreen.h"
#include "PackerRun.h"
#include "ScreenColour.h"
#include "ScrollTextLines.h"
#include "TestPictures.h"
#include "TemplateReadme.h"
#include "TextFileLines.h"
#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using Files = QMap<QString, QByteArray>;

namespace {

using FileTree::Read;

// Every line, the last one too, ends in a line feed: Lines(1000, "LINE") is 5000 bytes and exactly
// 1000 lines.
QByteArray Lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

// The window's pixels on `screen` that are not those of `other`, but for
// the boxes of the rows below the first.
int UnlikeOutsideBlink(const QImage& screen, const QImage& other)
{
    const QRect blinking = WindowLayout::RowBox(2).united(WindowLayout::RowBox(WindowLayout::RowCount));
    int unlike = 0;
    for (int y = 0; y < WindowLayout::Window.height(); ++y) {
        for (int x = 0; x < WindowLayout::Window.width(); ++x) {
            const QPoint at(x, y);
            if (!blinking.contains(at) && screen.pixel(OnScreen(at)) != other.pixel(OnScreen(at)))
                ++unlike;
        }
    }
    return unlike;
}

// How many pixels of the first row, above the second's box, are far from
// the picture: the glyphs typed there.
int TypedInFirstRow(const QImage& screen, const QImage& picture)
{
    if (screen.isNull())
        return 0;
    int typed = 0;
    const QRect row = WindowLayout::RowBox(1);
    for (int y = row.top(); y < WindowLayout::RowBox(2).top(); ++y) {
        for (int x = row.left(); x <= row.right(); ++x) {
            if (std::abs(qGray(screen.pixel(OnScreen(QPoint(x, y)))) - qGray(picture.pixel(x, y))) > 60)
                ++typed;
        }
    }
    return typed;
}

// Within the suite's time-out of 1,500 s, so that a packer that hangs is
// ended by the test, with all it started, and not left running by CTest.
constexpr int PackMs = 1200000;

PackerRun Pack(const QStringList& arguments)
{
    return PackerRun::Pack(arguments, QProcessEnvironment::systemEnvironment(), PackMs);
}

} // namespace

// The alias is needed here: the comma in QMap<QString, QByteArray> would split the macro's
// argument in two.
Q_DECLARE_METATYPE(Files)

// The packer's side of a group's intro: the template it writes is the
// default intro, byte for byte, and a bad intro folder is refused before
// anything is built, with nothing left in the output folder.
class IntroPackerTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests; if it fails, Qt Test runs none of them.
    void initTestCase()
    {
        QVERIFY(work_.isValid());
        FileTree::Make(work_.filePath("art"), {{"art.txt", "art\n"}});
        QVERIFY(QFile::copy(QStringLiteral(DIVUVAD_SILENT_MP3), work_.filePath("music.mp3")));
    }

    void templateIsTheDefaultIntro()
    {
        const QString folder = work_.filePath("template");
        const PackerRun run = Pack({"--intro-template", folder});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QStringList intro = IntroRules::FileNames() + QStringList{"README.txt", "layout.png"};
        intro.sort();
        QCOMPARE(names, intro);
        QCOMPARE(names.size(), 13);

        // What the build puts into a program from these files is what the
        // default build has put into this one.
        QCOMPARE(Read(folder + "/text.txt"), IntroSettings::TextFile().toByteArray());
        QStringList announcement;
        AppendScrollTextLines(announcement);
        QCOMPARE(TextFileStrings(Read(folder + "/text.txt")), announcement);
        QCOMPARE(announcement.size(), 63);
        QCOMPARE(Read(folder + "/about.txt"), IntroSettings::AboutFile().toByteArray());
        QCOMPARE(Read(folder + "/caption.txt"), IntroSettings::CaptionFile().toByteArray());
        for (const QString& picture : QStringList{"background.jpg", "install.bmp", "install_hover.bmp", "about.bmp",
                                                  "about_hover.bmp", "exit.bmp", "exit_hover.bmp"}) {
            const QByteArray builtIn = Read(IntroSettings::Picture(picture));
            QVERIFY2(!builtIn.isEmpty(), qPrintable(picture));
            QVERIFY2(Read(folder + u'/' + picture) == builtIn, qPrintable(picture));
        }
        // The default icon is built in as an ICO; the template gives the
        // same pixels as a PNG.
        const QImage icon(folder + "/icon.png");
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.convertToFormat(QImage::Format_RGB32),
                 QImage(IntroSettings::Picture(u"icon.png")).convertToFormat(QImage::Format_RGB32));

        // Where the rows and buttons lie: the picture of the layout, and
        // the README's words on the black text and its place.
        QCOMPARE(Read(folder + "/layout.png"), Read(QStringLiteral(DIVUVAD_ASSETS "/layout.png")));
        const QByteArray readme = Read(folder + "/README.txt");
        QCOMPARE(readme, TemplateReadme::Text());
        for (const char* words : {"the text is\nBLACK, in seven rows from x 176 to x 448", "(273 px\nwide)",
                                  "row 1 stands at y 240", "install x 192-272, y 400-440",
                                  "close\nspot (x 321-379, y 194-212", "--preview --intro THIS_FOLDER"})
            QVERIFY2(readme.contains(words), words);

        // The program's own rules take it as it is, its rows readable.
        QProcess check;
        check.start(QStringLiteral(DIVUVAD_CHECKINTRO), {folder});
        QVERIFY(check.waitForFinished(60000));
        QVERIFY2(check.exitCode() == 0, check.readAllStandardError().constData());
        QVERIFY(!check.readAllStandardOutput().contains("warning"));

        // A template is written into a new folder only.
        const PackerRun again = Pack({"--intro-template", folder});
        QVERIFY(again.exitCode != 0);
        QVERIFY2(again.output.contains("pack-release: " + folder + " exists already"), qPrintable(again.output));
    }

    void badIntroIsRefused_data()
    {
        QTest::addColumn<Files>("intro");
        QTest::addColumn<QString>("says");
        using TestPictures::Flat;
        using TestPictures::Jpeg;
        QTest::newRow("a line too wide") << Files{{"text.txt", "OK\n" + QByteArray(40, 'W') + "\n"}}
                                         << "text.txt line 2 is ";
        QTest::newRow("a character the font lacks") << Files{{"text.txt", "A\nB\nABCDEF\xE4\xB8\xAD\n"}}
                                                    << "text.txt line 3, column 7: U+4E2D is not in the font";
        QTest::newRow("invalid UTF-8") << Files{{"text.txt", "OK\nAB\xC3(\n"}}
                                       << "text.txt line 2, column 3: the bytes there are not UTF-8";
        QTest::newRow("0 lines") << Files{{"text.txt", "\xEF\xBB\xBF"}} << "text.txt has no lines";
        QTest::newRow("1,000 lines") << Files{{"text.txt", Lines(1000, "LINE")}} << "text.txt has 1000 lines";
        QTest::newRow("a picture of the wrong size")
            << Files{{"background.jpg", Jpeg({640, 480}, JCS_RGB, false)}}
            << "background.jpg is 640 \u00D7 480; the picture must be 450 \u00D7 475";
        QTest::newRow("a PNG named .jpg") << Files{{"background.jpg", Flat({450, 475}, "PNG")}}
                                          << "background.jpg is a PNG picture";
        QTest::newRow("a CMYK JPEG") << Files{{"background.jpg", Jpeg({450, 475}, JCS_CMYK, false)}}
                                     << "background.jpg is a CMYK JPEG";
        QTest::newRow("a button picture of the wrong size")
            << Files{{"exit_hover.bmp", Flat({49, 33}, "BMP")}}
            << "exit_hover.bmp is 49 \u00D7 33; the picture must be 50 \u00D7 33";
        QTest::newRow("a 0-byte file") << Files{{"caption.txt", {}}} << "caption.txt is empty (0 bytes)";
        QTest::newRow("a cut button picture")
            << Files{{"exit.bmp", Flat({50, 33}, "BMP").chopped(200)}}
            << "exit.bmp cannot be decoded: the file is cut short";
        QTest::newRow("a good file beside a bad one")
            << Files{{"about.txt", "fine\n"}, {"icon.png", Flat({40, 32}, "PNG")}} << "icon.png is 40 \u00D7 32";
    }
    void badIntroIsRefused()
    {
        QFETCH(Files, intro);
        QFETCH(QString, says);
        QTemporaryDir folder;
        FileTree::Make(folder.path(), intro);
        QTemporaryDir out;
        const PackerRun run = Pack({"--build-dir", QStringLiteral(DIVUVAD_PACKER_BUILD_DIR), "--intro", folder.path(),
                                    work_.filePath("art"), work_.filePath("music.mp3"), out.path()});
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("pack-release: the intro is refused: " + says), qPrintable(run.output));
        // Nothing was packed or built for the release.
        QVERIFY2(!run.output.contains("packing") && !run.output.contains("building the program"), qPrintable(run.output));
        const QStringList left = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // A link in the intro folder is never followed: what it leads to, a
    // private file or a device, is not read, let alone built in.
    void introLinksAreRefused_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("says");
        QTest::newRow("a link to a private file") << "@/private.txt"
            << "the intro folder holds a link: caption.txt -> @/private.txt (that is @/private.txt)";
        QTest::newRow("a link that leads nowhere") << "gone.txt"
            << "the intro folder holds a link that leads nowhere: caption.txt -> gone.txt";
        QTest::newRow("a link to /dev/zero") << "/dev/zero"
            << "the intro folder holds a link: caption.txt -> /dev/zero (that is /dev/zero)";
    }
    void introLinksAreRefused()
    {
        QFETCH(QString, target);
        QFETCH(QString, says);
        QTemporaryDir folder;
        FileTree::Make(folder.path(), {{"intro/text.txt", "OK\n"}, {"private.txt", "PRIVATE\n"}});
        QVERIFY(QFile::link(target.replace(u'@', folder.path()), folder.filePath("intro/caption.txt")));
        QTemporaryDir out;
        const PackerRun run = Pack({"--build-dir", QStringLiteral(DIVUVAD_PACKER_BUILD_DIR), "--intro",
                                    folder.filePath("intro"), work_.filePath("art"), work_.filePath("music.mp3"),
                                    out.path()});
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains("pack-release: the intro is refused: " + says.replace(u'@', folder.path())),
                 qPrintable(run.output));
        const QStringList left = QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
    }

    // A preview asked for wrongly says what is wrong before it builds.
    void previewRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("says");
        QTest::newRow("no intro") << QStringList{"--preview"} << "--preview needs --intro DIR (see --help)";
        QTest::newRow("two music files") << QStringList{"--preview", "--intro", "INTRO", "a.mp3", "b.mp3"}
                                         << "--preview takes at most one music file (see --help)";
        QTest::newRow("an option of a pack") << QStringList{"--preview", "--intro", "INTRO", "--windows"}
                                             << "--preview takes --intro DIR and a music file, not --windows (see --help)";
        QTest::newRow("no such folder") << QStringList{"--preview", "--intro", "NOWHERE"}
                                        << "the intro folder NOWHERE does not exist";
        QTest::newRow("no such music") << QStringList{"--preview", "--intro", "INTRO", "NOWHERE/tune.mp3"}
                                       << "the music file NOWHERE/tune.mp3 does not exist";
    }
    void previewRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, says);
        const QString intro = work_.filePath("preview-intro");
        QVERIFY(QDir().mkpath(intro));
        const QString nowhere = work_.filePath("nowhere");
        arguments.replaceInStrings("INTRO", intro).replaceInStrings("NOWHERE", nowhere);
        says.replace("NOWHERE", nowhere);
        const PackerRun run = Pack(arguments);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.output, "pack-release: " + says + u'\n');
    }

    // A picture too dark under a row is warned about and the run goes on:
    // here it stops at the next check, a music file that does not play.
    void darkRowIsWarnedAbout()
    {
        QImage picture(450, 475, QImage::Format_RGB32);
        picture.fill(qRgb(230, 230, 230));
        const QRect row5 = WindowLayout::RowBox(5);
        for (int y = row5.top(); y <= row5.bottom(); ++y) {
            for (int x = row5.left(); x <= row5.right(); ++x)
                picture.setPixel(x, y, qRgb(20, 20, 20));
        }
        QTemporaryDir folder;
        QVERIFY(picture.save(folder.filePath("background.jpg"), "JPEG", 95));
        FileTree::Make(work_.filePath("noise"), {{"noise.mp3", QByteArray(4096, 'x')}});
        QTemporaryDir out;
        const PackerRun run = Pack({"--build-dir", QStringLiteral(DIVUVAD_PACKER_BUILD_DIR), "--intro", folder.path(),
                                    work_.filePath("art"), work_.filePath("noise/noise.mp3"), out.path()});
        QVERIFY2(run.output.contains("pack-release: warning: background.jpg: the text is black, and the picture is "
                                     "too dark under row 5 (contrast 1."),
                 qPrintable(run.output));
        QVERIFY2(!run.output.contains("the intro is refused"), qPrintable(run.output));
        QVERIFY2(run.exitCode != 0 && run.output.contains("cannot be played"), qPrintable(run.output));
    }

    // A release packed with an intro folder of its own shows it: the real
    // program, from the release folder, on a real X server.
    void releaseShowsItsIntro()
    {
        const QString intro = work_.filePath("intro");
        for (const char* folder : {"text", "background", "caption"}) {
            const QString from = QStringLiteral(DIVUVAD_SOURCE_DIR "/tests/intro/") + QLatin1String(folder);
            for (const QString& name : QDir(from).entryList(QDir::Files))
                QVERIFY(QDir().mkpath(intro) && QFile::copy(from + u'/' + name, intro + u'/' + name));
        }
        QTemporaryDir out;
        const PackerRun run = Pack({"--build-dir", QStringLiteral(DIVUVAD_PACKER_BUILD_DIR), "--name", "divuvad02",
                                    "--intro", intro, work_.filePath("art"), work_.filePath("music.mp3"), out.path()});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        const QString program = out.filePath("divuvad02/divuvad");
        // The announcement is built into the program, byte for byte.
        QVERIFY(Read(program).contains(Read(intro + "/text.txt")));
        // The background's metadata, a camera's serial among it, is not.
        QVERIFY(Read(intro + "/background.jpg").contains("4711-SECRET"));
        QVERIFY(!Read(program).contains("4711-SECRET"));

        XSession x;
        QVERIFY2(x.Start(), "Xvfb does not start");
        QProcess released;
        const QString window = x.StartProgram(released, program, {}, out.filePath("divuvad02"));
        QVERIFY2(!window.isEmpty(), "the release shows no window");
        JpegPicture picture(Read(intro + "/background.jpg"));
        const QImage background = picture.Bitmap();
        const QImage defaultBackground(QStringLiteral(DIVUVAD_SOURCE_DIR "/assets/background.jpg"));
        // The group's picture, sampled away from the buttons and the rows;
        // the window may be mapped a moment before it is first painted.
        const QList<QPoint> bare{QPoint(10, 10), QPoint(100, 100), QPoint(200, 60), QPoint(60, 350),
                                 QPoint(400, 180), QPoint(150, 460), QPoint(440, 470)};
        const auto differs = [&](const QImage& screen) {
            for (const QPoint at : bare) {
                if (!ScreenColour::Near(screen.pixel(OnScreen(at)), background.pixel(at), 8))
                    return QStringLiteral("picture differs at %1,%2").arg(at.x()).arg(at.y());
            }
            return QString();
        };
        QString difference = QStringLiteral("no screenshot");
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired() && !difference.isEmpty(); QTest::qWait(200))
            difference = differs(x.Screenshot());
        // Install unpacks the art pack and says so under the group's caption.
        x.Click(OnScreen(WindowLayout::InstallButton.center()));
        const QString box = x.WindowNamed(QStringLiteral("^Northwind Crew$"), true);
        released.kill();
        released.waitForFinished(10000);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        int unlikeDefault = 0;
        for (const QPoint at : bare)
            unlikeDefault += ScreenColour::Near(background.pixel(at), defaultBackground.pixel(at), 8) ? 0 : 1;
        QVERIFY(unlikeDefault > 3);
        QVERIFY2(!box.isEmpty(), "no box captioned Northwind Crew");
        QCOMPARE(Read(out.filePath("divuvad02/divuvad02/art.txt")), QByteArray("art\n"));

        // The preview of the same folder, a line on, shows the frame that
        // the release comes to once its first line is typed. The rows below
        // the first are left out: the cursor blinks there in each at a time
        // of its own.
        x.Xdotool({"mousemove", "--sync", "0", "0"});
        QProcess preview;
        QVERIFY(!x.StartProgram(preview, QStringLiteral(DIVUVAD_PREVIEW), {intro}).isEmpty());
        QImage previewed;
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired() && !differs(previewed).isEmpty();
             QTest::qWait(200))
            previewed = x.Screenshot();
        x.Xdotool({"key", "Down"});
        // The frame to compare is the one with the whole first line: the
        // key types it at once, and should the key come late on a loaded
        // machine, the typewriter gets there on its own. Either way the
        // first row then stands still while the second is typed.
        for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QTest::qWait(200)) {
            const QImage before = x.Screenshot();
            QTest::qWait(700);
            previewed = x.Screenshot();
            if (TypedInFirstRow(previewed, background) >= 100 && UnlikeOutsideBlink(before, previewed) == 0)
                break;
        }
        preview.kill();
        preview.waitForFinished(10000);
        QVERIFY2(differs(previewed).isEmpty(), "the preview does not show the folder's picture");
        QVERIFY2(TypedInFirstRow(previewed, background) >= 100, "the preview's key types no line");
        QVERIFY2(x.StartProgram(released, program, {}, out.filePath("divuvad02")) != QString(), "no release window");
        int unlike = -1;
        for (QDeadlineTimer deadline(30000); !deadline.hasExpired() && unlike != 0; QTest::qWait(100))
            unlike = UnlikeOutsideBlink(x.Screenshot(), previewed);
        released.kill();
        released.waitForFinished(10000);
        QVERIFY2(unlike == 0, qPrintable(QStringLiteral("%1 pixels of the release differ from the preview").arg(unlike)));
    }

private:
    QTemporaryDir work_;
};

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    IntroPackerTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_intro_packer.moc"
