/*
 * Decodes a BMP held in memory into a 32-bit image, or reads just its size. ReadHeader checks the
 * header fields and fills a Header; PixelWriter relies on those checks while it loads the palette
 * and then writes either plain rows or a run-length stream. The steps report by string: empty
 * means success, anything else is the fault to show. A picture is handed out whole or not at all,
 * so a fault in the last pixel refuses it like one in the header.
 */
#include "BmpPicture.h"

#include <QList>

#include <bit>
#include <cstdint>
#include <optional>

namespace {

constexpr quint32 Rgb = 0;
constexpr quint32 Rle8 = 1;
constexpr quint32 Rle4 = 2;
constexpr quint32 Bitfields = 3;
constexpr quint32 AlphaBitfields = 6;
constexpr qsizetype FileHeaderSize = 14;

// Little-endian reads that say when the file ends before the field.
struct Reader {
    const QByteArray& data;

    // The sum is taken in 64 bits, so a 32-bit offset from the file plus a 32-bit length cannot
    // wrap round and seem to fit.
    bool Has(qint64 offset, qint64 count) const { return offset >= 0 && count >= 0 && offset + count <= data.size(); }
    // These reads check no range themselves; the caller must have asked Has, or otherwise proved
    // that the bytes are there.
    quint8 U8(qint64 offset) const { return static_cast<quint8>(data.at(offset)); }
    quint16 U16(qint64 offset) const { return quint16(U8(offset) | (U8(offset + 1) << 8)); }
    quint32 U32(qint64 offset) const { return quint32(U16(offset)) | (quint32(U16(offset + 2)) << 16); }
};

// One channel of a bitfield: where its bits lie and how many there are.
struct Channel {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;

    // The channel's value scaled from its width to 0..255, so that its
    // largest value is 255 whatever the width.
    int Value(quint32 pixel) const
    {
        // A channel without a mask gives 0; going on would divide by a largest value of 0.
        if (bits == 0)
            return 0;
        const quint64 value = (pixel & mask) >> shift;
        const quint64 largest = (quint64(1) << bits) - 1;
        // Adding half the divisor rounds to the nearest value: 16 in a 5-bit channel gives (4080 +
        // 15) / 31 = 132. The 64-bit types keep the product from overflowing for wide channels.
        return int((value * 255 + largest / 2) / largest);
    }
};

std::optional<Channel> MakeChannel(quint32 mask)
{
    Channel channel;
    channel.mask = mask;
    // An absent mask is valid. It must leave here, because the check below would shift a 32-bit
    // value by 32, which is undefined.
    if (mask == 0)
        return channel;
    // 0x03E0 has shift 5 and 5 bits, and both sides of the check are 0x1F. 0x0500 has shift 8 and
    // 2 bits, and 5 differs from 3, so its gap is refused.
    channel.shift = std::countr_zero(mask);
    channel.bits = std::popcount(mask);
    // The bits of a channel lie side by side.
    if ((mask >> channel.shift) != (quint32(0xFFFFFFFFu) >> (32 - channel.bits)))
        return std::nullopt;
    return channel;
}

// Its values may be relied on only after ReadHeader has returned an empty string; a failure leaves
// it partly filled.
struct Header {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = Rgb;
    // Both offsets count from the start of the file, not from the info header.
    quint32 pixelOffset = 0;
    qint64 paletteOffset = 0;
    int paletteEntrySize = 4;
    // For a palette picture this ends up between 1 and two to the power of its bits a pixel; for
    // others it is the file's unchecked number and goes unused.
    quint32 colourCount = 0;
    // Red, green, blue and alpha, in this order; 0 means that the channel is absent.
    quint32 masks[4] = {};
    bool hasAlpha = false;
};

QString ReadHeader(const QByteArray& data, Header& header)
{
    const Reader in{data};
    // The 4 bytes beyond the file header hold the info header's size, which is read before the
    // rest of that header is known to be there.
    if (!in.Has(0, FileHeaderSize + 4) || data.at(0) != 'B' || data.at(1) != 'M')
        return QStringLiteral("it has no BMP header");
    header.pixelOffset = in.U32(10);
    const quint32 infoSize = in.U32(FileHeaderSize);
    // The size tells the versions apart. Those from 40 bytes up share their first 40 bytes, so one
    // branch below reads them all.
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return QStringLiteral("its info header of %1 bytes is of no BMP version this program reads").arg(infoSize);
    if (!in.Has(FileHeaderSize, infoSize))
        return QStringLiteral("the file is cut short in its header");
    qint64 width = 0;
    qint64 height = 0;
    int planes = 0;
    if (infoSize == 12) {
        // Offsets include the 14 bytes of the file header: byte 18 is byte 4 of the info header.
        // This oldest form has unsigned 16-bit sizes and no compression or colour count, so their
        // defaults stay.
        width = in.U16(18);
        height = in.U16(20);
        planes = in.U16(22);
        header.bitsPerPixel = in.U16(24);
        header.paletteEntrySize = 3;
    } else {
        width = qint32(in.U32(18));
        height = qint32(in.U32(22));
        planes = in.U16(26);
        header.bitsPerPixel = in.U16(28);
        header.compression = in.U32(30);
        header.colourCount = in.U32(46);
    }
    if (planes != 1)
        return QStringLiteral("its header gives %1 planes, where a BMP has 1").arg(planes);
    // A negative height marks rows stored from the top. In 64 bits even -2147483648 can be negated
    // without overflow.
    if (height < 0) {
        header.topDown = true;
        height = -height;
    }
    if (width <= 0 || height <= 0)
        return QStringLiteral("its header gives a size of %1 \u00D7 %2").arg(width).arg(height);
    if (width > BmpPicture::LargestSide || height > BmpPicture::LargestSide)
        return QStringLiteral("its header gives a size of %1 \u00D7 %2, beyond the %3 pixels a side that a BMP "
                              "may have here")
            .arg(width).arg(height).arg(BmpPicture::LargestSide);
    header.width = int(width);
    header.height = int(height);

    const int bits = header.bitsPerPixel;
    const quint32 compression = header.compression;
    const bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!paletted && bits != 16 && bits != 24 && bits != 32)
        return QStringLiteral("it has %1 bits a pixel, which no BMP has").arg(bits);
    // Each arm gives the condition for refusal under one compression: Rle8 with 4 bits is refused
    // by the first, while Rgb falls through to the last and passes with any depth accepted above.
    if (compression == Rle8 ? bits != 8
        : compression == Rle4 ? bits != 4
        : compression == Bitfields || compression == AlphaBitfields ? bits != 16 && bits != 32
        : compression != Rgb)
        return QStringLiteral("its compression %1 with %2 bits a pixel is not one this program reads")
            .arg(compression).arg(bits);
    if ((compression == Rle8 || compression == Rle4) && header.topDown)
        return QStringLiteral("it is RLE compressed and stored top down, which a BMP cannot be");

