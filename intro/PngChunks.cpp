#include "PngChunks.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

const QByteArray Signature("\x89PNG\r\n\x1A\n", 8);

// The CRC-32 that PNG puts after each chunk, over its type and data.
quint32 Crc(const char* bytes, qsizetype size)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ quint8(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

quint32 Big32(const QByteArray& bytes, qsizetype at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// The bytes of filtered image data that a picture of this header holds:
// each row of each interlace pass, with its filter byte; -1 for a header
// that PNG does not allow.
qint64 ImageBytes(const QByteArray& header)
{
    const qint64 width = Big32(header, 0);
    const qint64 height = Big32(header, 4);
    const int depth = quint8(header.at(8));
    const int colour = quint8(header.at(9));
    const int interlace = quint8(header.at(12));
    int channels = 0;
    switch (colour) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return -1;
    }
    const bool depthAllowed = colour == 0 ? (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16)
        : colour == 3                     ? (depth == 1 || depth == 2 || depth == 4 || depth == 8)
                                          : (depth == 8 || depth == 16);
    if (!depthAllowed || width == 0 || height == 0 || interlace > 1 || header.at(10) != 0 || header.at(11) != 0)
        return -1;
    const qint64 bits = qint64(channels) * depth;
    const auto rows = [&](qint64 w, qint64 h) { return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    if (interlace == 0)
        return rows(width, height);
    // Adam7: where each pass starts and how far it steps, across and down.
    constexpr int Passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                  {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    qint64 total = 0;
    for (const auto& pass : Passes) {
        const qint64 w = width > pass[0] ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const qint64 h = height > pass[1] ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        total += rows(w, h);
    }
    return total;
}

// What is wrong with the zlib stream `data` as the image data of `expected`
// bytes: it must inflate to exactly those and end where the data ends. It
// inflates through one small buffer and stops once the picture is full, so
// that a file made to inflate without end costs nothing.
QString Inflated(const QByteArray& data, qint64 expected)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return QStringLiteral("its image data cannot be inflated");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    std::array<Bytef, 1 << 16> out{};
    qint64 total = 0;
    int result = Z_OK;
    while (result == Z_OK && total <= expected) {
        stream.next_out = out.data();
        stream.avail_out = uInt(out.size());
        result = inflate(&stream, Z_NO_FLUSH);
        total += qint64(out.size() - stream.avail_out);
    }
    const uInt left = stream.avail_in;
    inflateEnd(&stream);
    if (total > expected || (result == Z_STREAM_END && left > 0))
        return QStringLiteral("its image data holds more than the picture");
    if (result != Z_STREAM_END || total < expected)
        return QStringLiteral("its image data is damaged or cut short");
    return {};
}

} // namespace

QString PngChunks::Fault(const QByteArray& png)
{
    if (!png.startsWith(Signature))
        return QStringLiteral("it does not begin as a PNG does");
    QByteArray header;
    QByteArray data;
    bool dataEnded = false;
    qsizetype at = Signature.size();
    for (int n = 0;; ++n) {
        if (png.size() - at < 12)
            return QStringLiteral("it is cut short before its end chunk");
        const quint32 length = Big32(png, at);
        if (length > quint32(png.size() - at - 12))
            return QStringLiteral("it is cut short in a chunk");
        const QByteArray type = png.mid(at + 4, 4);
        if (Crc(png.constData() + at + 4, 4 + qsizetype(length)) != Big32(png, at + 8 + qsizetype(length))) {
            // A damaged type is no name to show.
            const bool named = std::all_of(type.begin(), type.end(),
                                           [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
            return named ? QStringLiteral("the checksum of its %1 chunk is wrong").arg(QString::fromLatin1(type))
                         : QStringLiteral("a chunk's type or checksum is damaged");
        }
        const QByteArray body = png.mid(at + 8, length);
        at += 12 + qsizetype(length);
        if (n == 0 && (type != "IHDR" || length != 13))
            return QStringLiteral("it does not begin with its header chunk");
        if (n == 0) {
            header = body;
            continue;
        }
        if (type == "IEND")
            break;
        if (type == "IDAT") {
            if (dataEnded)
                return QStringLiteral("its image data is split by another chunk");
            data += body;
        } else if (!data.isEmpty()) {
            dataEnded = true;
        }
    }
    const qint64 expected = ImageBytes(header);
    if (expected < 0)
        return QStringLiteral("its header gives a size or pixel format that PNG does not have");
    if (data.isEmpty())
        return QStringLiteral("it holds no image data");
    return Inflated(data, expected);
}
