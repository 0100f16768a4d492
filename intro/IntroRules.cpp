#include "IntroRules.h"

#include "BmpPicture.h"
#include "JpegPicture.h"
#include "JpegSegments.h"
#include "PngChunks.h"
#include "TextFileLines.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {

const QString Times = QStringLiteral(" \u00D7 ");

QString SizeText(QSize size)
{
    return QString::number(size.width()) + Times + QString::number(size.height());
}

// The code points of a line, or, where the line is not UTF-8, the number of
// characters before the first byte that is not: that is where an editor
// would show the fault. Overlong forms, surrogates and code points beyond
// U+10FFFF are not UTF-8.
struct Decoded {
    QList<char32_t> codePoints;
    qsizetype badAfter = -1;
};

Decoded DecodeUtf8(const QByteArray& line)
{
    Decoded result;
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.constData());
    const qsizetype size = line.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        int extra = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            code = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            code = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            result.badAfter = result.codePoints.size();
            return result;
        }
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= size || (bytes[i + k] & 0xC0) != 0x80) {
                result.badAfter = result.codePoints.size();
                return result;
            }
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            result.badAfter = result.codePoints.size();
            return result;
        }
        result.codePoints.append(code);
        i += 1 + extra;
    }
    return result;
}

QString CodePointName(char32_t code)
{
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
}

QString Where(const QString& name, qsizetype line, qsizetype column)
{
    return QStringLiteral("%1 line %2, column %3").arg(name).arg(line).arg(column);
}

// The lines of a text file of the intro, each decoded; the first line that
// is not UTF-8 stops the reading with its message.
struct TextLines {
    QList<QList<char32_t>> lines;
    QString fault;
};

TextLines ReadTextLines(const QString& name, const QByteArray& content)
{
    TextLines text;
    const QList<QByteArray> lines = TextFileLines(content);
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const Decoded decoded = DecodeUtf8(lines.at(n));
        if (decoded.badAfter >= 0) {
            text.fault = Where(name, n + 1, decoded.badAfter + 1)
                + QStringLiteral(": the bytes there are not UTF-8; save the file as UTF-8");
            return text;
        }
        text.lines.append(decoded.codePoints);
    }
    return text;
}

// A tab or another control character, which no box or row shows as a
// character, in the words of what the file sets.
QString ControlCharacter(const QString& name, const TextLines& text, const QString& where)
{
    for (qsizetype n = 0; n < text.lines.size(); ++n) {
        const QList<char32_t>& line = text.lines.at(n);
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (QChar::category(line.at(c)) == QChar::Other_Control)
                return Where(name, n + 1, c + 1)
                    + QStringLiteral(": %1 is a control character; %2 shows only printable characters")
                          .arg(CodePointName(line.at(c)), where);
        }
    }
    return {};
}