    header.paletteOffset = FileHeaderSize + infoSize;
    if (compression == Bitfields || compression == AlphaBitfields) {
        // The 52-byte header has room for three masks only; from 56 bytes on there is a fourth,
        // for alpha.
        const int count = compression == AlphaBitfields || infoSize >= 56 ? 4 : 3;
        // A Windows 3 header is followed by its masks; later headers hold them.
        const qint64 at = infoSize == 40 ? header.paletteOffset : FileHeaderSize + 40;
        if (!in.Has(at, 4 * count))
            return QStringLiteral("the file is cut short in its colour masks");
        for (int i = 0; i < count; ++i)
            header.masks[i] = in.U32(at + 4 * i);
        // The masks push the palette position on, from 54 to 66 for three of them, so that the
        // check of the pixel offset below counts them as header.
        if (infoSize == 40)
            header.paletteOffset += 4 * count;
        // A fourth mask of 0 means no alpha, and the picture is then drawn opaque.
        header.hasAlpha = header.masks[3] != 0;
    } else if (bits == 16) {
        // Without masks in the file, 16 bits hold 5 for each colour and the top bit is ignored.
        header.masks[0] = 0x7C00;
        header.masks[1] = 0x03E0;
        header.masks[2] = 0x001F;
    } else if (bits == 32) {
        // The top byte of a 32-bit pixel has no mask here, so it is not taken for alpha.
        header.masks[0] = 0xFF0000;
        header.masks[1] = 0x00FF00;
        header.masks[2] = 0x0000FF;
    }
    if (paletted) {
        const quint32 most = quint32(1) << bits;
        // A count of 0 stands for the full palette, 16 colours at 4 bits. A smaller count is
        // allowed, so a pixel can still name a colour that is not there.
        if (header.colourCount == 0)
            header.colourCount = most;
        if (header.colourCount > most)
            return QStringLiteral("its palette of %1 colours is more than %2 bits a pixel can name")
                .arg(header.colourCount).arg(bits);
        // The palette must end inside the file and before the pixels: 256 entries of 4 bytes from
        // byte 54 end at 1078, the lowest pixel offset allowed then.
        if (!in.Has(header.paletteOffset, qint64(header.colourCount) * header.paletteEntrySize)
            || header.paletteOffset + qint64(header.colourCount) * header.paletteEntrySize > header.pixelOffset)
            return QStringLiteral("its palette of %1 colours does not fit before its pixels").arg(header.colourCount);
    }
    if (header.pixelOffset < header.paletteOffset)
        return QStringLiteral("its pixels begin at byte %1, inside its header").arg(header.pixelOffset);
    if (header.pixelOffset >= quint32(data.size()))
        return QStringLiteral("its pixels begin at byte %1, past the end of the file (%2 bytes)")
            .arg(header.pixelOffset).arg(data.size());
    return {};
}

