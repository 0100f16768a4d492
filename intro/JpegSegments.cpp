#include "JpegSegments.h"

#include <functional>

namespace {

constexpr uchar Soi = 0xD8;
constexpr uchar Eoi = 0xD9;
constexpr uchar Sos = 0xDA;
constexpr uchar App0 = 0xE0;
constexpr uchar App1 = 0xE1;
constexpr uchar App14 = 0xEE;
constexpr uchar App15 = 0xEF;
constexpr uchar Com = 0xFE;

uchar At(const QByteArray& data, qsizetype i)
{
    return static_cast<uchar>(data.at(i));
}

// Calls `segment` with each marker, the offset of its 0xFF and its length
// in the file (marker included; a scan with its entropy-coded data),
// from the start mark to the end mark. False when the file ends inside a
// segment or holds no markers where it should.
bool Walk(const QByteArray& jpeg, const std::function<void(uchar, qsizetype, qsizetype)>& segment)
{
    const qsizetype size = jpeg.size();
    if (size < 4 || At(jpeg, 0) != 0xFF || At(jpeg, 1) != Soi)
        return false;
    segment(Soi, 0, 2);
    qsizetype at = 2;
    while (at < size) {
        if (At(jpeg, at) != 0xFF)
            return false;
        // Fill bytes before a marker belong to it.
        qsizetype marker = at + 1;
        while (marker < size && At(jpeg, marker) == 0xFF)
            ++marker;
        if (marker >= size)
            return false;
        const uchar code = At(jpeg, marker);
        if (code == Eoi) {
            segment(code, at, marker + 1 - at);
            return true;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7)) {
            segment(code, at, marker + 1 - at);
            at = marker + 1;
            continue;
        }
        if (marker + 2 >= size)
            return false;
        const qsizetype length = (qsizetype(At(jpeg, marker + 1)) << 8) | At(jpeg, marker + 2);
        qsizetype end = marker + 1 + length;
        if (length < 2 || end > size)
            return false;
        if (code == Sos) {
            // The entropy-coded data runs to the next marker that is not a
            // stuffed zero or a restart.
            while (end + 1 < size
                   && !(At(jpeg, end) == 0xFF && At(jpeg, end + 1) != 0x00
                        && !(At(jpeg, end + 1) >= 0xD0 && At(jpeg, end + 1) <= 0xD7)))
                ++end;
            if (end + 1 >= size)
                return false;
        }
        segment(code, at, end - at);
        at = end;
    }
    return false;
}

// The payload of a segment, after its marker and length.
QByteArray Payload(const QByteArray& jpeg, qsizetype at, qsizetype length)
{
    qsizetype marker = at + 1;
    while (At(jpeg, marker) == 0xFF)
        ++marker;
    return jpeg.mid(marker + 3, at + length - marker - 3);
}

int Orientation(const QByteArray& exif)
{
    // "Exif\0\0", then a TIFF header: its byte order, 42, the first IFD.
    if (!exif.startsWith(QByteArray("Exif\0\0", 6)) || exif.size() < 14)
        return 1;
    const QByteArray tiff = exif.mid(6);
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM"))
        return 1;
    const auto u16 = [&](qsizetype i) -> int {
        if (i < 0 || i + 2 > tiff.size())
            return -1;
        return little ? At(tiff, i) | (At(tiff, i + 1) << 8) : (At(tiff, i) << 8) | At(tiff, i + 1);
    };
    const auto u32 = [&](qsizetype i) -> qint64 {
        const int a = u16(i);
        const int b = u16(i + 2);
        if (a < 0 || b < 0)
            return -1;
        return little ? (qint64(b) << 16) | a : (qint64(a) << 16) | b;
    };
    const qint64 ifd = u32(4);
    const int count = u16(ifd);
    for (int i = 0; i < count; ++i) {
        const qint64 entry = ifd + 2 + 12 * qint64(i);
        // Tag 0x0112, a SHORT.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3) {
            const int value = u16(entry + 8);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

} // namespace

int JpegSegments::Orientation(const QByteArray& jpeg)
{
    int orientation = 1;
    bool found = false;
    Walk(jpeg, [&](uchar code, qsizetype at, qsizetype length) {
        if (code == App1 && !found) {
            const QByteArray payload = Payload(jpeg, at, length);
            if (payload.startsWith(QByteArray("Exif\0\0", 6))) {
                found = true;
                orientation = ::Orientation(payload);
            }
        }
    });
    return orientation;
}

QString JpegSegments::OrientationText(int orientation)
{
    switch (orientation) {
    case 2: return QStringLiteral("mirrored");
    case 3: return QStringLiteral("turned 180\u00B0");
    case 4: return QStringLiteral("mirrored upside down");
    case 5: return QStringLiteral("mirrored and turned 90\u00B0");
    case 6: return QStringLiteral("turned 90\u00B0 clockwise");
    case 7: return QStringLiteral("mirrored and turned 270\u00B0");
    case 8: return QStringLiteral("turned 90\u00B0 anticlockwise");
    default: return {};
    }
}

QByteArray JpegSegments::WithoutMetadata(const QByteArray& jpeg)
{
    QByteArray kept;
    kept.reserve(jpeg.size());
    const bool whole = Walk(jpeg, [&](uchar code, qsizetype at, qsizetype length) {
        if (code == App0 && Payload(jpeg, at, length).startsWith(QByteArray("JFIF\0", 5)))
            kept += jpeg.mid(at, length);
        else if (code == App14 && Payload(jpeg, at, length).startsWith("Adobe"))
            kept += jpeg.mid(at, length);
        else if (!(code >= App0 && code <= App15) && code != Com)
            kept += jpeg.mid(at, length);
    });
    return whole ? kept : jpeg;
}