QString ToString(const QList<char32_t>& codePoints)
{
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

QString MiB(qint64 bytes)
{
    return QStringLiteral("%1 MiB (%2 bytes)").arg(bytes >> 20).arg(bytes);
}

// What each file must be, said where the file is empty.
QString WhatItMustBe(const QString& name)
{
    if (name == u"text.txt")
        return QStringLiteral("it must hold 1 to %1 lines of UTF-8 text").arg(IntroRules::MostTextLines);
    if (name == u"about.txt")
        return QStringLiteral("it must hold 1 to %1 lines of UTF-8 text").arg(IntroRules::MostAboutLines);
    if (name == u"caption.txt")
        return QStringLiteral("it must hold one line of 1 to %1 characters").arg(IntroRules::LongestCaption);
    if (name == u"background.jpg")
        return QStringLiteral("it must be a JPEG of ") + SizeText(IntroRules::BackgroundSize);
    if (name == u"icon.png")
        return QStringLiteral("it must be a square PNG of %1 to %2")
            .arg(SizeText({IntroRules::SmallestIcon, IntroRules::SmallestIcon}),
                 SizeText({IntroRules::LargestIcon, IntroRules::LargestIcon}));
    return QStringLiteral("it must be a BMP of ") + SizeText(IntroRules::ButtonPictureSize(name));
}

// The kind of picture that a file's first bytes show, for a picture under
// the wrong name.
QString PictureKind(const QByteArray& content)
{
    if (content.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("PNG");
    if (content.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("JPEG");
    if (content.startsWith("BM"))
        return QStringLiteral("BMP");
    if (content.startsWith("GIF8"))
        return QStringLiteral("GIF");
    if (content.startsWith("RIFF") && content.mid(8, 4) == "WEBP")
        return QStringLiteral("WebP");
    if (content.startsWith(QByteArray("\0\0\1\0", 4)))
        return QStringLiteral("ICO");
    return {};
}

QString NotA(const QString& name, const QByteArray& content, const QString& wanted)
{
    const QString kind = PictureKind(content);
    if (!kind.isEmpty())
        return QStringLiteral("%1 is a %2 picture; %3").arg(name, kind, WhatItMustBe(name));
    return QStringLiteral("%1 is not a %2 picture; %3").arg(name, wanted, WhatItMustBe(name));
}

QString CheckAbout(const QByteArray& content)
{
    const QString name = QStringLiteral("about.txt");
    const TextLines text = ReadTextLines(name, content);
    if (!text.fault.isEmpty())
        return text.fault;
    if (const QString control = ControlCharacter(name, text, QStringLiteral("the About box")); !control.isEmpty())
        return control;
    if (text.lines.isEmpty() || text.lines.size() > IntroRules::MostAboutLines)
        return QStringLiteral("%1 has %2 lines; the About box shows 1 to %3")
            .arg(name).arg(text.lines.size()).arg(IntroRules::MostAboutLines);
    for (qsizetype n = 0; n < text.lines.size(); ++n) {
        if (text.lines.at(n).size() > IntroRules::LongestAboutLine)
            return QStringLiteral("%1 line %2 has %3 characters; a line of the About box holds at most %4")
                .arg(name).arg(n + 1).arg(text.lines.at(n).size()).arg(IntroRules::LongestAboutLine);
    }
    return {};
}

QString CheckCaption(const QByteArray& content)
{
    const QString name = QStringLiteral("caption.txt");
    const TextLines text = ReadTextLines(name, content);
    if (!text.fault.isEmpty())
        return text.fault;
    if (const QString control = ControlCharacter(name, text, QStringLiteral("a caption")); !control.isEmpty())
        return control;
    if (text.lines.size() != 1)
        return QStringLiteral("%1 has %2 lines; the caption is one line of 1 to %3 characters")
            .arg(name).arg(text.lines.size()).arg(IntroRules::LongestCaption);
    const qsizetype length = text.lines.front().size();
    if (length < 1 || length > IntroRules::LongestCaption)
        return QStringLiteral("%1 has %2 characters; the caption holds 1 to %3")
            .arg(name).arg(length).arg(IntroRules::LongestCaption);
    return {};
}

QString CheckIcon(const QByteArray& content)
{
    const QString name = QStringLiteral("icon.png");
    if (PictureKind(content) != u"PNG")
        return NotA(name, content, QStringLiteral("PNG"));
    QBuffer buffer;
    buffer.setData(content);
    QImageReader reader(&buffer, "png");
    // The size is read from the header before anything is decoded, so that
    // a huge icon is refused without its pixels.
    const QSize size = reader.size();
    const QString square = SizeText({IntroRules::SmallestIcon, IntroRules::SmallestIcon});
    const QString largest = SizeText({IntroRules::LargestIcon, IntroRules::LargestIcon});
    if (size.isValid() && (size.width() > IntroRules::LargestIcon || size.height() > IntroRules::LargestIcon))
        return QStringLiteral("%1 is %2; the icon must be square, from %3 to %4")
            .arg(name, SizeText(size), square, largest);
    // Qt's reader goes on past what libpng only warns about, so the file's
    // chunks are walked whole first. libpng's own words name its
    // internals; the group needs to hear that the file itself is damaged.
    const QString damage = PngChunks::Fault(content);
    if (!damage.isEmpty())
        return QStringLiteral("%1 cannot be decoded: the PNG data is damaged or cut short (%2); %3")
            .arg(name, damage, WhatItMustBe(name));
    const QImage icon = reader.read();
    if (icon.isNull())
        return QStringLiteral("%1 cannot be decoded: the PNG data is damaged or cut short; %2")
            .arg(name, WhatItMustBe(name));
    if (icon.width() != icon.height() || icon.width() < IntroRules::SmallestIcon)
        return QStringLiteral("%1 is %2; the icon must be square, from %3 to %4")
            .arg(name, SizeText(icon.size()), square, largest);
    return {};
}

QString CheckBitmap(const QString& name, const QByteArray& content)
{
    if (PictureKind(content) != u"BMP")
        return NotA(name, content, QStringLiteral("BMP"));
    // Decoded by the program's own decoder, which the window uses too, so
    // that what passes is what the button shows.
    QString fault;
    const QSize size = BmpPicture::ReadSize(content, &fault);
    if (!fault.isEmpty())
        return QStringLiteral("%1 cannot be decoded: %2; %3").arg(name, fault, WhatItMustBe(name));
    const QSize wanted = IntroRules::ButtonPictureSize(name);
    if (size != wanted)
        return QStringLiteral("%1 is %2; the picture must be %3, as the default is")
            .arg(name, SizeText(size), SizeText(wanted));
    if (BmpPicture::Decode(content, &fault).isNull())
        return QStringLiteral("%1 cannot be decoded: %2; %3").arg(name, fault, WhatItMustBe(name));
    return {};
}

QString TooLarge(const QString& name, qint64 size)
{
    return QStringLiteral("%1 is %2 bytes; the file may hold at most %3")
        .arg(name).arg(size).arg(MiB(IntroRules::LargestFile(name)));
}

// What a link in the intro folder says and where it really leads.
QString LinkFault(const QFileInfo& link)
{
    std::error_code error;
    const std::filesystem::path says = std::filesystem::read_symlink(link.filePath().toStdString(), error);
    const QString target = QString::fromStdString(says.string());
    const QString real = link.canonicalFilePath();
    if (real.isEmpty())
        return QStringLiteral("the intro folder holds a link that leads nowhere: %1 -> %2; put the file itself "
                              "in its place, or remove the link")
            .arg(link.fileName(), target);
    return QStringLiteral("the intro folder holds a link: %1 -> %2 (that is %3); copy the file into the folder "
                          "in its place")
        .arg(link.fileName(), target, real);
}

} // namespace

IntroRules::IntroRules(const QFont& rowFont)
    : rowFont_(rowFont)
    , rawFont_(QRawFont::fromFont(rowFont))
{
}

qint64 IntroRules::LargestFile(const QString& name)
{
    if (name.endsWith(u".txt"))
        return LargestTextFile;
    if (name.endsWith(u".bmp"))
        return LargestButtonFile;
    return LargestPictureFile;
}

QSize IntroRules::ButtonPictureSize(const QString& name)
{
    for (const ButtonPicture& picture : ButtonPictures) {
        const QString button = QString::fromLatin1(picture.button);
        if (name == button + QStringLiteral(".bmp") || name == button + QStringLiteral("_hover.bmp"))
            return picture.size;
    }
    return {};
}

const QStringList& IntroRules::FileNames()
{
    static const QStringList names = [] {
        const char* const listed[] = {
#include "IntroFileNames.inc"
        };
        QStringList list;
        for (const char* name : listed)
            list.append(QString::fromLatin1(name));
        return list;
    }();
    return names;
}

QString IntroRules::CheckFile(const QString& name, const QByteArray& content, QImage* background) const
{
    if (!FileNames().contains(name))
        return QStringLiteral("%1 is not a file of an intro; an intro folder holds %2, README.txt and layout.png")
            .arg(name, FileNames().join(QLatin1String(", ")));
    if (content.isEmpty())
        return QStringLiteral("%1 is empty (0 bytes); %2").arg(name, WhatItMustBe(name));
    if (content.size() > LargestFile(name))
        return TooLarge(name, content.size());
    if (name == u"text.txt")
        return CheckText(content);
    if (name == u"background.jpg")
        return CheckBackground(content, background);
    if (name == u"about.txt")
        return CheckAbout(content);
    if (name == u"caption.txt")
        return CheckCaption(content);
    if (name == u"icon.png")
        return CheckIcon(content);
    return CheckBitmap(name, content);
}

QString IntroRules::CheckText(const QByteArray& content) const
{
    const QString name = QStringLiteral("text.txt");
    const TextLines text = ReadTextLines(name, content);
    if (!text.fault.isEmpty())
        return text.fault;
    if (text.lines.isEmpty())
        return QStringLiteral("%1 has no lines; the typewriter types 1 to %2").arg(name).arg(MostTextLines);
    if (text.lines.size() > MostTextLines)
        return QStringLiteral("%1 has %2 lines; the typewriter types 1 to %3")
            .arg(name).arg(text.lines.size()).arg(MostTextLines);
    // A tab is no character of a row, whatever the font maps it to.
    if (const QString control = ControlCharacter(name, text, QStringLiteral("a row")); !control.isEmpty())
        return control;
    const QFontMetrics metrics(rowFont_);
    for (qsizetype n = 0; n < text.lines.size(); ++n) {
        const QList<char32_t>& line = text.lines.at(n);
        // A character that the font lacks would be drawn in another font,
        // or as a box, and would change the row's width with it.
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (!rawFont_.supportsCharacter(uint(line.at(c))))
                return Where(name, n + 1, c + 1) + QStringLiteral(": %1 is not in the font").arg(CodePointName(line.at(c)));
        }
        const int width = metrics.horizontalAdvance(ToString(line));
        if (width > RowWidth)
            return QStringLiteral("%1 line %2 is %3 px wide; a row holds %4 px, from its left edge to the window's")
                .arg(name).arg(n + 1).arg(width).arg(RowWidth);
    }
    return {};
}

QString IntroRules::CheckBackground(const QByteArray& content, QImage* background) const
{
    const QString name = QStringLiteral("background.jpg");
    if (PictureKind(content) != u"JPEG")
        return NotA(name, content, QStringLiteral("JPEG"));
    JpegPicture::Header header;
    const std::string failure = JpegPicture::ReadHeader(content, header);
    if (!failure.empty())
        return QStringLiteral("%1 cannot be decoded: %2; %3")
            .arg(name, QString::fromStdString(failure), WhatItMustBe(name));
    if (header.cmyk)
        return QStringLiteral("%1 is a CMYK JPEG; the picture must be in RGB colour or grey").arg(name);
    const QSize size(header.width, header.height);
    // A viewer turns the picture as its EXIF says; the window shows it as
    // it is stored, so what the group saw is not what the window would show.
    if (const int orientation = JpegSegments::Orientation(content); orientation != 1) {
        const QSize shown = orientation >= 5 ? size.transposed() : size;
        return QStringLiteral("%1 is rotated by its EXIF orientation (%2): it is stored as %3, and a viewer shows "
                              "it as %4; the window shows it as stored, so save it as it should be seen, "
                              "with no orientation, at %5")
            .arg(name, JpegSegments::OrientationText(orientation), SizeText(size), SizeText(shown),
                 SizeText(BackgroundSize));
    }
    if (size != BackgroundSize)
        return QStringLiteral("%1 is %2; the picture must be %3").arg(name, SizeText(size), SizeText(BackgroundSize));
    // Decoded once as the window decodes it, and handed over as it is.
    try {
        JpegPicture picture(content);
        const QImage& bitmap = picture.Bitmap();
        if (background)
            *background = bitmap;
    } catch (const std::runtime_error& error) {
        return QStringLiteral("%1 cannot be decoded (%2); %3")
            .arg(name, QString::fromStdString(error.what()), WhatItMustBe(name));
    }
    return {};
}

QString IntroRules::CheckFolder(const QString& folder, QImage* background) const
{
    if (background)
        *background = QImage();
    QImage decoded;
    const QDir dir(folder);
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("the intro folder %1 does not exist").arg(folder);
    // Hidden files are a desktop's own; every other name must be one of an
    // intro, so that a misspelt file is not silently left out.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // A link would build what it leads to into the program, which may
        // be a file of someone's that was never meant to ship; it is
        // refused, as a link out of the art folder is, before anything
        // behind it is read.
        if (entry.isSymLink())
            return LinkFault(entry);
        if (name == u"README.txt" || name == u"layout.png")
            continue;
        if (!FileNames().contains(name))
            return CheckFile(name, {});
        // A FIFO, socket or device is not opened: reading one may wait
        // for ever, or never end.
        if (!entry.isFile())
            return QStringLiteral("%1 is not a file; %2").arg(name, WhatItMustBe(name));
        if (entry.size() > LargestFile(name))
            return TooLarge(name, entry.size());
    }
    for (const QString& name : FileNames()) {
        QFile file(dir.filePath(name));
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 cannot be read: %2").arg(name, file.errorString());
        // One byte past the limit tells a file that grew since it was
        // listed, without reading all of it.
        const QString fault = CheckFile(name, file.read(LargestFile(name) + 1), &decoded);
        if (!fault.isEmpty())
            return fault;
    }
    if (background)
        *background = decoded;
    return {};
}

