#include "FormLayout.h"
#include "IntroRules.h"
#include "JpegPicture.h"
#include "RowContrast.h"
#include "TLabel.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>


namespace {

using TestPictures::Jpeg;

QByteArray Picture(QSize size, const char* format)
{
    return TestPictures::Flat(size, format);
}

QByteArray Lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString Assets = QStringLiteral(DIVUVAD_ASSETS);

// A background of `grey`, with the boxes of `rows` filled with `rowGrey`.
QImage Background(int grey, const QList<int>& rows = {}, int rowGrey = 0)
{
    QImage picture(IntroRules::BackgroundSize, QImage::Format_RGB32);
    picture.fill(qRgb(grey, grey, grey));
    for (int row : rows) {
        const QRect box = FormLayout::RowBox(row);
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                picture.setPixel(x, y, qRgb(rowGrey, rowGrey, rowGrey));
        }
    }
    return picture;
}

} // namespace

class IntroRulesTest : public QObject {
    Q_OBJECT

private slots:
    // What the program can show, from the default files to the edges of
    // every rule.
    void accepted_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        for (const QString& name : IntroRules::FileNames())
            QTest::newRow(qPrintable("default " + name)) << name << Read(Assets + u'/' + name);
        QTest::newRow("grey JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_GRAYSCALE, false);
        QTest::newRow("baseline JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_RGB, false);
        QTest::newRow("progressive JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_RGB, true);
        QTest::newRow("999 lines") << "text.txt" << Lines(999, "LINE");
        QTest::newRow("one empty line") << "text.txt" << QByteArray("\n");
        QTest::newRow("byte order mark and CRLF") << "text.txt" << QByteArray("\xEF\xBB\xBFONE\r\n\r\nTWO\r\n");
        QTest::newRow("no line break at the end") << "text.txt" << QByteArray("ONE\nTWO");
        QTest::newRow("accented capitals") << "text.txt" << QByteArray("M\xC3\x89LA\n");
        QTest::newRow("12 about lines of 60") << "about.txt" << Lines(12, QByteArray(60, 'x'));
        QTest::newRow("about line of 60 non-ASCII") << "about.txt" << QByteArray("\xC3\xA9").repeated(60);
        QTest::newRow("caption of 40") << "caption.txt" << QByteArray(40, 'c');
        QTest::newRow("caption of 1, no line break") << "caption.txt" << QByteArray("c");
        QTest::newRow("icon of 32") << "icon.png" << Picture({32, 32}, "PNG");
        QTest::newRow("icon of 256") << "icon.png" << Picture({256, 256}, "PNG");
        QTest::newRow("exit button") << "exit_hover.bmp" << Picture({50, 33}, "BMP");
    }
    void accepted()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QVERIFY(!content.isEmpty());
        QCOMPARE(IntroRules(TLabel::LabelFont()).CheckFile(name, content), QString());
    }

    // Every file that would not show as the default does, with the message
    // that says what to change.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        QTest::newRow("character the font lacks") << "text.txt" << QByteArray("A\nB\nABCDEF\xE4\xB8\xAD\n")
            << "text.txt line 3, column 7: U+4E2D is not in the font";
        QTest::newRow("tab") << "text.txt" << QByteArray("A\tB\n") << "text.txt line 1, column 2: U+0009 is a control character; a row shows only printable characters";
        QTest::newRow("invalid UTF-8") << "text.txt" << QByteArray("OK\nAB\xC3(\n")
            << "text.txt line 2, column 3: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("Latin-1") << "text.txt" << QByteArray("ok\n\nM\xC9LA\n")
            << "text.txt line 3, column 2: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("overlong form") << "text.txt" << QByteArray("\xC0\xAF\n")
            << "text.txt line 1, column 1: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("surrogate") << "text.txt" << QByteArray("AB\xED\xA0\x80\n")
            << "text.txt line 1, column 3: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("cut off at the end") << "text.txt" << QByteArray("AB\xE4\xB8")
            << "text.txt line 1, column 3: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("0 lines") << "text.txt" << QByteArray("\xEF\xBB\xBF")
            << "text.txt has no lines; the typewriter types 1 to 999";
        QTest::newRow("1,000 lines") << "text.txt" << Lines(1000, "LINE")
            << "text.txt has 1000 lines; the typewriter types 1 to 999";
        QTest::newRow("0-byte text") << "text.txt" << QByteArray()
            << "text.txt is empty (0 bytes); it must hold 1 to 999 lines of UTF-8 text";

        QTest::newRow("picture of the wrong size") << "background.jpg" << Jpeg({640, 480}, JCS_RGB, false)
            << "background.jpg is 640 \u00D7 480; the picture must be 450 \u00D7 475";
        QTest::newRow("picture a pixel short") << "background.jpg" << Jpeg({450, 474}, JCS_RGB, true)
            << "background.jpg is 450 \u00D7 474; the picture must be 450 \u00D7 475";
        QTest::newRow("PNG named .jpg") << "background.jpg" << Picture({450, 475}, "PNG")
            << "background.jpg is a PNG picture; it must be a JPEG of 450 \u00D7 475";
        QTest::newRow("CMYK JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_CMYK, false)
            << "background.jpg is a CMYK JPEG; the picture must be in RGB colour or grey";
        QTest::newRow("not a picture") << "background.jpg" << QByteArray("hello\n")
            << "background.jpg is not a JPEG picture; it must be a JPEG of 450 \u00D7 475";
        QTest::newRow("0-byte picture") << "background.jpg" << QByteArray()
            << "background.jpg is empty (0 bytes); it must be a JPEG of 450 \u00D7 475";

        QTest::newRow("13 about lines") << "about.txt" << Lines(13, "x")
            << "about.txt has 13 lines; the About box shows 1 to 12";
        QTest::newRow("about line of 61") << "about.txt" << QByteArray("ok\n") + QByteArray(61, 'x')
            << "about.txt line 2 has 61 characters; a line of the About box holds at most 60";
        QTest::newRow("about not UTF-8") << "about.txt" << QByteArray("\xFF\n")
            << "about.txt line 1, column 1: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("about with a tab") << "about.txt" << QByteArray("ok\nCODE\tZEP\n")
            << "about.txt line 2, column 5: U+0009 is a control character; the About box shows only printable characters";
        QTest::newRow("caption with an escape") << "caption.txt" << QByteArray("A\x1B[31m\n")
            << "caption.txt line 1, column 2: U+001B is a control character; a caption shows only printable characters";
        QTest::newRow("caption of 2 lines") << "caption.txt" << QByteArray("a\nb\n")
            << "caption.txt has 2 lines; the caption is one line of 1 to 40 characters";
        QTest::newRow("caption of 41") << "caption.txt" << QByteArray(41, 'c')
            << "caption.txt has 41 characters; the caption holds 1 to 40";
        QTest::newRow("empty caption line") << "caption.txt" << QByteArray("\n")
            << "caption.txt has 0 characters; the caption holds 1 to 40";
        QTest::newRow("0-byte caption") << "caption.txt" << QByteArray()
            << "caption.txt is empty (0 bytes); it must hold one line of 1 to 40 characters";

        QTest::newRow("icon not square") << "icon.png" << Picture({48, 32}, "PNG")
            << "icon.png is 48 \u00D7 32; the icon must be square, at least 32 \u00D7 32";
        QTest::newRow("icon too small") << "icon.png" << Picture({16, 16}, "PNG")
            << "icon.png is 16 \u00D7 16; the icon must be square, at least 32 \u00D7 32";
        QTest::newRow("BMP named .png") << "icon.png" << Picture({32, 32}, "BMP")
            << "icon.png is a BMP picture; it must be a square PNG of at least 32 \u00D7 32";
        QTest::newRow("0-byte icon") << "icon.png" << QByteArray()
            << "icon.png is empty (0 bytes); it must be a square PNG of at least 32 \u00D7 32";

        QTest::newRow("button of the wrong size") << "install.bmp" << Picture({80, 40}, "BMP")
            << "install.bmp is 80 \u00D7 40; the picture must be 79 \u00D7 35, as the default is";
        QTest::newRow("hover of the wrong size") << "about_hover.bmp" << Picture({79, 35}, "BMP")
            << "about_hover.bmp is 79 \u00D7 35; the picture must be 73 \u00D7 36, as the default is";
        QTest::newRow("JPEG named .bmp") << "exit.bmp" << Jpeg({50, 33}, JCS_RGB, false)
            << "exit.bmp is a JPEG picture; it must be a BMP of 50 \u00D7 33";
        QTest::newRow("0-byte button") << "exit_hover.bmp" << QByteArray()
            << "exit_hover.bmp is empty (0 bytes); it must be a BMP of 50 \u00D7 33";

        QTest::newRow("misspelt name") << "Text.txt" << QByteArray("A\n")
            << "Text.txt is not a file of an intro; an intro folder holds text.txt, background.jpg, about.txt, "
               "caption.txt, icon.png, install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp, "
               "exit_hover.bmp, README.txt and layout.png";
    }
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QCOMPARE(IntroRules(TLabel::LabelFont()).CheckFile(name, content), message);
    }

