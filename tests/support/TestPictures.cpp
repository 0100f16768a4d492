/*
 * Builds picture files in memory and returns their bytes. JPEGs go through libjpeg and one-colour
 * pictures through Qt's writers, while BMPs and PNGs are put together field by field, so that a
 * caller can have offsets, sizes or checksums that do not fit the data. The PNG functions form a
 * chain: PngRows makes the rows, Zlib compresses them, and Png wraps them and PngHeader's data in
 * chunks. NoisyPng runs that chain with one set of values, so header and rows agree.
 */
#include "TestPictures.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <array>
#include <cstdlib>
#include <vector>

QByteArray TestPictures::Jpeg(QSize size, J_COLOR_SPACE space, bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The handler is set before jpeg_create_compress, which can already report errors. The
    // standard one ends the process on a fatal error, so no failure comes back to the caller.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    // The defaults are derived from in_color_space, which must be set by now; they would also undo
    // a progressive script set before them.
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(size.width() * info.input_components));
    while (info.next_scanline < info.image_height) {
        // Byte i of row y is (7i + 3y) modulo 256, so byte 40 of row 10 is 310 - 256 = 54.
        // jpeg_write_scanlines moves next_scanline on, which ends the outer loop.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 7 + info.next_scanline * 3) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // `out` and `outSize` are final only after jpeg_finish_compress. libjpeg allocated the buffer
    // with malloc, so it is copied here and then freed by hand.
    QByteArray jpeg(reinterpret_cast<const char*>(out), qsizetype(outSize));
    std::free(out);
    return jpeg;
}

QByteArray TestPictures::Flat(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format that Qt cannot write leaves the result empty.
    image.save(&buffer, format);
    return bytes;
}

namespace {

void Append32(QByteArray& bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

void Append16(QByteArray& bytes, quint16 value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char(value >> 8));
}

} // namespace

QByteArray TestPictures::Bmp(QSize size, int bits, int compression, const QByteArray& pixels,
                             const QList<quint32>& masks, const QList<QRgb>& palette, qint64 pixelOffset)
{
    // The file header takes 14 bytes, the info header 40, and each mask or palette entry 4: three
    // masks put the pixels at 66, a palette of 16 colours at 118.
    const quint32 trueOffset = quint32(14 + 40 + 4 * masks.size() + 4 * palette.size());
    QByteArray bmp("BM");
    Append32(bmp, quint32(trueOffset + pixels.size()));
    Append32(bmp, 0);
    Append32(bmp, pixelOffset >= 0 ? quint32(pixelOffset) : trueOffset);
    Append32(bmp, 40);
    Append32(bmp, quint32(size.width()));
    // A negative height keeps its two's complement bits, so -2 is stored as 0xFFFFFFFE.
    Append32(bmp, quint32(size.height()));
    Append16(bmp, 1);
    Append16(bmp, quint16(bits));
    Append32(bmp, quint32(compression));
    // This is the size of the pixels given, not one worked out from width and height, so too few
    // pixels make a cut-off picture.
    Append32(bmp, quint32(pixels.size()));
    Append32(bmp, 2835);
    Append32(bmp, 2835);
    Append32(bmp, quint32(palette.size()));
    Append32(bmp, 0);
    for (const quint32 mask : masks)
        Append32(bmp, mask);
    // The alpha byte is cleared, as the fourth byte of an entry is reserved; little-endian order
    // gives blue, green, red, 0.
    for (const QRgb colour : palette)
        Append32(bmp, colour & 0xFFFFFF);
    return bmp + pixels;
}

QByteArray TestPictures::Png(const QList<PngChunk>& chunks)
{
    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    for (const PngChunk& chunk : chunks) {
        QByteArray length(4, '\0');
        qToBigEndian<quint32>(quint32(chunk.data.size()), length.data());
        // A PNG checksum covers the type and the data but not the length.
        const QByteArray body = chunk.type + chunk.data;
        const quint32 sum = chunk.crc >= 0 ? quint32(chunk.crc)
                                           : quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                                           uInt(body.size())));
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(sum, crc.data());
        png += length + body + crc;
    }
    return png;
}

QByteArray TestPictures::PngHeader(QSize size, int depth, int colour, bool interlaced)
{
    // Bytes 10 and 11, the compression and filter methods, stay 0, the one value PNG defines for
    // each.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = char(depth);
    header[9] = char(colour);
    header[12] = char(interlaced ? 1 : 0);
    return header;
}

QByteArray TestPictures::PngRows(QSize size, int depth, int colour, bool interlaced)
{
    const int channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
    const qint64 bits = qint64(channels) * depth;
    // Adam7's passes: where each starts and how far it steps, across and
    // down; one pass of the whole picture without interlacing.
    const QList<std::array<int, 4>> passes = interlaced
        ? QList<std::array<int, 4>>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
        : QList<std::array<int, 4>>{{0, 0, 1, 1}};
    QByteArray rows;
    // The fixed seed makes the same call give the same noise on every run with one C library.
    std::srand(7);
    for (const auto& pass : passes) {
        // Rounds up the number of columns the pass touches: of a width of 10, the first pass takes
        // (10 + 7) / 8 = 2 and the second (10 - 4 + 7) / 8 = 1. A picture too narrow for the pass
        // gives 0.
        const int w = size.width() > pass[0] ? (size.width() - pass[0] + pass[2] - 1) / pass[2] : 0;
        const int h = size.height() > pass[1] ? (size.height() - pass[1] + pass[3] - 1) / pass[3] : 0;
        // A pass without columns has no rows in the stream, so not even filter bytes may be
        // written for it.
        if (w == 0)
            continue;
        for (int y = 0; y < h; ++y) {
            rows.append('\0');
            // Rows are filled up to whole bytes: 10 pixels of 1 bit take 2.
            for (qint64 b = 0; b < (w * bits + 7) / 8; ++b)
                rows.append(char(std::rand() & 0xFF));
        }
    }
    return rows;
}

QByteArray TestPictures::Zlib(const QByteArray& data)
{
    // qCompress puts the length before the stream.
    return qCompress(data).mid(4);
}

QByteArray TestPictures::NoisyPng(QSize size, int depth, int colour, bool interlaced)
{
    QList<PngChunk> chunks{{"IHDR", PngHeader(size, depth, colour, interlaced)}};
    if (colour == 3) {
        QByteArray palette;
        // Steps of 17 spread 16 greys over the whole range, from 0 to 15 * 17 = 255. The palette
        // has to come before the image data.
        for (int n = 0; n < 16; ++n)
            palette += QByteArray(3, char(n * 17));
        chunks.append(PngChunk{"PLTE", palette});
    }
    chunks.append(PngChunk{"IDAT", Zlib(PngRows(size, depth, colour, interlaced))});
    chunks.append(PngChunk{"IEND", {}});
    return Png(chunks);
}
