#include "FileTree.h"
#include "WindowLayout.h"
#include "IntroRules.h"
#include "IntroSettings.h"
#include "IntroTexts.h"
#include "JpegPicture.h"
#include "JpegSegments.h"
#include "ModalBoxWatcher.h"
#include "ShownWindowTest.h"
#include "TestMain.h"
#include "TextFileLines.h"
#include "IntroWindow.h"
#include "ClickablePicture.h"
#include "RowLabel.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>

namespace {

// The intro folder that this test program was built with, as the test's
// environment names it (empty for the default intro), and the defaults that
// stand in for the files it lacks.
const QString Folder = qEnvironmentVariable("DIVUVAD_INTRO_FOLDER");
const QString Assets = QStringLiteral(DIVUVAD_ASSETS);

// The file that the window must show for `name`: the folder's own, or the
// default.
QString Expected(const QString& name)
{
    if (!Folder.isEmpty() && QFile::exists(Folder + u'/' + name))
        return Folder + u'/' + name;
    return Assets + u'/' + (name == u"icon.png" ? QStringLiteral("mainicon.ico") : name);
}

using FileTree::Read;

// Points of the window where neither a button nor a row lies over the
// picture.
const QList<QPoint> Bare{{3, 3}, {100, 120}, {440, 20}, {300, 200}, {60, 460}, {170, 380}, {445, 470}};

// The pixels of `shown` that must be those of `bitmap`: all but its key
// colour, which lets the picture beneath through.
void VerifyKeyed(const QImage& shown, const QImage& bitmap)
{
    const QImage picture = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb key = picture.pixel(0, picture.height() - 1);
    int compared = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == key)
                continue;
            ++compared;
            if (shown.pixel(x, y) != picture.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, the bitmap's is %4")
                                     .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(picture.pixel(x, y), 8, 16)));
        }
    }
    QVERIFY(compared > 0);
}

} // namespace

// The window of a program built with an intro folder: every file that the
// folder gives is shown, every file that it lacks is the default.
class IntroTest : public ShownWindowTest {
    Q_OBJECT

private slots:
    void shows_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : IntroRules::FileNames())
            QTest::newRow(qPrintable(name + (Expected(name).startsWith(Assets) ? " (default)" : " (given)"))) << name;
    }
    void shows()
    {
        QFETCH(QString, name);
        const QString expected = Expected(name);
        QVERIFY2(QFile::exists(expected), qPrintable(expected));
        if (name == u"text.txt")
            VerifyText(expected);
        else if (name == u"background.jpg")
            VerifyBackground(expected);
        else if (name == u"about.txt")
            VerifyAbout(expected);
        else if (name == u"caption.txt")
            VerifyCaption(expected);
        else if (name == u"icon.png")
            VerifyIcon(expected);
        else
            VerifyButton(name, expected);
    }

private:
    void VerifyText(const QString& expected)
    {
        const QStringList lines = TextFileStrings(Read(expected));
        QCOMPARE(*introWindow_->ScrollText, lines);
        // The first line is typed into the first row, after its blink.
        QDeadlineTimer deadline(60000);
        while (introWindow_->TypewriterRows()[0]->Caption() != lines.front() && !deadline.hasExpired())
            QTest::qWait(50);
        QCOMPARE(introWindow_->TypewriterRows()[0]->Caption(), lines.front());
    }

    void VerifyBackground(const QString& expected)
    {
        // What is built in is the picture without its metadata, which
        // the group's test picture carries: a comment and EXIF that name
        // a camera's serial.
        const QByteArray builtIn = Read(IntroSettings::Picture(u"background.jpg"));
        QCOMPARE(builtIn, JpegSegments::WithoutMetadata(Read(expected)));
        QVERIFY(!builtIn.contains("4711-SECRET"));
        JpegPicture picture(Read(expected));
        const QImage bitmap = picture.Bitmap();
        QCOMPARE(bitmap.size(), QSize(450, 475));
        const QImage shot = introWindow_->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint& at : Bare) {
            QVERIFY(shot.rect().contains(at));
            QCOMPARE(shot.pixel(at), bitmap.pixel(at));
        }
    }

    void VerifyAbout(const QString& expected)
    {
        QTest::keyClick(Window(), Qt::Key_F1);
        QCOMPARE(int(watcher_.Boxes().size()), 1);
        QCOMPARE(watcher_.Boxes().front().caption, QStringLiteral("About"));
        QCOMPARE(watcher_.Boxes().front().text, TextFileStrings(Read(expected)).join(u'\n'));
        // Tags in a group's text are characters like any other.
        QCOMPARE(watcher_.Boxes().front().shown, watcher_.Boxes().front().text);
    }

    void VerifyCaption(const QString& expected)
    {
        const QString caption = SuccessCaption();
        QCOMPARE(caption, TextFileStrings(Read(expected)).value(0));
        QVERIFY(!caption.isEmpty());
    }

    void VerifyIcon(const QString& expected)
    {
        const QImage icon(expected);
        QVERIFY(!icon.isNull());
        const QIcon shown = QGuiApplication::windowIcon();
        QVERIFY(shown.availableSizes().contains(icon.size()));
        QCOMPARE(shown.pixmap(icon.size()).toImage().convertToFormat(QImage::Format_RGB32),
                 icon.convertToFormat(QImage::Format_RGB32));
        // Every size a desktop asks for, and none larger, whatever the
        // size of the file: X11 takes them all in one request.
        QList<QSize> sizes = shown.availableSizes();
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        QCOMPARE(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    }

    // A button's picture where the mouse is not, and its hover picture when
    // the mouse is over the button.
    void VerifyButton(const QString& name, const QString& expected)
    {
        const QString bitmap = name.chopped(4);
        const auto art = std::find_if(WindowLayout::ButtonPictures.begin(), WindowLayout::ButtonPictures.end(),
                                      [&](const WindowLayout::ButtonPicture& b) { return bitmap == QLatin1String(b.bitmap); });
        QVERIFY(art != WindowLayout::ButtonPictures.end());
        const QRect place = art->place;
        if (bitmap.endsWith(u"_hover")) {
            QTest::mouseMove(Window(), place.center());
            auto* hover = introWindow_->findChild<ClickablePicture*>(QLatin1String(art->name));
            QDeadlineTimer deadline(30000);
            while (!hover->PictureShown() && !deadline.hasExpired())
                QTest::qWait(20);
            QVERIFY(hover->PictureShown());
        } else {
            QTest::mouseMove(Window(), QPoint(60, 60));
        }
        const QImage shot = introWindow_->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
        VerifyKeyed(shot, QImage(expected));
    }
};

DIVUVAD_TEST_MAIN(IntroTest)
#include "tst_intro.moc"