// Writes the pixels of the file into `image`, every one of them, or says
// why it cannot.
class PixelWriter {
public:
    // The writer keeps references to all three, so they must outlive it, and the image must
    // already have the header's size.
    PixelWriter(const QByteArray& data, const Header& header, QImage& image)
        : in_{data}
        , header_(header)
        , image_(image)
    {
    }

    QString Run()
    {
        if (header_.bitsPerPixel <= 8) {
            for (quint32 i = 0; i < header_.colourCount; ++i) {
                const qint64 at = header_.paletteOffset + qint64(i) * header_.paletteEntrySize;
                // Entries are stored blue, green, red. ReadHeader has proved that the whole
                // palette lies in the file, so nothing is checked here.
                palette_.append(qRgb(in_.U8(at + 2), in_.U8(at + 1), in_.U8(at)));
            }
        }
        if (header_.compression == Rle8 || header_.compression == Rle4)
            return RunLengths(header_.compression == Rle4);
        return Rows();
    }

private:
    // Rows normally run from the bottom up: in a picture 3 high, file row 0 becomes image row 2.
    int ImageRow(int fileRow) const { return header_.topDown ? fileRow : header_.height - 1 - fileRow; }

    QString Colour(quint32 index, QRgb& colour) const
    {
        if (index >= quint32(palette_.size()))
            return QStringLiteral("a pixel names colour %1 of a palette of %2").arg(index).arg(palette_.size());
        colour = palette_.at(index);
        return {};
    }

    QString Rows()
    {
        const int bits = header_.bitsPerPixel;
        // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
        // is 4 units, so a row takes 16 bytes, 15 of them used.
        const qint64 stride = ((qint64(header_.width) * bits + 31) / 32) * 4;
        const qint64 needed = stride * header_.height;
        // This one check covers the reads in the loops below, which make none of their own.
        if (!in_.Has(header_.pixelOffset, needed))
            return QStringLiteral("the file is cut short: its pixels need %1 bytes from byte %2, and it holds %3")
                .arg(needed).arg(header_.pixelOffset).arg(in_.data.size() - qint64(header_.pixelOffset));
        Channel channels[4];
        if (bits == 16 || bits == 32) {
            quint32 seen = 0;
            for (int i = 0; i < 4; ++i) {
                const quint32 mask = header_.masks[i];
                const std::optional<Channel> channel = MakeChannel(mask);
                // Refused are masks with gaps, masks beyond the 16 bits of a short pixel, and
                // masks that share a bit with an earlier one. Absent masks pass.
                if (!channel || (bits == 16 && mask > 0xFFFF) || (seen & mask) != 0)
                    return QStringLiteral("its colour masks %1 are not masks of one run of bits each, apart")
                        .arg(MaskText());
                seen |= mask;
                channels[i] = *channel;
            }
        }
        for (int row = 0; row < header_.height; ++row) {
            const qint64 start = header_.pixelOffset + stride * row;
            // Decode creates the image in a format of 32 bits a pixel, which this cast depends on.
            auto* line = reinterpret_cast<QRgb*>(image_.scanLine(ImageRow(row)));
            for (int x = 0; x < header_.width; ++x) {
                QRgb colour = 0;
                if (bits <= 8) {
                    const qint64 bit = qint64(x) * bits;
                    const quint8 byte = in_.U8(start + bit / 8);
                    // The leftmost pixel lies in the highest bits. At 4 bits, x = 3 starts at bit
                    // 12, so byte 1 is shifted by 8 - 4 - 4 = 0 and gives its low half; x = 2 is
                    // shifted by 4 and gives the high half.
                    const quint32 index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                    if (const QString fault = Colour(index, colour); !fault.isEmpty())
                        return fault;
                } else if (bits == 24) {
                    const qint64 at = start + qint64(x) * 3;
                    colour = qRgb(in_.U8(at + 2), in_.U8(at + 1), in_.U8(at));
                } else {
                    const quint32 pixel = bits == 16 ? in_.U16(start + qint64(x) * 2) : in_.U32(start + qint64(x) * 4);
                    // Without alpha the value must be 255, as Format_RGB32 expects of its unused
                    // byte.
                    const int alpha = header_.hasAlpha ? channels[3].Value(pixel) : 255;
                    colour = qRgba(channels[0].Value(pixel), channels[1].Value(pixel), channels[2].Value(pixel), alpha);
                }
                line[x] = colour;
            }
        }
        return {};
    }

    QString MaskText() const
    {
        QStringList masks;
        for (quint32 mask : header_.masks)
            masks.append(QStringLiteral("0x%1").arg(mask, 8, 16, QLatin1Char('0')));
        return masks.join(QLatin1Char('/'));
    }

