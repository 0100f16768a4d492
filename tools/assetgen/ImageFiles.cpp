/*
 * Encodes a QImage into complete BMP, ICO or JPEG bytes in memory and then writes them to disk in
 * one go. The BMP and ICO paths share the same pixel rows and 40-byte info header, and differ in
 * what they put around them. The JPEG path hands rows to libjpeg instead. All three end in the
 * same file writer, whose result they return, so false means that the file could not be opened or
 * written in full.
 */
#include "ImageFiles.h"

#include <QFile>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// Shifts put the low byte first whatever the host's byte order, as BMP and ICO require: 449
// (0x01C1) becomes C1 01.
void Put16(QByteArray& out, quint32 value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

void Put32(QByteArray& out, quint32 value)
{
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Bottom-up BGR rows, each padded to a multiple of four bytes.
QByteArray PixelRows(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    // Rounds up to a multiple of four: a width of 50 gives 150 bytes of pixels and a stride of
    // 152, so two zero bytes end each row.
    const int stride = (rgb.width() * 3 + 3) & ~3;
    QByteArray rows;
    rows.reserve(stride * rgb.height());
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const uchar* line = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            rows.append(char(line[3 * x + 2]));
            rows.append(char(line[3 * x + 1]));
            rows.append(char(line[3 * x]));
        }
        rows.append(QByteArray(stride - rgb.width() * 3, '\0'));
    }
    return rows;
}

// The height is the one to be stored, which for an icon is twice the picture's. A positive height
// marks the rows as bottom-up, matching PixelRows.
void PutInfoHeader(QByteArray& out, int width, int height, quint32 imageSize)
{
    Put32(out, 40);
    Put32(out, quint32(width));
    Put32(out, quint32(height));
    Put16(out, 1);  // planes
    Put16(out, 24); // bits per pixel
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, 3780); // 96 dots per inch
    Put32(out, 3780);
    Put32(out, 0);
    Put32(out, 0);
}

bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

namespace ImageFiles {

bool WriteBmp24(const QImage& image, const QString& path)
{
    const QByteArray rows = PixelRows(image);
    QByteArray out;
    out.append("BM");
    Put32(out, quint32(14 + 40 + rows.size()));
    Put32(out, 0);
    // Offset of the pixels: the 14-byte file header plus the 40-byte info header.
    Put32(out, 14 + 40);
    PutInfoHeader(out, image.width(), image.height(), quint32(rows.size()));
    out.append(rows);
    return WriteFile(path, out);
}

bool WriteIco24(const QImage& image, const QString& path)
{
    const QByteArray rows = PixelRows(image);
    // The AND mask: one bit per pixel, rows padded to four bytes, all clear
    // so that every pixel of the icon is opaque.
    const int maskStride = ((image.width() + 31) / 32) * 4;
    const QByteArray mask(maskStride * image.height(), '\0');
    QByteArray bitmap;
    // An icon's bitmap header counts the colour rows and the mask rows together, hence the doubled
    // height.
    PutInfoHeader(bitmap, image.width(), image.height() * 2, quint32(rows.size() + mask.size()));
    bitmap.append(rows);
    bitmap.append(mask);

    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, 1); // one image
    // One byte holds each side, so 256 is stored as 0, which the ICO format reads as 256.
    out.append(char(image.width() & 0xff));
    out.append(char(image.height() & 0xff));
    out.append(char(0)); // no palette
    out.append(char(0));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, quint32(bitmap.size()));
    Put32(out, 6 + 16);
    out.append(bitmap);
    return WriteFile(path, out);
}

bool WriteProgressiveJpeg(const QImage& image, const QString& path, int quality)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and zero size libjpeg allocates the memory itself and leaves it to the
    // caller to free.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(rgb.width());
    info.image_height = JDIMENSION(rgb.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs the input colour space set first, and resets the other parameters, so quality and
    // progression must follow it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(rgb.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copies the bytes, so the buffer can be freed before the file is written.
    const QByteArray data(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return WriteFile(path, data);
}

} // namespace ImageFiles