    // A line too wide for its row is measured in the rows' own font, which
    // the window's labels are given too.
    void lineTooWide_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("W") << QByteArray("OK\n") + QByteArray(40, 'W') + '\n' << 2;
        QTest::newRow("the longest default line and one more") << QByteArray("Kraxx    - LORES          - CO-LEADER MM\n") << 1;
    }
    void lineTooWide()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        const QString message = IntroRules(TLabel::LabelFont()).CheckFile(QStringLiteral("text.txt"), text);
        const QRegularExpression form(QStringLiteral(
            "^text\\.txt line (\\d+) is (\\d+) px wide; a row holds 273 px, from its left edge to the window's$"));
        const QRegularExpressionMatch match = form.match(message);
        QVERIFY2(match.hasMatch(), qPrintable(message));
        QCOMPARE(match.captured(1).toInt(), line);
        const QString wide = QString::fromUtf8(TextFileLine(text, line));
        QCOMPARE(match.captured(2).toInt(), QFontMetrics(TLabel::LabelFont()).horizontalAdvance(wide));
        QVERIFY(match.captured(2).toInt() > 273);
    }

    // A folder: a name that is no intro file is refused before any file is
    // read, a folder under a file's name is refused, and the tool that the
    // packer runs says what the rules say.
    void folder_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        QTest::newRow("the default files and a README") << QStringList{"text.txt", "background.jpg", "README.txt"} << "";
        QTest::newRow("the template's layout picture") << QStringList{"text.txt", "layout.png"} << "";
        QTest::newRow("a misspelt file") << QStringList{"text.txt", "Background.JPG"}
            << "Background.JPG is not a file of an intro; an intro folder holds text.txt, background.jpg, about.txt, "
               "caption.txt, icon.png, install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp, "
               "exit_hover.bmp, README.txt and layout.png";
        QTest::newRow("a folder named as a file") << QStringList{"icon.png/"}
            << "icon.png is not a file; it must be a square PNG of at least 32 \u00D7 32";
        QTest::newRow("a bad file among good ones") << QStringList{"text.txt", "caption.txt!"}
            << "caption.txt is empty (0 bytes); it must hold one line of 1 to 40 characters";
    }
    void folder()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString& file : files) {
            if (file.endsWith(u'/')) {
                QVERIFY(QDir(dir.path()).mkdir(file.chopped(1)));
                continue;
            }
            // A name ending in "!" is written empty; the others are the
            // default files.
            const bool empty = file.endsWith(u'!');
            const QString name = empty ? file.chopped(1) : file;
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            if (!empty)
                out.write(Read(Assets + u'/' + name.toLower()).isEmpty() ? QByteArray("README\n")
                                                                         : Read(Assets + u'/' + name.toLower()));
        }
        QCOMPARE(IntroRules(TLabel::LabelFont()).CheckFolder(dir.path()), message);

        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), message + u'\n');
    }

    // The rows are black: a row whose box lies on a dark picture is named,
    // with its contrast; the others are not, and the neighbours of a dark
    // row's box, which overlap it by a few pixels, stay readable.
    void contrast_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("warning");
        QTest::newRow("light") << Background(230) << QList<int>{} << "";
        QTest::newRow("dark") << Background(40) << QList<int>{1, 2, 3, 4, 5, 6, 7}
            << "background.jpg: the text is black, and the picture is too dark under rows 1, 2, 3, 4, 5, 6 and 7 "
               "(contrast 1.4:1, 1.4:1, 1.4:1, 1.4:1, 1.4:1, 1.4:1 and 1.4:1 against black; 3:1 or more reads "
               "well); a lighter picture there makes the text readable";
        QTest::newRow("dark only under row 5") << Background(230, {5}, 20) << QList<int>{5}
            << "background.jpg: the text is black, and the picture is too dark under row 5 (contrast 1.1:1 "
               "against black; 3:1 or more reads well); a lighter picture there makes the text readable";
        // Grey 89 is 0.1 in linear light, which is 3:1 against black.
        QTest::newRow("just too dark") << Background(88) << QList<int>{1, 2, 3, 4, 5, 6, 7} << "*";
        QTest::newRow("just light enough") << Background(90) << QList<int>{} << "";
        QImage beside = Background(230);
        for (int y = 0; y < beside.height(); ++y) {
            for (int x = 0; x < FormLayout::FirstRow.x(); ++x)
                beside.setPixel(x, y, qRgb(0, 0, 0));
        }
        QTest::newRow("dark left of the rows") << beside << QList<int>{} << "";
        QTest::newRow("the default picture") << JpegPicture(Read(Assets + QStringLiteral("/background.jpg"))).Bitmap()
            << QList<int>{} << "";
    }
    void contrast()
    {
        QFETCH(QImage, picture);
        QFETCH(QList<int>, rows);
        QFETCH(QString, warning);
        QCOMPARE(RowContrast::DimRows(picture), rows);
        if (warning != u"*")
            QCOMPARE(RowContrast::Warning(picture), warning);
        QCOMPARE(RowContrast::Warning(picture).isEmpty(), rows.isEmpty());
    }

    // The tool warns about the rows and still passes the folder.
    void contrastTool_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QString>("warning");
        QTest::newRow("light") << Background(230) << "";
        QTest::newRow("dark only under row 5") << Background(230, {5}, 20) << "warning: background.jpg: the text "
            "is black, and the picture is too dark under row 5 (contrast 1.1:1 against black; 3:1 or more reads "
            "well); a lighter picture there makes the text readable\n";
    }
    void contrastTool()
    {
        QFETCH(QImage, picture);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QVERIFY(picture.save(dir.filePath(QStringLiteral("background.jpg")), "JPEG", 95));
        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()),
                 warning + QStringLiteral("the intro folder %1 is fine\n").arg(dir.path()));
    }

private:
    static QByteArray TextFileLine(const QByteArray& text, int line) { return text.split('\n').at(line - 1); }
};

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    IntroRulesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_intro_rules.moc"
