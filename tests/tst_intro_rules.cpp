/*
 * Checks the rules for an intro folder's files by feeding them made-up files and comparing the
 * exact wording that comes back, where an empty string means that the file passes. Helpers at the
 * top lay out BMP, JPEG and EXIF bytes by hand, so that one chosen byte can be wrong while the
 * rest stays valid. Most tests come in pairs: a `_data` slot fills a table, and the slot of the
 * same name runs once for each row. The later tests build folders in temporary directories and run
 * the checker, the metadata tool, CMake and bash on them, so that these programs and the rules
 * must agree. The last tests hold the README texts to the constants that the rules and the layout
 * use.
 */
#include "FileTree.h"
#include "BmpPicture.h"
#include "IconSizes.h"
#include "WindowLayout.h"
#include "IntroRules.h"
#include "RowContrast.h"
#include "JpegPicture.h"
#include "JpegSegments.h"
#include "RowFont.h"
#include "TemplateReadme.h"
#include "TestPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>


namespace {

using TestPictures::Jpeg;

// Takes the format by Qt's name for it, "PNG" or "BMP", and not by a file name, so that a row of a
// table can put a picture of one format under the other's extension.
QByteArray Picture(QSize size, const char* format)
{
    return TestPictures::Flat(size, format);
}

// The last line gets its line break too: `Lines(2, "x")` is "x\nx\n". A count of 1000 therefore
// makes 1000 lines with no unfinished one behind them.
QByteArray Lines(int count, const QByteArray& line)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += line + '\n';
    return text;
}

using FileTree::Read;

// A plain path with no slash at its end; each use adds the slash and the name.
const QString Assets = QStringLiteral(DIVUVAD_ASSETS);

using TestPictures::Bmp;

// Rows of a BMP, bottom row first, each padded to whole 32-bit words.
QByteArray Stored(const QList<QByteArray>& rows)
{
    QByteArray pixels;
    // Taken by value, since the padding is appended to the row itself. A row of 50 pixels in 24
    // bits is 150 bytes and grows to 152.
    for (QByteArray row : rows) {
        while (row.size() % 4 != 0)
            row.append('\0');
        pixels += row;
    }
    return pixels;
}

// The low byte comes first, as BMP stores its numbers: 0x7FFF becomes FF 7F.
QByteArray Little16(quint16 value)
{
    return QByteArray(1, char(value & 0xFF)) + char(value >> 8);
}

// The low half comes first and each half is little-endian itself, so 0xAB123456 becomes 56 34 12
// AB.
QByteArray Little32(quint32 value)
{
    return Little16(quint16(value & 0xFFFF)) + Little16(quint16(value >> 16));
}

// The exit button's size in 24 bits, one colour, as Qt's own writer would
// not write it: every byte as the format lays it out.
QByteArray ExitButton24()
{
    // The three bytes are one pixel in the order blue, green, red. Each row is 150 bytes, padded
    // to 152, so the pixels take 33 × 152 = 5016 bytes. With the 54 bytes of headers before them
    // the file has 5070, and the messages for cut files below count on these numbers.
    QList<QByteArray> rows;
    for (int y = 0; y < 33; ++y)
        rows.append(QByteArray("\x10\x20\x30").repeated(50));
    return Bmp({50, 33}, 24, 0, Stored(rows));
}

// The exit button in RLE8: each row one run of colour 1 and an end of line,
// the picture an end mark; `last` is what follows the last row's run.
QByteArray ExitButtonRle(const QByteArray& last = QByteArray("\0\1", 2))
{
    // 0x32 is a run of 50 pixels and the byte after it their colour; two zeros end a row. Each of
    // the first 32 rows takes 4 bytes, so row n begins at byte 4 × (n - 1) of the stream. The
    // stream itself begins at byte 62 of the file: 54 bytes of headers and two palette entries of
    // 4 bytes. The broken streams below are made by changing bytes at these places.
    QByteArray stream;
    for (int y = 0; y < 33; ++y)
        stream += y < 32 ? QByteArray("\x32\x01\0\0", 4) : QByteArray("\x32\x01", 2) + last;
    return Bmp({50, 33}, 8, 1, stream, {}, {qRgb(255, 0, 255), qRgb(1, 2, 3)});
}

// A JPEG up to the end of its first scan's header: the entropy-coded data
// is missing.
QByteArray HeaderOnly(const QByteArray& jpeg)
{
    // Looks for the first start-of-scan marker, so `jpeg` must hold one, and no earlier segment
    // may contain the same two bytes. The two bytes after the marker are the header's length, high
    // byte first.
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    const int length = (uchar(jpeg.at(scan + 2)) << 8) | uchar(jpeg.at(scan + 3));
    // The length counts its own two bytes but not the marker's, hence the 2 added here.
    return jpeg.left(scan + 2 + length);
}

// A segment of `marker` holding `payload`.
QByteArray Segment(uchar marker, const QByteArray& payload)
{
    // The length field counts itself, hence the 2. It has 16 bits, so a payload may be at most
    // 65533 bytes long.
    const int length = int(payload.size()) + 2;
    return QByteArray(1, char(0xFF)) + char(marker) + char(length >> 8) + char(length & 0xFF) + payload;
}

// EXIF in big-endian TIFF with the orientation `orientation` and the
// camera's serial number.
QByteArray Exif(int orientation)
{
    // "MM" says that numbers are stored high byte first; then come the number 42 and the offset of
    // the first directory, 8, which is right after this header. Offsets count from the "MM", not
    // from the segment's start.
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    // The directory holds two entries of 12 bytes each.
    tiff += QByteArray("\0\x02", 2);
    // Tag 0x0112 is the orientation: one 16-bit number. A value this short stands in the entry
    // itself, in the first two of its last four bytes, and the other two are filled with zeros.
    tiff += QByteArray("\x01\x12\0\x03\0\0\0\x01", 8) + char(0) + char(orientation) + QByteArray(2, '\0');
    // Text of 12 bytes does not fit into an entry, so this one gives its offset, 0x26 = 38: 8
    // bytes of header, 2 of count, 24 of entries and 4 for the next directory's offset. Anything
    // put in before the text moves it and changes this number.
    tiff += QByteArray("\xA4\x31\0\x02\0\0\0\x0C\0\0\0\x26", 12);
    // The four zeros say that no further directory follows. The text's 12 bytes are its 11
    // characters and the closing zero.
    tiff += QByteArray(4, '\0') + QByteArray("SN-99887766\0", 12);
    return Segment(0xE1, QByteArray("Exif\0\0", 6) + tiff);
}

// `jpeg` with `segments` after its JFIF segment, as a camera or an editor
// writes them.
QByteArray WithSegments(const QByteArray& jpeg, const QByteArray& segments)
{
    // The first 20 bytes are the start mark (2) and a JFIF segment without a thumbnail (2 of
    // marker and 16 of content). The cut falls between two segments only for a JPEG that begins
    // so.
    return jpeg.left(20) + segments + jpeg.mid(20);
}

// The ends of messages that several rows of `refused_data` share: each says what the file must be,
// after the fault itself.
const QString Exit = QStringLiteral("; it must be a BMP of 50 \u00D7 33");
const QString Jpg = QStringLiteral("; it must be a JPEG of 450 \u00D7 475");

// A background of `grey`, with the boxes of `rows` filled with `rowGrey`.
QImage Background(int grey, const QList<int>& rows = {}, int rowGrey = 0)
{
    // The picture has the size that the rules ask for, so that, saved as background.jpg, it passes
    // and only its brightness is left to judge.
    QImage picture(IntroRules::BackgroundSize, QImage::Format_RGB32);
    picture.fill(qRgb(grey, grey, grey));
    for (int row : rows) {
        const QRect box = WindowLayout::RowBox(row);
        // The bottom and right of a QRect are the last row and column inside it, so both loops
        // include them.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                picture.setPixel(x, y, qRgb(rowGrey, rowGrey, rowGrey));
        }
    }
    return picture;
}

} // namespace