    // RLE8 and RLE4: every row must be written whole, in order, with no
    // skip, and the stream must end with its end mark.
    QString RunLengths(bool nibbles)
    {
        qint64 at = header_.pixelOffset;
        const qint64 end = in_.data.size();
        int row = 0;
        int x = 0;
        // Writes one pixel and moves x on, but leaves the row alone: a run too long for its row is
        // refused, not carried into the next, and so is a pixel after the last row.
        const auto put = [&](quint32 index) -> QString {
            if (row >= header_.height || x >= header_.width)
                return QStringLiteral("its RLE stream runs past the end of row %1").arg(row + 1);
            QRgb colour = 0;
            if (const QString fault = Colour(index, colour); !fault.isEmpty())
                return fault;
            reinterpret_cast<QRgb*>(image_.scanLine(ImageRow(row)))[x++] = colour;
            return {};
        };
        const auto cut = [&] {
            return QStringLiteral("its RLE stream is cut short in row %1 of %2").arg(row + 1).arg(header_.height);
        };
        for (;;) {
            // Commands are two bytes long, a count and a value; a file that ends before the end
            // mark is caught here.
            if (at + 2 > end)
                return cut();
            const int count = in_.U8(at);
            const quint8 value = in_.U8(at + 1);
            at += 2;
            if (count > 0) {
                for (int i = 0; i < count; ++i) {
                    // In RLE4 the two halves of the value take turns: count 5 with value 0x12
                    // writes 1, 2, 1, 2, 1.
                    const quint32 index = nibbles ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value;
                    if (const QString fault = put(index); !fault.isEmpty())
                        return fault;
                }
                continue;
            }
            // A count of 0 makes the value a command: 0 ends a row, 1 the picture, 2 skips, and
            // from 3 up it is the number of literal pixels that follow.
            if (value == 0 || value == 1) {
                // End of a row, or of the picture: what is not written by
                // then would stay unwritten.
                if (row < header_.height && x != header_.width)
                    return QStringLiteral("its RLE stream ends row %1 after %2 of its %3 pixels")
                        .arg(row + 1).arg(x).arg(header_.width);
                // The row stops at the height, so the end mark may come right after the last pixel
                // or after a separate end of the last row.
                if (row < header_.height)
                    ++row;
                x = 0;
                if (value == 1) {
                    if (row < header_.height)
                        return QStringLiteral("its RLE stream ends after %1 of its %2 rows").arg(row).arg(header_.height);
                    return {};
                }
                continue;
            }
            if (value == 2)
                return QStringLiteral("its RLE stream skips pixels in row %1, which would stay unwritten").arg(row + 1);
            // A run of pixels as they are, padded to a whole 16-bit word.
            const qint64 bytes = nibbles ? (value + 1) / 2 : value;
            if (at + bytes > end)
                return cut();
            for (int i = 0; i < value; ++i) {
                const quint8 byte = in_.U8(at + (nibbles ? i / 2 : i));
                const quint32 index = nibbles ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte;
                if (const QString fault = put(index); !fault.isEmpty())
                    return fault;
            }
            // Five RLE4 pixels take 3 bytes and 1 of padding, so the position moves by 4. If the
            // file lacks the padding byte, the check at the top of the loop reports it.
            at += bytes + (bytes % 2);
        }
    }

    Reader in_;
    const Header& header_;
    QImage& image_;
    // Stays empty above 8 bits a pixel, where pixels hold their colours themselves.
    QList<QRgb> palette_;
};

} // namespace

QSize BmpPicture::ReadSize(const QByteArray& data, QString* fault)
{
    // Only the header is checked, so a size may come back for a picture that Decode refuses. On
    // failure the size is an invalid QSize.
    Header header;
    const QString failure = ReadHeader(data, header);
    if (fault)
        *fault = failure;
    return failure.isEmpty() ? QSize(header.width, header.height) : QSize();
}

QImage BmpPicture::Decode(const QByteArray& data, QString* fault)
{
    Header header;
    QString failure = ReadHeader(data, header);
    QImage image;
    if (failure.isEmpty()) {
        image = QImage(header.width, header.height, header.hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // A QImage that could not get its memory is null, and writing rows into it would fail.
        if (image.isNull()) {
            failure = QStringLiteral("there is no memory for its %1 \u00D7 %2 pixels").arg(header.width).arg(header.height);
        } else {
            // Nothing unwritten is ever shown: a picture with a pixel left
            // unwritten is refused below, and this is never handed out.
            image.fill(0);
            failure = PixelWriter(data, header, image).Run();
        }
    }
    // Written on success too, so the caller's string does not keep an older fault.
    if (fault)
        *fault = failure;
    return failure.isEmpty() ? image : QImage();
}
