#include "TestPictures.h"

#include <QBuffer>
#include <QImage>

#include <cstdlib>
#include <vector>

QByteArray TestPictures::Jpeg(QSize size, J_COLOR_SPACE space, bool progressive)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(size.width() * info.input_components));
    while (info.next_scanline < info.image_height) {
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 7 + info.next_scanline * 3) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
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
    const quint32 trueOffset = quint32(14 + 40 + 4 * masks.size() + 4 * palette.size());
    QByteArray bmp("BM");
    Append32(bmp, quint32(trueOffset + pixels.size()));
    Append32(bmp, 0);
    Append32(bmp, pixelOffset >= 0 ? quint32(pixelOffset) : trueOffset);
    Append32(bmp, 40);
    Append32(bmp, quint32(size.width()));
    Append32(bmp, quint32(size.height()));
    Append16(bmp, 1);
    Append16(bmp, quint16(bits));
    Append32(bmp, quint32(compression));
    Append32(bmp, quint32(pixels.size()));
    Append32(bmp, 2835);
    Append32(bmp, 2835);
    Append32(bmp, quint32(palette.size()));
    Append32(bmp, 0);
    for (const quint32 mask : masks)
        Append32(bmp, mask);
    for (const QRgb colour : palette)
        Append32(bmp, colour & 0xFFFFFF);
    return bmp + pixels;
}
