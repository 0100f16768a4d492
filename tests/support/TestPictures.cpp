/*
 * Encodes pictures in memory: Jpeg feeds libjpeg row by row to control colour space and
 * progressive mode, while Flat has Qt write an image of one colour.
 */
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
    // Must be set before jpeg_set_defaults, which derives the file's colour space from it; the
    // progressive script in turn must follow the defaults, which would clear it.
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(std::size_t(size.width() * info.input_components));
    while (info.next_scanline < info.image_height) {
        // A repeating slope that differs from row to row: byte 2 of row 1 is 2 * 7 + 3 = 17.
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 7 + info.next_scanline * 3) & 0xFF);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // libjpeg allocated the buffer with malloc, so it is copied and then freed here; its size is
    // final only after jpeg_finish_compress.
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
