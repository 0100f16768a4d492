#include "WindowLayout.h"
#include "OnScreen.h"
#include "ScreenColour.h"
#include "XSession.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The colours that the preview draws its notes in.
constexpr QRgb FaultColour = 0xffb00020;
constexpr QRgb WarningColour = 0xffffc400;

// Where no button and no row lies, and where the preview's notes begin.
constexpr QPoint Bare{300, 200};
constexpr QPoint Note{10, 10};

using ScreenColour::Near;

// How far the screen's colours may lie from those the preview paints.
constexpr int Slack = 10;

// A background of one colour, with the box of row `darkRow` (0: none)
// black.
QImage Background(QRgb colour, int darkRow = 0)
{
    QImage picture(450, 475, QImage::Format_RGB32);
    picture.fill(colour);
    if (darkRow > 0) {
        const QRect box = WindowLayout::RowBox(darkRow);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                picture.setPixel(x, y, qRgb(10, 10, 10));
        }
    }
    return picture;
}

// How many pixels of rows 1 and 2 are dark: the glyphs typed there.
int DarkInFirstRows(const QImage& screen)
{
    int dark = 0;
    const QRect rows(WindowLayout::RowAt(1), WindowLayout::RowAt(3) + QPoint(WindowLayout::RowBox(1).width() - 1, -1));
    for (int y = rows.top(); y <= rows.bottom(); ++y) {
        for (int x = rows.left(); x <= rows.right(); ++x) {
            if (qGray(screen.pixel(OnScreen(QPoint(x, y)))) < 80)
                ++dark;
        }
    }
    return dark;
}

} // namespace