QStringList IntroRules::FontWarnings(const QString& folder, const QRawFont& plainFont)
{
    QStringList warnings;
    for (const QString& name : {QStringLiteral("about.txt"), QStringLiteral("caption.txt")}) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const TextLines text = ReadTextLines(name, file.read(LargestFile(name)));
        QList<char32_t> seen;
        QStringList missing;
        for (qsizetype n = 0; n < text.lines.size(); ++n) {
            const QList<char32_t>& line = text.lines.at(n);
            for (qsizetype c = 0; c < line.size(); ++c) {
                const char32_t code = line.at(c);
                if (plainFont.supportsCharacter(uint(code)) || seen.contains(code))
                    continue;
                seen.append(code);
                missing.append(QStringLiteral("%1 %2 (line %3, column %4)")
                                   .arg(CodePointName(code), QString::fromUcs4(&code, 1))
                                   .arg(n + 1)
                                   .arg(c + 1));
            }
        }
        if (!missing.isEmpty())
            warnings.append(QStringLiteral("%1: %2 %3 not in %4, the font of a plain desktop; the %5 box may show "
                                           "%6 as an empty box")
                                .arg(name, missing.join(QLatin1String(", ")),
                                     missing.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                     plainFont.familyName(),
                                     name == u"about.txt" ? QStringLiteral("About") : QStringLiteral("success"),
                                     missing.size() == 1 ? QStringLiteral("it") : QStringLiteral("each")));
    }
    return warnings;
}