// Qt Test calls the private slots in the order in which they stand here, and a slot with a `_data`
// partner once for each row of its table. A check that fails ends only the current row, so one run
// shows the faults of all rows. No state is kept between the slots: each makes its own rules
// object, files and processes.
class IntroRulesTest : public QObject {
    Q_OBJECT

private slots:
    // What the program can show, from the default files to the edges of
    // every rule.
    void accepted_data()
    {
        // The columns must have the names and types that QFETCH asks for in `accepted`; a mismatch
        // shows only when the test runs.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        // The names come from the rules, so a file added there gets its row here without a change,
        // and must then exist among the default files.
        for (const QString& name : IntroRules::FileNames())
            QTest::newRow(qPrintable("default " + name)) << name << Read(Assets + u'/' + name);
        QTest::newRow("grey JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_GRAYSCALE, false);
        QTest::newRow("baseline JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_RGB, false);
        QTest::newRow("progressive JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_RGB, true);
        // The most lines that are taken; 1000 are refused in `refused_data`.
        QTest::newRow("999 lines") << "text.txt" << Lines(999, "LINE");
        // A lone line break is one empty line and passes, while a file of 0 bytes is refused.
        QTest::newRow("one empty line") << "text.txt" << QByteArray("\n");
        // Neither the mark at the start nor the carriage returns may be judged as characters of a
        // row: the one would be looked for in the font, the other is a control character.
        QTest::newRow("byte order mark and CRLF") << "text.txt" << QByteArray("\xEF\xBB\xBFONE\r\n\r\nTWO\r\n");
        QTest::newRow("no line break at the end") << "text.txt" << QByteArray("ONE\nTWO");
        QTest::newRow("accented capitals") << "text.txt" << QByteArray("M\xC3\x89LA\n");
        QTest::newRow("12 about lines of 60") << "about.txt" << Lines(12, QByteArray(60, 'x'));
        // Each é takes two bytes, so the line has 120 bytes but 60 characters: the limit counts
        // characters.
        QTest::newRow("about line of 60 non-ASCII") << "about.txt" << QByteArray("\xC3\xA9").repeated(60);
        QTest::newRow("caption of 40") << "caption.txt" << QByteArray(40, 'c');
        QTest::newRow("caption of 1, no line break") << "caption.txt" << QByteArray("c");
        // The smallest side that is taken; 31 is refused below.
        QTest::newRow("icon of 32") << "icon.png" << Picture({32, 32}, "PNG");
        QTest::newRow("icon of 256") << "icon.png" << Picture({256, 256}, "PNG");
        // After the size come the bits of a channel, PNG's colour type and whether the picture is
        // interlaced. The colour types are 0 for grey, 2 for RGB, 3 for a palette and 6 for RGB
        // with alpha.
        QTest::newRow("noisy RGBA icon") << "icon.png" << TestPictures::NoisyPng({64, 64}, 8, 6, false);
        // 37 is no multiple of 8, the side of the interlacing pattern, so the passes end in the
        // middle of it and their rows differ in length.
        QTest::newRow("interlaced RGB icon of 37") << "icon.png" << TestPictures::NoisyPng({37, 37}, 8, 2, true);
        QTest::newRow("interlaced 16-bit grey icon of 33") << "icon.png" << TestPictures::NoisyPng({33, 33}, 16, 0, true);
        // 35 pixels of 4 bits are 17.5 bytes, so the last byte of each row is only half used.
        QTest::newRow("4-bit palette icon of 35") << "icon.png" << TestPictures::NoisyPng({35, 35}, 4, 3, false);
        QTest::newRow("exit button") << "exit_hover.bmp" << Picture({50, 33}, "BMP");
        // Orientation 1 means that the picture is stored upright, so EXIF by itself is no reason
        // to refuse a file.
        QTest::newRow("JPEG with EXIF that turns nothing") << "background.jpg"
            << WithSegments(Jpeg({450, 475}, JCS_RGB, false), Exif(1));
        QTest::newRow("exit button, 24 bits") << "exit.bmp" << ExitButton24();
        QTest::newRow("exit button, RLE8") << "exit.bmp" << ExitButtonRle();
        // Some writers end the last row like every other and then end the picture; others leave
        // out that last end of line. Both forms must pass.
        QTest::newRow("exit button, RLE8 with an end of line before the end mark") << "exit.bmp"
            << ExitButtonRle(QByteArray("\0\0\0\1", 4));
    }
    void accepted()
    {
        // The names given to QFETCH are the columns' names and become local variables.
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        // A default file that came back empty fails here, apart from what the rules would say
        // about an empty file.
        QVERIFY(!content.isEmpty());
        // The rows' font is handed in because text.txt is judged by it, both for the characters
        // that it has and for the width of a line.
        QCOMPARE(IntroRules(RowFont::Font()).CheckFile(name, content), QString());
    }

    // Every file that would not show as the default does, with the message
    // that says what to change.
    void refused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");

        // The three bytes E4 B8 AD are one character, U+4E2D. It follows six letters in the third
        // line, hence column 7: columns count characters from 1, and lines do too.
        QTest::newRow("character the font lacks") << "text.txt" << QByteArray("A\nB\nABCDEF\xE4\xB8\xAD\n")
            << "text.txt line 3, column 7: U+4E2D is not in the font";
        QTest::newRow("tab") << "text.txt" << QByteArray("A\tB\n") << "text.txt line 1, column 2: U+0009 is a control character; a row shows only printable characters";
        // C3 opens a sequence of two bytes, and "(" cannot continue it. The column names where the
        // broken sequence begins, after "AB".
        QTest::newRow("invalid UTF-8") << "text.txt" << QByteArray("OK\nAB\xC3(\n")
            << "text.txt line 2, column 3: the bytes there are not UTF-8; save the file as UTF-8";
        QTest::newRow("Latin-1") << "text.txt" << QByteArray("ok\n\nM\xC9LA\n")
            << "text.txt line 3, column 2: the bytes there are not UTF-8; save the file as UTF-8";
        // C0 AF would be "/" written in two bytes where one is enough; UTF-8 forbids such longer
        // forms.
        QTest::newRow("overlong form") << "text.txt" << QByteArray("\xC0\xAF\n")
            << "text.txt line 1, column 1: the bytes there are not UTF-8; save the file as UTF-8";
        // ED A0 80 would give U+D800, a surrogate, which is no character of its own and has no
        // form in UTF-8.
        QTest::newRow("surrogate") << "text.txt" << QByteArray("AB\xED\xA0\x80\n")
            << "text.txt line 1, column 3: the bytes there are not UTF-8; save the file as UTF-8";
        // E4 opens a sequence of three bytes, and the file ends after two of them.
        QTest::newRow("cut off at the end") << "text.txt" << QByteArray("AB\xE4\xB8")
            << "text.txt line 1, column 3: the bytes there are not UTF-8; save the file as UTF-8";
        // The file has three bytes, so it is not the empty file of the row "0-byte text"; once its
        // byte order mark is taken away, no line is left.
        QTest::newRow("0 lines") << "text.txt" << QByteArray("\xEF\xBB\xBF")
            << "text.txt has no lines; the typewriter types 1 to 999";
        QTest::newRow("1,000 lines") << "text.txt" << Lines(1000, "LINE")
            << "text.txt has 1000 lines; the typewriter types 1 to 999";
        QTest::newRow("0-byte text") << "text.txt" << QByteArray()
            << "text.txt is empty (0 bytes); it must hold 1 to 999 lines of UTF-8 text";

        QTest::newRow("picture of the wrong size") << "background.jpg" << Jpeg({640, 480}, JCS_RGB, false)
            << "background.jpg is 640 \u00D7 480; the picture must be 450 \u00D7 475";
        // One pixel row short, and progressive, so the size must be read from that kind of JPEG as
        // well.
        QTest::newRow("picture a pixel short") << "background.jpg" << Jpeg({450, 474}, JCS_RGB, true)
            << "background.jpg is 450 \u00D7 474; the picture must be 450 \u00D7 475";
        // The size is right, so only the format can refuse it: the content decides it, not the
        // extension.
        QTest::newRow("PNG named .jpg") << "background.jpg" << Picture({450, 475}, "PNG")
            << "background.jpg is a PNG picture; it must be a JPEG of 450 \u00D7 475";
        // Size and format are right here, which leaves the colour space as the only reason.
        QTest::newRow("CMYK JPEG") << "background.jpg" << Jpeg({450, 475}, JCS_CMYK, false)
            << "background.jpg is a CMYK JPEG; the picture must be in RGB colour or grey";
        QTest::newRow("not a picture") << "background.jpg" << QByteArray("hello\n")
            << "background.jpg is not a JPEG picture; it must be a JPEG of 450 \u00D7 475";
        QTest::newRow("0-byte picture") << "background.jpg" << QByteArray()
            << "background.jpg is empty (0 bytes); it must be a JPEG of 450 \u00D7 475";

        QTest::newRow("13 about lines") << "about.txt" << Lines(13, "x")
            << "about.txt has 13 lines; the About box shows 1 to 12";
        // The first line is good, so the message must name the line that is too long and not just
        // the file.
        QTest::newRow("about line of 61") << "about.txt" << QByteArray("ok\n") + QByteArray(61, 'x')
            << "about.txt line 2 has 61 characters; a line of the About box holds at most 60";
        // The byte FF occurs nowhere in UTF-8.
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
        // One line without characters: the line count is right and the length is not. The file of
        // 0 bytes in "0-byte caption" has a message of its own.
        QTest::newRow("empty caption line") << "caption.txt" << QByteArray("\n")
            << "caption.txt has 0 characters; the caption holds 1 to 40";
        QTest::newRow("0-byte caption") << "caption.txt" << QByteArray()
            << "caption.txt is empty (0 bytes); it must hold one line of 1 to 40 characters";

        QTest::newRow("icon not square") << "icon.png" << Picture({48, 32}, "PNG")
            << "icon.png is 48 \u00D7 32; the icon must be square, from 32 \u00D7 32 to 1024 \u00D7 1024";
        QTest::newRow("icon too small") << "icon.png" << Picture({16, 16}, "PNG")
            << "icon.png is 16 \u00D7 16; the icon must be square, from 32 \u00D7 32 to 1024 \u00D7 1024";
        QTest::newRow("icon a pixel too small") << "icon.png" << Picture({31, 31}, "PNG")
            << "icon.png is 31 \u00D7 31; the icon must be square, from 32 \u00D7 32 to 1024 \u00D7 1024";
        QTest::newRow("BMP named .png") << "icon.png" << Picture({32, 32}, "BMP")
            << "icon.png is a BMP picture; it must be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024";
        QTest::newRow("0-byte icon") << "icon.png" << QByteArray()
            << "icon.png is empty (0 bytes); it must be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024";

        QTest::newRow("button of the wrong size") << "install.bmp" << Picture({80, 40}, "BMP")
            << "install.bmp is 80 \u00D7 40; the picture must be 79 \u00D7 35, as the default is";
        // This is the size that install.bmp must have, so the row shows that each button picture
        // is held to the size of its own name.
        QTest::newRow("hover of the wrong size") << "about_hover.bmp" << Picture({79, 35}, "BMP")
            << "about_hover.bmp is 79 \u00D7 35; the picture must be 73 \u00D7 36, as the default is";
        QTest::newRow("JPEG named .bmp") << "exit.bmp" << Jpeg({50, 33}, JCS_RGB, false)
            << "exit.bmp is a JPEG picture; it must be a BMP of 50 \u00D7 33";
        QTest::newRow("0-byte button") << "exit_hover.bmp" << QByteArray()
            << "exit_hover.bmp is empty (0 bytes); it must be a BMP of 50 \u00D7 33";

        // A valid file that the rows below cut, turn or lengthen, so that each differs from it in
        // one thing.
        const QByteArray jpeg = Jpeg({450, 475}, JCS_RGB, false);
        // libjpeg treats an early end as a warning and goes on with an end mark that it makes up,
        // so a decoder that looks only for errors would take all four files below and show the
        // missing part as some flat colour.
        const QString eof = QStringLiteral("background.jpg cannot be decoded (JPEG error: Premature end of JPEG file)") + Jpg;
        QTest::newRow("JPEG cut at half") << "background.jpg" << jpeg.left(jpeg.size() / 2) << eof;
        QTest::newRow("progressive JPEG cut at half") << "background.jpg"
            << Jpeg({450, 475}, JCS_RGB, true).chopped(Jpeg({450, 475}, JCS_RGB, true).size() / 2) << eof;
        // Size and tables can all be read here, and not one pixel: a check that stopped at the
        // header would pass it.
        QTest::newRow("JPEG of its header only") << "background.jpg" << HeaderOnly(jpeg) << eof;
        // The two bytes are the end mark alone, so the scan's data is whole and the file is still
        // refused.
        QTest::newRow("JPEG without its end mark") << "background.jpg" << jpeg.chopped(2) << eof;

        // Stored lying down, the picture has the right size only when a viewer turns it. The
        // orientation must be judged before the size, or the message would give no hint why a
        // picture that looks right is refused.
        QTest::newRow("JPEG turned 90° by its EXIF") << "background.jpg"
            << WithSegments(Jpeg({475, 450}, JCS_RGB, false), Exif(6))
            << "background.jpg is rotated by its EXIF orientation (turned 90\u00B0 clockwise): it is stored as "
               "475 \u00D7 450, and a viewer shows it as 450 \u00D7 475; the window shows it as stored, so save it as "
               "it should be seen, with no orientation, at 450 \u00D7 475";
        // Half a turn keeps width and height, so the size cannot reveal this one; only the
        // orientation can.
        QTest::newRow("JPEG turned 180° by its EXIF") << "background.jpg"
            << WithSegments(jpeg, Exif(3))
            << "background.jpg is rotated by its EXIF orientation (turned 180\u00B0): it is stored as "
               "450 \u00D7 475, and a viewer shows it as 450 \u00D7 475; the window shows it as stored, so save it as "
               "it should be seen, with no orientation, at 450 \u00D7 475";

        const QByteArray button = ExitButton24();
        // 5070 bytes less 100 leave 4970, and less the 54 of the headers 4916, where 33 rows of
        // 152 bytes need 5016.
        QTest::newRow("BMP cut short") << "exit.bmp" << button.chopped(100)
            << "exit.bmp cannot be decoded: the file is cut short: its pixels need 5016 bytes from byte 54, and it "
               "holds 4916" + Exit;
        // The pixels are all there, and only the header's offset for them is wrong. The last
        // argument of `Bmp` overrides that offset.
        QTest::newRow("BMP pixels past the end") << "exit.bmp"
            << Bmp({50, 33}, 24, 0, button.mid(54), {}, {}, 6000)
            << "exit.bmp cannot be decoded: its pixels begin at byte 6000, past the end of the file (5070 bytes)" + Exit;
        // The stream has 32 × 4 + 4 = 132 bytes. Without the last 60, 72 are left, which are 18
        // whole rows, so the data runs out at the start of row 19. Rows are counted in the
        // stream's order, which for this picture begins at the bottom.
        QTest::newRow("RLE cut") << "exit.bmp" << ExitButtonRle().chopped(60)
            << "exit.bmp cannot be decoded: its RLE stream is cut short in row 19 of 33" + Exit;
        // The braces pass an empty `last` and not the default one, so the stream stops right after
        // the run of row 33.
        QTest::newRow("RLE without its end mark") << "exit.bmp" << ExitButtonRle({})
            << "exit.bmp cannot be decoded: its RLE stream is cut short in row 33 of 33" + Exit;
        QByteArray skip = ExitButtonRle();
        // Row 1 becomes a run of 48 (0x30), a jump of two pixels to the right (0, 2, 2, 0) and an
        // end of line. The row does reach column 50, so adding up the columns finds no fault; only
        // the two pixels that nothing wrote give it away.
        skip.replace(62, 4, QByteArray("\x30\x01\0\2\2\0\0\0", 8));
        QTest::newRow("RLE that skips pixels") << "exit.bmp" << skip
            << "exit.bmp cannot be decoded: its RLE stream skips pixels in row 1, which would stay unwritten" + Exit;
        QByteArray past = ExitButtonRle();
        // Byte 62 is the length of the first run: 51 pixels in a row of 50.
        past[62] = char(51);
        QTest::newRow("RLE run past its row") << "exit.bmp" << past
            << "exit.bmp cannot be decoded: its RLE stream runs past the end of row 1" + Exit;
        QByteArray shortRow = ExitButtonRle();
        // The run of the fourth row, three rows of 4 bytes further on, becomes 0x31 = 49 pixels,
        // and the end of line after it comes one pixel early.
        shortRow[62 + 4 * 3] = char(0x31);
        QTest::newRow("RLE with a row ended early") << "exit.bmp" << shortRow
            << "exit.bmp cannot be decoded: its RLE stream ends row 4 after 49 of its 50 pixels" + Exit;
        QByteArray early = ExitButtonRle();
        // Nine rows further on is row 10; 2 bytes into it its end of line stands, which becomes
        // the end of the picture. The rows after it are still in the file but no longer count.
        early.replace(62 + 4 * 9 + 2, 2, QByteArray("\0\1", 2));
        QTest::newRow("RLE that ends before its last row") << "exit.bmp" << early
            << "exit.bmp cannot be decoded: its RLE stream ends after 10 of its 33 rows" + Exit;
        QByteArray badColour = ExitButtonRle();
        // The byte after the first run's length is its colour. The palette has the colours 0 and 1
        // only.
        badColour[62 + 1] = char(7);
        QTest::newRow("RLE with a colour the palette lacks") << "exit.bmp" << badColour
            << "exit.bmp cannot be decoded: a pixel names colour 7 of a palette of 2" + Exit;

        // 2^18 lines of 4 bytes are 1048576 bytes, exactly 1 MiB, and the D is one more. The file
        // also has far more than 999 lines, so the row shows that its size is judged first.
        QTest::newRow("text beyond 1 MiB") << "text.txt" << Lines(1 << 18, "ABC") + 'D'
            << "text.txt is 1048577 bytes; the file may hold at most 1 MiB (1048576 bytes)";
        // The zeros fill the valid JPEG up to one byte over 8 MiB. They stand after its end mark,
        // so no fault of the picture itself can be the reason.
        QTest::newRow("picture beyond 8 MiB") << "background.jpg" << jpeg + QByteArray((8 << 20) + 1 - jpeg.size(), '\0')
            << "background.jpg is 8388609 bytes; the file may hold at most 8 MiB (8388608 bytes)";
        // Two bytes of signature and 1 MiB of zeros, which make no valid BMP: the limit must
        // refuse the file before its headers are judged.
        QTest::newRow("button beyond 1 MiB") << "install.bmp" << QByteArray("BM") + QByteArray(1 << 20, '\0')
            << "install.bmp is 1048578 bytes; the file may hold at most 1 MiB (1048576 bytes)";
        // One colour compresses to a small file, so the sides are what is refused here, not the
        // number of bytes.
        QTest::newRow("icon of 2048") << "icon.png" << Picture({2048, 2048}, "PNG")
            << "icon.png is 2048 \u00D7 2048; the icon must be square, from 32 \u00D7 32 to 1024 \u00D7 1024";
        const QByteArray icon = Picture({64, 64}, "PNG");
        // The message tells which way the data is damaged; here the file ends before a chunk has
        // all the bytes that its length promises.
        QTest::newRow("icon cut short") << "icon.png" << icon.left(icon.size() / 2)
            << "icon.png cannot be decoded: the PNG data is damaged or cut short (it is cut short in a chunk); it must "
               "be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024";
        QByteArray damaged = icon;
        // The signature takes 8 bytes and the IHDR chunk 25, so the second chunk begins at byte 33
        // with its length, and byte 40 is the last letter of its type. XOR with 0x55 turns any
        // ASCII letter into something that is no letter.
        damaged[40] = char(damaged.at(40) ^ 0x55);
        QTest::newRow("icon damaged") << "icon.png" << damaged
            << "icon.png cannot be decoded: the PNG data is damaged or cut short (a chunk's type or checksum is "
               "damaged); it must be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024";

        const QString png = QStringLiteral("icon.png cannot be decoded: the PNG data is damaged or cut short (%1); "
                                           "it must be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024");
        // The parts of one valid icon, taken apart so that the rows below can put them together
        // with a single fault.
        const QByteArray header = TestPictures::PngHeader({64, 64}, 8, 6, false);
        // The rows before compression: each has one filter byte and 64 × 4 bytes of pixels, 257 in
        // all, so the 64 rows are 16448 bytes.
        const QByteArray rows = TestPictures::PngRows({64, 64}, 8, 6, false);
        // The same kind of picture as a whole file, for the rows that only cut it.
        const QByteArray noisy = TestPictures::NoisyPng({64, 64}, 8, 6, false);
        QTest::newRow("PNG cut at half") << "icon.png" << noisy.left(noisy.size() / 2)
            << png.arg("it is cut short in a chunk");
        // The end chunk is 12 bytes long: 4 of length, 4 of type, no data and 4 of checksum. All
        // pixels are still there.
        QTest::newRow("PNG without its end chunk") << "icon.png" << noisy.chopped(12)
            << png.arg("it is cut short before its end chunk");
        // The compressed stream itself is cut to 8224 bytes, but its chunk is whole and has a
        // checksum that fits, so the fault shows only when the data is unpacked.
        QTest::newRow("PNG cut in its image data") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows).left(rows.size() / 2)}, {"IEND", {}}})
            << png.arg("its image data is damaged or cut short");
        // Here the stream is whole and ends as it should, but it unpacks to 32 of the 64 rows.
        // Only counting what comes out finds this.
        QTest::newRow("PNG of half its rows") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows.left(rows.size() / 2))}, {"IEND", {}}})
            << png.arg("its image data is damaged or cut short");
        // A third value in a chunk's braces makes its checksum wrong; the chunks without one keep
        // a right checksum.
        QTest::newRow("PNG with a bad checksum of its image data") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows), 7}, {"IEND", {}}})
            << png.arg("the checksum of its IDAT chunk is wrong");
        // A text chunk has no part in the picture, and libpng by default only warns about a bad
        // checksum in such a chunk and drops it. The rules refuse the file all the same. The
        // length 13 is needed because the text holds a zero byte.
        QTest::newRow("PNG with a bad checksum of a text chunk") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"tEXt", QByteArray("Comment\0hello", 13), 1234},
                                  {"IDAT", TestPictures::Zlib(rows)}, {"IEND", {}}})
            << png.arg("the checksum of its tEXt chunk is wrong");
        // The pixels are complete before this chunk is reached, so the check must read on to the
        // very end of the file.
        QTest::newRow("PNG with a bad checksum of its end chunk") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows)}, {"IEND", {}, 5}})
            << png.arg("the checksum of its IEND chunk is wrong");
        // The added 257 bytes are one row more, within the same compressed stream.
        QTest::newRow("PNG with rows beyond the picture") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows + rows.left(257))}, {"IEND", {}}})
            << png.arg("its image data holds more than the picture");
        // Here the stream has the right number of rows, and the surplus lies behind its end but
        // inside the chunk. It is another way to hold too much, with the same message.
        QTest::newRow("PNG with bytes after its compressed data") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows) + "junkjunk"}, {"IEND", {}}})
            << png.arg("its image data holds more than the picture");
        // PNG lets the image data be spread over several IDAT chunks, but they must follow one
        // another directly.
        QTest::newRow("PNG with its image data split") << "icon.png"
            << TestPictures::Png({{"IHDR", header}, {"IDAT", TestPictures::Zlib(rows).left(100)},
                                  {"tEXt", QByteArray("Comment\0hello", 13)}, {"IDAT", TestPictures::Zlib(rows).mid(100)},
                                  {"IEND", {}}})
            << png.arg("its image data is split by another chunk");

        // Names are compared with their case, so a capital T is enough. The message lists the
        // eleven files of the rules and the two others that a folder may hold.
        QTest::newRow("misspelt name") << "Text.txt" << QByteArray("A\n")
            << "Text.txt is not a file of an intro; an intro folder holds text.txt, background.jpg, about.txt, "
               "caption.txt, icon.png, install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp, "
               "exit_hover.bmp, README.txt and layout.png";
    }
    // Compares the whole message, with its numbers, so a change of wording in the rules has to be
    // made in these tables too.
    void refused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QCOMPARE(IntroRules(RowFont::Font()).CheckFile(name, content), message);
    }

    // A line too wide for its row is measured in the rows' own font, which
    // the window's labels are given too.
    void lineTooWide_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        // The wide line is the second, so that a wrong line number would show.
        QTest::newRow("W") << QByteArray("OK\n") + QByteArray(40, 'W') + '\n' << 2;
        QTest::newRow("the longest default line and one more") << QByteArray("Kraxx    - LORES          - CO-LEADER MM\n") << 1;
    }
    // The table holds no width, since that depends on how the font is measured. The width is read
    // from the message instead and compared with a measurement made here.
    void lineTooWide()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        const QString message = IntroRules(RowFont::Font()).CheckFile(QStringLiteral("text.txt"), text);
        // The first group catches the line and the second its width; the anchors at both ends make
        // the rest of the wording count as well.
        const QRegularExpression form(QStringLiteral(
            "^text\\.txt line (\\d+) is (\\d+) px wide; a row holds 273 px, from its left edge to the window's$"));
        const QRegularExpressionMatch match = form.match(message);
        QVERIFY2(match.hasMatch(), qPrintable(message));
        QCOMPARE(match.captured(1).toInt(), line);
        // The line is taken out of the same text by its number, without its line break, which
        // would otherwise be measured too.
        const QString wide = QString::fromUtf8(TextFileLine(text, line));
        QCOMPARE(match.captured(2).toInt(), QFontMetrics(RowFont::Font()).horizontalAdvance(wide));
        // The width must really be beyond the limit that the message states; a right measurement
        // alone would not show that the refusal was.
        QVERIFY(match.captured(2).toInt() > 273);
    }

    // A folder: a name that is no intro file is refused before any file is
    // read, a folder under a file's name is refused, and the tool that the
    // packer runs says what the rules say.
    void folder_data()
    {
        // The entries are in a small notation that `folder` reads: a slash at the end makes a
        // folder, an exclamation mark an empty file, and a plain name a file with content.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("message");
        QTest::newRow("the default files and a README") << QStringList{"text.txt", "background.jpg", "README.txt"} << "";
        QTest::newRow("the template's layout picture") << QStringList{"text.txt", "layout.png"} << "";
        QTest::newRow("a misspelt file") << QStringList{"text.txt", "Background.JPG"}
            << "Background.JPG is not a file of an intro; an intro folder holds text.txt, background.jpg, about.txt, "
               "caption.txt, icon.png, install.bmp, install_hover.bmp, about.bmp, about_hover.bmp, exit.bmp, "
               "exit_hover.bmp, README.txt and layout.png";
        QTest::newRow("a folder named as a file") << QStringList{"icon.png/"}
            << "icon.png is not a file; it must be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024";
        // The background is good, but the folder as a whole is refused, so `folder` expects that
        // no picture is handed over.
        QTest::newRow("a bad file beside a good background") << QStringList{"background.jpg", "icon.png!"}
            << "icon.png is empty (0 bytes); it must be a square PNG of 32 \u00D7 32 to 1024 \u00D7 1024";
        QTest::newRow("a bad file among good ones") << QStringList{"text.txt", "caption.txt!"}
            << "caption.txt is empty (0 bytes); it must hold one line of 1 to 40 characters";
    }
    // Builds the folder from the notation, then asks the rules and the checker program the same
    // question and expects the same answer.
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
            // Closed by its destructor at the end of each turn of the loop, so the content is on
            // the disk before the folder is checked.
            QFile out(dir.filePath(name));
            QVERIFY(out.open(QIODevice::WriteOnly));
            // The content is looked up under the name in lower case: "Background.JPG" gets the
            // real background, so its name is the only thing wrong with it. Where nothing is
            // found, a short text takes its place.
            if (!empty)
                out.write(Read(Assets + u'/' + name.toLower()).isEmpty() ? QByteArray("README\n")
                                                                         : Read(Assets + u'/' + name.toLower()));
        }
        // The background is handed over as the check decoded it, and only
        // from a folder that passes; it starts as a picture, so that a check
        // that leaves it alone shows.
        QImage background(1, 1, QImage::Format_RGB32);
        // The checks run in this process first, which gives clearer failures than the program's
        // output below.
        QCOMPARE(IntroRules(RowFont::Font()).CheckFolder(dir.path(), &background), message);
        if (message.isEmpty() && files.contains(u"background.jpg"))
            QCOMPARE(background, JpegPicture(Read(Assets + QStringLiteral("/background.jpg"))).Bitmap());
        else
            QVERIFY(background.isNull());

        // The program must say the same: exit code 0 or 1, and for a refused folder the message
        // and one line break on the error output. For a folder that passes, that output is not
        // compared, as warnings may stand there.
        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty())
            QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), message + u'\n');
    }

    // Every BMP that is taken shows what the file holds: each channel of a
    // bitfield is scaled from its own width, so that its largest value is
    // 255, and a palette or a run gives its colours as they are.
    void bmpColours_data()
    {
        QTest::addColumn<QByteArray>("bmp");
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QImage::Format>("format");
        // Makes a picture of one pixel. Without masks the compression field is 0 and the bits have
        // their usual places; with masks it is 3, which says that the masks follow the header.
        // `Stored` pads the pixel's 2 bytes to the 4 that a row needs.
        const auto one16 = [](quint16 value, const QList<quint32>& masks) {
            return Bmp({1, 1}, 16, masks.isEmpty() ? 0 : 3, Stored({Little16(value)}), masks);
        };
        // A pixel of 32 bits fills a row's 4 bytes by itself and needs no padding.
        const auto one32 = [](quint32 value, const QList<quint32>& masks) {
            return Bmp({1, 1}, 32, masks.isEmpty() ? 0 : 3, Little32(value), masks);
        };
        QTest::newRow("5-5-5 white") << one16(0x7FFF, {}) << qRgb(255, 255, 255) << QImage::Format_RGB32;
        // Bit 14 is the highest of red's five, so red is 16 of 31: 16 × 255 / 31 = 131.6, rounded
        // to 132. Shifting the bits up would give 128 instead, and white would stop at 248.
        QTest::newRow("5-5-5 half red") << one16(0x4000, {}) << qRgb(132, 0, 0) << QImage::Format_RGB32;
        QTest::newRow("5-6-5 white") << one16(0xFFFF, {0xF800, 0x07E0, 0x001F}) << qRgb(255, 255, 255)
                                     << QImage::Format_RGB32;
        // 0x0400 is 32 in green's six bits: 32 × 255 / 63 = 129.5, which gives 130.
        QTest::newRow("5-6-5 green of 32") << one16(0x0400, {0xF800, 0x07E0, 0x001F}) << qRgb(0, 130, 0)
                                           << QImage::Format_RGB32;
        // Red is 7 of 7, so 255; green is 512 of 1023, so 127.6 and thus 128; blue is 1 of 7, so
        // 36.4 and thus 36. Channels narrower and wider than 8 bits go through the same scaling.
        QTest::newRow("3-10-3") << one16(0xE000 | (512 << 3) | 0x1, {0xE000, 0x1FF8, 0x0007}) << qRgb(255, 128, 36)
                                << QImage::Format_RGB32;
        // Red is full, green is 256 × 255 / 1023 = 63.8, so 64, and blue is 1 of 1023, which
        // rounds to 0.
        QTest::newRow("10-10-10 in 32 bits") << one32((1023u << 20) | (256u << 10) | 1u, {0x3FF00000, 0xFFC00, 0x3FF})
                                             << qRgb(255, 64, 0) << QImage::Format_RGB32;
        // A channel of a single bit knows only 0 and 255. The upper 16 bits belong to no mask and
        // must not matter.
        QTest::newRow("7-1-8 with 16 bits of nothing") << one32((127u << 9) | (1u << 8) | 0x80u, {0xFE00, 0x100, 0xFF})
                                                       << qRgb(255, 255, 128) << QImage::Format_RGB32;
        // The highest byte, AB, is not taken as alpha: the expected format has none.
        QTest::newRow("32 bits, no masks") << one32(0xAB123456, {}) << qRgb(0x12, 0x34, 0x56) << QImage::Format_RGB32;
        QTest::newRow("24 bits") << Bmp({1, 1}, 24, 0, Stored({"\x56\x34\x12"})) << qRgb(0x12, 0x34, 0x56)
                                 << QImage::Format_RGB32;
        // The first pixel of a byte is its upper half, so 0x10 names colour 1.
        QTest::newRow("4 bits through a palette")
            << Bmp({1, 1}, 4, 0, Stored({"\x10"}), {}, {qRgb(9, 9, 9), qRgb(200, 100, 50)}) << qRgb(200, 100, 50)
            << QImage::Format_RGB32;
        // The first pixel is the highest bit, so 0x80 names colour 1 as well.
        QTest::newRow("1 bit through a palette")
            << Bmp({1, 1}, 1, 0, Stored({"\x80"}), {}, {qRgb(9, 9, 9), qRgb(1, 2, 3)}) << qRgb(1, 2, 3)
            << QImage::Format_RGB32;
        // A run of one pixel whose colour is the upper half of 0x10, then the mark that ends the
        // picture.
        QTest::newRow("RLE4") << Bmp({1, 1}, 4, 2, QByteArray("\x01\x10\0\1", 4), {}, {qRgb(9, 9, 9), qRgb(7, 8, 9)})
                              << qRgb(7, 8, 9) << QImage::Format_RGB32;
    }
    void bmpColours()
    {
        QFETCH(QByteArray, bmp);
        QFETCH(QRgb, pixel);
        QFETCH(QImage::Format, format);
        // Starts empty and must still be so after decoding; a fault would be shown by its text
        // before the picture is looked at.
        QString fault;
        const QImage image = BmpPicture::Decode(bmp, &fault);
        QCOMPARE(fault, QString());
        QCOMPARE(image.format(), format);
        // Compared as hexadecimal text, so that a failure shows the channels and not one large
        // decimal number.
        QCOMPARE(QString::number(image.pixel(0, 0), 16), QString::number(pixel, 16));
    }

    // The metadata of a picture is dropped and nothing else: every byte of
    // the tables, frames and scans stays, the pixels with them.
    void withoutMetadata_data()
    {
        // Both kinds are tried because a progressive file has several scans, with segments between
        // them that must all stay.
        QTest::addColumn<bool>("progressive");
        QTest::newRow("baseline") << false;
        QTest::newRow("progressive") << true;
    }
    void withoutMetadata()
    {
        QFETCH(bool, progressive);
        const QByteArray plain = Jpeg({450, 475}, JCS_RGB, progressive);
        // EXIF, XMP, a colour profile, Photoshop data and a comment: one segment of each kind that
        // is to go.
        const QByteArray metadata = Exif(1) + Segment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta>GPS 52.5N</x:xmpmeta>")
            + Segment(0xE2, QByteArray("ICC_PROFILE\0\1\1", 14) + QByteArray(200, 'p'))
            + Segment(0xED, "Photoshop 3.0\0IPTC") + Segment(0xFE, "a comment");
        // The metadata goes in after the JFIF segment, and more bytes follow the end mark; both
        // must go, so that `plain` is left to the byte. The first 300 bytes of this end inside the
        // colour profile, which makes them a file with an unfinished segment further down.
        const QByteArray given = WithSegments(plain, metadata) + "trailing bytes";
        const QByteArray kept = JpegSegments::WithoutMetadata(given);
        // As hexadecimal text a failure stays readable, which raw JPEG bytes would not.
        QCOMPARE(kept.toHex(), plain.toHex());
        QVERIFY(!kept.contains("SN-99887766"));
        // The colour coding of an Adobe file stays.
        const QByteArray adobe = Segment(0xEE, QByteArray("Adobe\0\x64\0\0\0\0\1", 12));
        QCOMPARE(JpegSegments::WithoutMetadata(WithSegments(plain, adobe + metadata)), WithSegments(plain, adobe));
        // A file whose segments cannot be walked is left as it is.
        QCOMPARE(JpegSegments::WithoutMetadata(given.left(300)), given.left(300));
        // The tool that the build and the packer run writes the same.
        QTemporaryDir dir;
        QFile in(dir.filePath("in.jpg"));
        QVERIFY(in.open(QIODevice::WriteOnly) && in.write(given) == given.size());
        // Closing writes out what is still buffered, before the tool opens the file.
        in.close();
        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_DROPMETADATA), {in.fileName(), dir.filePath("out.jpg")});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        // Here the tool's result is held to the untouched file, the same measure as for the
        // function above.
        QCOMPARE(Read(dir.filePath("out.jpg")), plain);
    }

    // The boxes draw in the system's font: every character of their texts
    // that a plain desktop's font lacks is named in a warning, which
    // refuses nothing; the tool prints it and passes the folder.
    void fontWarnings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("warnings");
        // The first of these characters occurs twice but is named once, with its first place.
        // "ZA-DOV " has 7 characters, hence column 8.
        QTest::newRow("CJK in about.txt") << "about.txt" << QByteArray("made by\nZA-DOV \xE4\xB8\xAD\xE6\x96\x87 \xE4\xB8\xAD\n")
            << QStringList{"about.txt: U+4E2D \u4E2D (line 2, column 8), U+6587 \u6587 (line 2, column 9) are not in "
                           "DejaVu Sans, the font of a plain desktop; the About box may show each as an empty box"};
        // The emoji takes 4 bytes in UTF-8 and two units in a QString, yet it is one character, in
        // column 6 after "Crew ".
        QTest::newRow("an emoji in the caption") << "caption.txt" << QByteArray("Crew \xF0\x9F\x8E\xA8\n")
            << QStringList{"caption.txt: U+1F3A8 \U0001F3A8 (line 1, column 6) is not in DejaVu Sans, the font of a "
                           "plain desktop; the success box may show it as an empty box"};
        // The font has these characters, so being outside ASCII is no reason for a warning.
        QTest::newRow("accents and Cyrillic") << "about.txt" << QByteArray("M\xC3\xA9la \xD0\x96\n") << QStringList{};
    }
    void fontWarnings()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, warnings);
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();
        // Loaded from its file, so the result does not depend on the fonts installed where the
        // test runs. The 12 is only the size that it is loaded at; the test asks which characters
        // the font has.
        const QRawFont plain(QStringLiteral(DIVUVAD_PLAIN_FONT_FILE), 12);
        QVERIFY(plain.isValid());
        QCOMPARE(IntroRules::FontWarnings(dir.path(), plain), warnings);

        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        // Exit code 0 even where warnings are expected, unlike a refusal, which gives 1.
        QCOMPARE(tool.exitCode(), 0);
        QString printed;
        for (const QString& warning : warnings)
            printed += "warning: " + warning + u'\n';
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), printed);
    }

    // The rows of a picture stored bottom up or top down come out in the
    // picture's order.
    void bmpRowOrder()
    {
        // One pixel of three bytes for each row, padded to 4. The same bytes are decoded twice,
        // and only the sign of the height differs.
        const QByteArray rows = Stored({"\x01\x01\x01", "\x02\x02\x02"});
        const QImage bottomUp = BmpPicture::Decode(Bmp({1, 2}, 24, 0, rows));
        // A negative height means that the first stored row is the top one; the picture still has
        // two rows.
        const QImage topDown = BmpPicture::Decode(Bmp({1, -2}, 24, 0, rows));
        QCOMPARE(bottomUp.pixel(0, 0), qRgb(2, 2, 2));
        QCOMPARE(bottomUp.pixel(0, 1), qRgb(1, 1, 1));
        QCOMPARE(topDown.pixel(0, 0), qRgb(1, 1, 1));
        QCOMPARE(topDown.pixel(0, 1), qRgb(2, 2, 2));
    }

    // The window's icon in every size a desktop asks for, from an icon of
    // any size the rules take, each far below what X11 takes at once.
    void iconSizes()
    {
        // The largest icon that the rules take, in one colour, so that scaling must give the same
        // colour at every size.
        QImage icon(1024, 1024, QImage::Format_ARGB32);
        icon.fill(qRgb(40, 90, 160));
        const QList<QImage> sizes = IconSizes::Scaled(icon);
        QList<int> sides;
        qint64 pixels = 0;
        for (const QImage& size : sizes) {
            QCOMPARE(size.width(), size.height());
            QCOMPARE(size.pixel(size.width() / 2, size.height() / 2), qRgb(40, 90, 160));
            sides.append(size.width());
            pixels += qint64(size.width()) * size.height();
        }
        QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 128, 256}));
        // The seven sizes have 90176 pixels together, and the bound is 1048576, which is 4 MiB at
        // 4 bytes a pixel. They are added up because the icons are handed over together.
        QVERIFY(pixels < (4 << 20) / 4);
        // No icon gives no sizes, rather than a list of empty pictures.
        QVERIFY(IconSizes::Scaled(QImage()).isEmpty());
    }

    // What may stand in an intro folder at all: links are refused with
    // what they say and where they lead, before anything behind them is
    // read; a FIFO is never opened; a file beyond its limit is not read.
    // The build by hand refuses the same before it reads a byte.
    void folderEntries_data()
    {
        // An "@" in the messages stands for the temporary directory, whose path is known only when
        // the test runs.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("handBuild");
        QTest::newRow("a link to a private file")
            << "private" << "the intro folder holds a link: text.txt -> @/secret.txt (that is @/secret.txt); copy the "
                            "file into the folder in its place"
            << "The intro folder holds a link: text.txt -> @/secret.txt (that is @/secret.txt); copy the file into "
               "the folder in its place";
        QTest::newRow("a relative link out of the folder")
            << "relative" << "the intro folder holds a link: text.txt -> ../secret.txt (that is @/secret.txt); copy the "
                             "file into the folder in its place"
            << "The intro folder holds a link: text.txt -> ../secret.txt (that is @/secret.txt); copy the file into "
               "the folder in its place";
        QTest::newRow("a link to /dev/zero")
            << "zero" << "the intro folder holds a link: text.txt -> /dev/zero (that is /dev/zero); copy the file into "
                         "the folder in its place"
            << "The intro folder holds a link: text.txt -> /dev/zero (that is /dev/zero); copy the file into the "
               "folder in its place";
        QTest::newRow("a link that leads nowhere")
            << "dangling" << "the intro folder holds a link that leads nowhere: text.txt -> gone.txt; put the file "
                             "itself in its place, or remove the link"
            << "The intro folder holds a link that leads nowhere: text.txt -> gone.txt; put the file itself in its "
               "place, or remove the link";
        QTest::newRow("a FIFO") << "fifo" << "text.txt is not a file; it must hold 1 to 999 lines of UTF-8 text"
                                << "The intro folder's text.txt is not a file but a fifo";
        QTest::newRow("a file beyond its limit")
            << "large" << "text.txt is 2097152 bytes; the file may hold at most 1 MiB (1048576 bytes)"
            << "The intro folder's text.txt is 2097152 bytes; the file may hold at most 1 MiB (1048576 bytes)";
        // The control: the same folder with an ordinary file must pass, or the refusals above
        // would prove little.
        QTest::newRow("a file") << "file" << "" << "";
    }
    void folderEntries()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, handBuild);
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // The folder lies one level below the temporary directory and the secret file beside it,
        // so "../secret.txt" leads out of the folder to a file that does exist.
        const QString intro = work.filePath("intro");
        QVERIFY(QDir().mkpath(intro));
        QFile secret(work.filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly) && secret.write("PRIVATE\n") > 0);
        secret.close();
        // Readable by its owner alone, like a private file; the message may name its path but
        // holds nothing of its content.
        QVERIFY(secret.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        const QString text = intro + "/text.txt";
        // `QFile::link` takes the target first and the link's own path second. The message must
        // show the target as it was written, relative or not, and the resolved path beside it.
        if (kind == u"private")
            QVERIFY(QFile::link(secret.fileName(), text));
        else if (kind == u"relative")
            QVERIFY(QFile::link("../secret.txt", text));
        else if (kind == u"zero")
            QVERIFY(QFile::link("/dev/zero", text));
        else if (kind == u"dangling")
            QVERIFY(QFile::link("gone.txt", text));
        else if (kind == u"fifo")
            QCOMPARE(mkfifo(QFile::encodeName(text).constData(), 0644), 0);
        else {
            QFile file(text);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("OK\n") == 3);
            // Sparse: its size is what the limit is measured by.
            if (kind == u"large")
                QVERIFY(file.resize(2 << 20));
        }
        message.replace(u'@', work.path());
        handBuild.replace(u'@', work.path());
        // Called without a picture to fill, as the background is of no interest here.
        QCOMPARE(IntroRules(RowFont::Font()).CheckFolder(intro), message);

        // Opening a FIFO to read waits for a writer, and /dev/zero never ends. A program that
        // opened either would not finish, and the wait below would fail after a minute.
        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {intro});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), message.isEmpty() ? 0 : 1);

        QProcess cmake;
        // CMake takes a variable for a script only if its `-D` stands before the `-P`.
        cmake.start(QStringLiteral(DIVUVAD_CMAKE), {"-DDIR=" + intro, "-P", QStringLiteral(DIVUVAD_INTRO_FOLDER_SCRIPT)});
        QVERIFY(cmake.waitForFinished(60000));
        QCOMPARE(cmake.exitCode(), handBuild.isEmpty() ? 0 : 1);
        // CMake wraps its message's lines.
        const QString said = QString::fromUtf8(cmake.readAllStandardError()).simplified();
        // An empty expectation is contained in any text, so for the good folder the exit code is
        // what counts.
        QVERIFY2(said.contains(handBuild), qPrintable(said));
    }

    // The rows are black: a row whose box lies on a dark picture is named,
    // with its contrast; the others are not, and the neighbours of a dark
    // row's box, which overlap it by a few pixels, stay readable.
    void contrast_data()
    {
        // The picture itself is in the table, and the expected rows count from 1, as the message
        // does.
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QString>("warning");
        QTest::newRow("light") << Background(230) << QList<int>{} << "";
        // Grey 40 is about 0.021 in linear light, and (0.021 + 0.05) / 0.05 is about 1.4. All
        // seven rows are listed, which also tests the commas and the "and" before the last.
        QTest::newRow("dark") << Background(40) << QList<int>{1, 2, 3, 4, 5, 6, 7}
            << "background.jpg: the text is black, and the picture is too dark under rows 1, 2, 3, 4, 5, 6 and 7 "
               "(contrast 1.4:1, 1.4:1, 1.4:1, 1.4:1, 1.4:1, 1.4:1 and 1.4:1 against black; 3:1 or more reads "
               "well); a lighter picture there makes the text readable";
        // Grey 20 is about 0.007 in linear light, which gives 1.1.
        QTest::newRow("dark only under row 5") << Background(230, {5}, 20) << QList<int>{5}
            << "background.jpg: the text is black, and the picture is too dark under row 5 (contrast 1.1:1 "
               "against black; 3:1 or more reads well); a lighter picture there makes the text readable";
        // Grey 89 is 0.1 in linear light, which is 3:1 against black.
        QTest::newRow("just too dark") << Background(88) << QList<int>{1, 2, 3, 4, 5, 6, 7} << "*";
        // Grey 90 gives about 3.04 and passes, where 88 gives about 2.95. The "*" in the row above
        // means that the message's wording is left open and only its presence is checked.
        QTest::newRow("just light enough") << Background(90) << QList<int>{} << "";
        // Black in all columns left of the rows and light from their left edge on: dark parts that
        // no row covers must not count.
        QImage beside = Background(230);
        for (int y = 0; y < beside.height(); ++y) {
            for (int x = 0; x < WindowLayout::FirstRow.x(); ++x)
                beside.setPixel(x, y, qRgb(0, 0, 0));
        }
        QTest::newRow("dark left of the rows") << beside << QList<int>{} << "";
        QTest::newRow("the default picture") << JpegPicture(Read(Assets + QStringLiteral("/background.jpg"))).Bitmap()
            << QList<int>{} << "";
    }
    // Checks the list of rows and the message separately, and then that there is a message exactly
    // when a row is named.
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
        // Saved as a real JPEG, since the program reads the folder from the disk. At quality 95
        // the flat greys change so little that the contrast in the message stays the same.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("background.jpg")), "JPEG", 95));
        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {dir.path()});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardError()), warning);
        // The normal output calls the folder fine even with a warning, which goes to the error
        // output alone.
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("the intro folder %1 is fine\n").arg(dir.path()));
    }

    // Every other place that names the intro's files reads them from the
    // rules: the build's CMake at configure time, the packer's bash for the
    // template, and the checker for anyone who asks.
    void fileNamesAreRead()
    {
        const QStringList names = IntroRules::FileNames();
        // README.txt and layout.png may lie in a folder but are no files of the intro itself, so
        // they are not counted.
        QCOMPARE(names.size(), 11);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile script(dir.filePath("names.cmake"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script is included without `DIR`, and then only its function is called. The names
        // are joined with line breaks because CMake would print its list with semicolons.
        script.write("include(\"" DIVUVAD_INTRO_FOLDER_SCRIPT "\")\n"
                     "divuvad_intro_file_names(names)\nlist(JOIN names \"\\n\" lines)\nmessage(\"${lines}\")\n");
        script.close();
        QProcess cmake;
        cmake.start(QStringLiteral(DIVUVAD_CMAKE), {"-P", script.fileName()});
        QVERIFY(cmake.waitForFinished(60000));
        QCOMPARE(cmake.exitCode(), 0);
        // A plain `message` of CMake writes to the error output, so the names are read from there.
        // The order must be the rules' order too.
        QCOMPARE(QString::fromUtf8(cmake.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts), names);

        QProcess bash;
        // After `-c` and the commands, the next argument becomes `$0` and the one after it `$1`,
        // hence the extra "bash" before the source directory.
        bash.start(QStringLiteral("bash"), {"-c", "here=$1; . \"$here/tools/lib/intro.sh\"; printf '%s\\n' \"${intro_files[@]}\"",
                                            "bash", QStringLiteral(DIVUVAD_SOURCE_DIR)});
        QVERIFY(bash.waitForFinished(60000));
        QCOMPARE(bash.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), names);

        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {"--files"});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(tool.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), names);
    }

    // A build by hand refuses, before it reads a file, what the rules
    // refuse: one byte beyond each file's limit, and no byte less.
    void byteLimitsAgree_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        // Both limits that the rules use for these kinds occur here: 1 MiB for a text and 8 MiB
        // for the background.
        for (const char* name : {"text.txt", "background.jpg", "install_hover.bmp"}) {
            // Asked from the rules, so that a new limit there makes CMake's own number fail here
            // until both agree.
            const qint64 largest = IntroRules::LargestFile(QString::fromLatin1(name));
            QTest::addRow("%s at its limit", name) << name << largest;
            QTest::addRow("%s a byte beyond", name) << name << largest + 1;
        }
    }
    void byteLimitsAgree()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(name));
        // Sparse: its size is what the limits are measured by.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.resize(size));
        file.close();
        // The file holds nothing but zeros, so it is no valid text or picture. That it passes at
        // its limit shows that the script judges sizes and leaves the content to the rules.
        QProcess cmake;
        cmake.start(QStringLiteral(DIVUVAD_CMAKE), {"-DDIR=" + dir.path(), "-P", QStringLiteral(DIVUVAD_INTRO_FOLDER_SCRIPT)});
        QVERIFY(cmake.waitForFinished(60000));
        const bool beyond = size > IntroRules::LargestFile(name);
        QCOMPARE(cmake.exitCode(), beyond ? 1 : 0);
        if (beyond) {
            const QString said = QString::fromUtf8(cmake.readAllStandardError()).simplified();
            // Shifting by 20 gives whole MiB: 8388608 becomes 8. A limit that is no multiple of 1
            // MiB would be rounded down in this text.
            QVERIFY2(said.contains(QStringLiteral("may hold at most %1 MiB (%2 bytes)")
                                       .arg(IntroRules::LargestFile(name) >> 20)
                                       .arg(IntroRules::LargestFile(name))),
                     qPrintable(said));
        }
    }

    // The template's README.txt is written from the rules; the copy that
    // the packer hands out is the same, and so is what the checker writes.
    void templateReadme()
    {
        const QByteArray text = TemplateReadme::Text();
        // Byte for byte: after a change to the text or to a limit in it, the stored copy has to be
        // written again, which the checker does with `--template-readme`.
        QCOMPARE(Read(Assets + QStringLiteral("/README.txt")), text);
        // Each entry is a piece of a sentence with its numbers put in from the constants, so that
        // a limit typed into the text by hand shows as soon as the constant changes.
        for (const QString& words : {QStringLiteral("UTF-8, 1 to %1 lines").arg(IntroRules::MostTextLines),
                                     QStringLiteral("(%1 px in the rows' font").arg(IntroRules::RowWidth),
                                     QStringLiteral("1 to %1 lines of at most %2").arg(IntroRules::MostAboutLines).arg(IntroRules::LongestAboutLine),
                                     QStringLiteral("one line of 1 to %1 characters").arg(IntroRules::LongestCaption),
                                     QStringLiteral("%1 x %1 to %2 x %2").arg(IntroRules::SmallestIcon).arg(IntroRules::LargestIcon),
                                     QStringLiteral("exactly %1 x %2 pixels").arg(IntroRules::BackgroundSize.width()).arg(IntroRules::BackgroundSize.height())})
            QVERIFY2(text.contains(words.toUtf8()), qPrintable(words));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess tool;
        tool.start(QStringLiteral(DIVUVAD_CHECKINTRO), {"--template-readme", dir.filePath("README.txt")});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(Read(dir.filePath("README.txt")), text);
    }

    // The README's table of an intro's files states the limits that the
    // rules hold, for each file the rules name.
    void readmeTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("says");
        // The limits are whole MiB, so the shift loses nothing: 1048576 gives "at most 1 MiB".
        const auto mib = [](const char* name) {
            return QStringLiteral("at most %1 MiB").arg(IntroRules::LargestFile(QString::fromLatin1(name)) >> 20);
        };
        // Writes a size with the multiplication sign, as README.md does; the template's README has
        // a plain x.
        const auto size = [](QSize s) { return QStringLiteral("%1 \u00D7 %2").arg(s.width()).arg(s.height()); };
        QTest::newRow("text.txt") << "text.txt" << QStringList{
            mib("text.txt"), QStringLiteral("1 to %1 lines").arg(IntroRules::MostTextLines),
            QStringLiteral("(%1 px in the rows' font").arg(IntroRules::RowWidth)};
        // Two sizes: the picture as it must be stored, and the part of it that the window shows.
        QTest::newRow("background.jpg") << "background.jpg" << QStringList{
            mib("background.jpg"), QStringLiteral("exactly %1 as stored").arg(size(IntroRules::BackgroundSize)),
            QStringLiteral("shows %1 of it").arg(size(WindowLayout::Window.size()))};
        QTest::newRow("about.txt") << "about.txt" << QStringList{
            mib("about.txt"), QStringLiteral("1 to %1 lines of at most %2 characters")
                                  .arg(IntroRules::MostAboutLines).arg(IntroRules::LongestAboutLine)};
        QTest::newRow("caption.txt") << "caption.txt" << QStringList{
            mib("caption.txt"), QStringLiteral("one line of 1 to %1 characters").arg(IntroRules::LongestCaption)};
        // Makes a list such as "16, 24 and 32 pixels a side": all sides but the last are joined
        // with commas, and the last follows an "and". It needs at least one side.
        QStringList sides;
        for (const int side : IconSizes::Sides)
            sides.append(QString::number(side));
        QTest::newRow("icon.png") << "icon.png" << QStringList{
            mib("icon.png"),
            QStringLiteral("%1 to %2").arg(size({IntroRules::SmallestIcon, IntroRules::SmallestIcon}),
                                           size({IntroRules::LargestIcon, IntroRules::LargestIcon})),
            sides.sliced(0, sides.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + sides.last()
                + QStringLiteral(" pixels a side")};
        // The button pictures share one row of the table, so their sizes are looked for as one
        // list, in the order of the rules. The row is found by install.bmp.
        QStringList buttons;
        for (const IntroRules::ButtonPicture& button : IntroRules::ButtonPictures)
            buttons.append(QString::fromLatin1(button.button) + u' ' + size(button.size));
        QTest::newRow("buttons") << "install.bmp" << QStringList{mib("install.bmp"), buttons.join(QStringLiteral(", "))};
    }
    // Reads the table out of README.md and checks two things: that it names the same files as the
    // rules, and that the row of `file` contains each expected piece of text.
    void readmeTable()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, says);
        const QStringList lines = QString::fromUtf8(Read(QStringLiteral(DIVUVAD_SOURCE_DIR "/README.md"))).split(u'\n');
        QStringList named;
        QString row;
        for (const QString& line : lines) {
            // A row of the table of an intro's files: its first cell names
            // texts or pictures.
            static const QRegularExpression introFile(QStringLiteral("^\\| `[^`]+\\.(txt|jpg|png|bmp)`"));
            if (!introFile.match(line).hasMatch())
                continue;
            // The first cell may name several files, as in "| `a.bmp`, `b.bmp`". It is split at
            // the commas, and what stands between the first two backticks of each piece is a name.
            const QString first = line.section(QStringLiteral(" | "), 0, 0);
            for (const QString& cell : first.split(QStringLiteral(", ")))
                named.append(cell.section(u'`', 1, 1));
            // The backticks are part of the search, so a name is not found inside a longer one.
            if (first.contains(u'`' + file + u'`'))
                row = line;
        }
        // Both lists are sorted, as the table may have its own order. Repeated names stay in them,
        // so a file that is named twice fails as well as one that is left out.
        QStringList expected = IntroRules::FileNames();
        expected.sort();
        named.sort();
        QCOMPARE(named, expected);
        QVERIFY2(!row.isEmpty(), qPrintable(file));
        for (const QString& words : says)
            QVERIFY2(row.contains(words), qPrintable(words + QStringLiteral(" in ") + row));
    }

    // The README's words on where the rows lie are the layout's.
    void readmeLayout()
    {
        using namespace WindowLayout;
        // `simplified` turns line breaks into single spaces, so the sentence is found however the
        // README wraps its lines.
        const QString readme = QString::fromUtf8(Read(QStringLiteral(DIVUVAD_SOURCE_DIR "/README.md"))).simplified();
        // The right edge is the window's width less 1, since columns count from 0. The numbers
        // come from the layout, and the words around them must stay as the README has them.
        const QString words = QStringLiteral("The text is black, in seven rows from x %1 to the right edge (x %2), row 1 at "
                                             "y %3 and each further row %4 px lower, %5 px high")
                                  .arg(FirstRow.x())
                                  .arg(Window.width() - 1)
                                  .arg(FirstRow.y())
                                  .arg(RowPitch)
                                  .arg(RowHeight);
        QVERIFY2(readme.contains(words), qPrintable(words));
        // The sentence spells out "seven", which no constant can fill in; this check fails when
        // the number of rows changes.
        QCOMPARE(RowCount, 7);
        QVERIFY(readme.contains(QStringLiteral("the %1 px that a row holds").arg(IntroRules::RowWidth)));
    }

private:
    // `line` counts from 1, as the messages do, and must exist in the text. Only "\n" splits, so a
    // carriage return would stay at the end of the line.
    static QByteArray TextFileLine(const QByteArray& text, int line) { return text.split('\n').at(line - 1); }
};

// A QGuiApplication must exist before the tests run, since fonts are measured and loaded in them.
// The number of failed tests is the exit code, so 0 means that all passed.
int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    IntroRulesTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_intro_rules.moc"