// The preview program on a real X server: a saved change to the intro folder
// shows while it runs, also one that keeps the file's size and time, a refused file is drawn over the window until it is
// mended, a dark picture under a row is warned about.
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(x_.Start(), "Xvfb does not start"); }

    void init() { QVERIFY(folder_.isValid()); }

    void cleanup()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
        output_.clear();
        for (const QString& name : QDir(folder_.path()).entryList(QDir::Files))
            QFile::remove(folder_.filePath(name));
    }

    // A new picture that an editor puts in the old one's place, then a text
    // written over in place: each shows while the preview runs.
    void seesChanges()
    {
        Write("text.txt", "II\nII\nII\nII\nII\n");
        QVERIFY(Background(qRgb(220, 220, 220)).save(folder_.filePath("background.jpg"), "JPEG", 100));
        Start();
        QVERIFY2(Until([](const QImage& screen) { return Near(screen.pixel(OnScreen(Bare)), qRgb(220, 220, 220), Slack); }),
                 "the folder's picture is not shown");

        const QString replacement = folder_.filePath("new.jpg.tmp");
        QVERIFY(Background(qRgb(250, 200, 120)).save(replacement, "JPEG", 100));
        QVERIFY(std::rename(QFile::encodeName(replacement).constData(),
                            QFile::encodeName(folder_.filePath("background.jpg")).constData())
                == 0);
        QVERIFY2(Until([](const QImage& screen) { return Near(screen.pixel(OnScreen(Bare)), qRgb(250, 200, 120), Slack); }),
                 "the changed picture is not shown");

        // Three lines on: the first rows hold the narrow lines.
        x_.Xdotool({"key", "Down", "Down", "Down"});
        int before = 0;
        QVERIFY2(Until([&before](const QImage& screen) { return (before = DarkInFirstRows(screen)) > 0; }),
                 "the keys do not type the next lines");

        Write("text.txt", "WWWWWWWWWWWW\nWWWWWWWWWWWW\nWWWWWWWWWWWW\nWWWWWWWWWWWW\n");
        QVERIFY2(Until([before](const QImage& screen) { return DarkInFirstRows(screen) > 4 * before; }),
                 qPrintable(QStringLiteral("the changed text is not shown (%1 dark pixels before)").arg(before)));
        QCOMPARE(program_.state(), QProcess::Running);
    }

    void seesSameSizeReplacement_data()
    {
        QTest::addColumn<bool>("newFile");
        QTest::newRow("written over in place, its time set back") << false;
        QTest::newRow("a new file in its place, with the old one's time") << true;
    }

    // An hour-old text written over with one of the same size and time, as
    // a program that keeps times does: the poll does not read a file whose
    // stamp stays, so only the change time, or the new file's number, can
    // tell.
    void seesSameSizeReplacement()
    {
        QFETCH(bool, newFile);
        const QByteArray narrow = "............\n............\n............\n............\n";
        const QByteArray wide = "WWWWWWWWWWWW\nWWWWWWWWWWWW\nWWWWWWWWWWWW\nWWWWWWWWWWWW\n";
        Write("text.txt", narrow);
        const QDateTime hourAgo = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 3600);
        SetTime("text.txt", hourAgo);
        Start();
        x_.Xdotool({"key", "Down", "Down", "Down"});
        int before = 0;
        QVERIFY2(Until([&before](const QImage& screen) { return (before = DarkInFirstRows(screen)) > 0; }),
                 "the keys do not type the next lines");

        const char* name = newFile ? "text.txt.new" : "text.txt";
        Write(name, wide);
        SetTime(name, hourAgo);
        if (newFile) {
            QVERIFY(std::rename(QFile::encodeName(folder_.filePath(name)).constData(),
                                QFile::encodeName(folder_.filePath("text.txt")).constData())
                    == 0);
        }
        QCOMPARE(QFileInfo(folder_.filePath("text.txt")).lastModified(), hourAgo);
        QCOMPARE(QFileInfo(folder_.filePath("text.txt")).size(), wide.size());
        QVERIFY2(Until([before](const QImage& screen) { return DarkInFirstRows(screen) > 4 * before; }),
                 qPrintable(QStringLiteral("the changed text is not shown (%1 dark pixels before)").arg(before)));
    }

    // A refused file: its message over the window, which stays, until the
    // file is mended.
    void refusedFileShowsItsMessage()
    {
        QVERIFY(Background(qRgb(220, 220, 220)).save(folder_.filePath("background.jpg"), "JPEG", 100));
        Start();
        QVERIFY(Until([](const QImage& screen) { return Near(screen.pixel(OnScreen(Note)), qRgb(220, 220, 220), Slack); }));

        Write("text.txt", "BAD\tTAB\n");
        QVERIFY2(Until([](const QImage& screen) { return Near(screen.pixel(OnScreen(Note)), FaultColour, Slack); }),
                 "no message over the window");
        QVERIFY2(Says("refused: text.txt line 1, column 4: U+0009 is a control character"), output_.constData());
        QVERIFY(x_.IsShown(window_));
        QCOMPARE(program_.state(), QProcess::Running);

        Write("text.txt", "GOOD\n");
        QVERIFY2(Until([](const QImage& screen) { return Near(screen.pixel(OnScreen(Note)), qRgb(220, 220, 220), Slack); }),
                 "the message stays after the file was mended");
        QVERIFY2(Says("mended"), output_.constData());
        QVERIFY(x_.IsShown(window_));
    }

    // A picture too dark under row 5 is shown, with a warning that names
    // that row.
    void warnsAboutDarkRows()
    {
        QVERIFY(Background(qRgb(220, 220, 220), 5).save(folder_.filePath("background.jpg"), "JPEG", 100));
        Start();
        QVERIFY2(Until([](const QImage& screen) { return Near(screen.pixel(OnScreen(Note)), WarningColour, Slack); }),
                 "no warning over the window");
        QVERIFY(Near(x_.Screenshot().pixel(OnScreen(Bare)), qRgb(220, 220, 220), Slack));
        QVERIFY2(Says("warning: background.jpg: the text is black, and the picture is too dark under row 5 (contrast 1."),
                 output_.constData());
    }

private:
    void Write(const char* name, const QByteArray& bytes)
    {
        QFile file(folder_.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    void SetTime(const char* name, const QDateTime& time)
    {
        QFile file(folder_.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
    }

    void Start()
    {
        window_ = x_.StartProgram(program_, QStringLiteral(DIVUVAD_PREVIEW), {folder_.path()});
        QVERIFY(!window_.isEmpty());
    }

    // Whether the program says `text` on its standard output within a
    // generous bound.
    bool Says(const QByteArray& text)
    {
        QDeadlineTimer deadline(20000);
        while (!output_.contains(text) && !deadline.hasExpired()) {
            program_.waitForReadyRead(100);
            output_ += program_.readAllStandardOutput();
        }
        return output_.contains(text);
    }

    // Whether the screen comes to pass `test` within a generous bound.
    bool Until(const std::function<bool(const QImage&)>& test)
    {
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            if (test(x_.Screenshot()))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    XSession x_;
    QTemporaryDir folder_;
    QProcess program_;
    QString window_;
    QByteArray output_;
};

QTEST_GUILESS_MAIN(PreviewTest)
#include "tst_preview.moc"
