#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

#include <jpeglib.h>

// Pictures for the intro tests, made in memory: JPEGs written by libjpeg
// itself, in any colour space and encoding a group's picture may come in,
// pictures of one colour in the formats that Qt writes, and BMPs written
// byte by byte, in any layout the format has, sound or broken, and PNGs
// written chunk by chunk, sound or broken.
namespace TestPictures {

QByteArray Jpeg(QSize size, J_COLOR_SPACE space, bool progressive);
QByteArray Flat(QSize size, const char* format);

// A BMP with a Windows 3 info header: `bits` a pixel, `compression` as the
// header names it (0 none, 1 RLE8, 2 RLE4, 3 bitfields), `masks` after the
// header, `palette` before the pixels, `pixels` as stored. The header's
// pixel offset is `pixelOffset` where it is given, the true one otherwise;
// a negative height is stored top down.
QByteArray Bmp(QSize size, int bits, int compression, const QByteArray& pixels, const QList<quint32>& masks = {},
               const QList<QRgb>& palette = {}, qint64 pixelOffset = -1);

// A PNG of the chunks `chunks`, each a type and its data, with the right
// length and checksum; a chunk given `crc` gets that checksum instead.
struct PngChunk {
    QByteArray type;
    QByteArray data;
    qint64 crc = -1;
};
QByteArray Png(const QList<PngChunk>& chunks);
// The data of a PNG header for `size`, `depth` bits a channel, colour type
// `colour` (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA), interlaced
// by Adam7 or not.
QByteArray PngHeader(QSize size, int depth, int colour, bool interlaced);
// The filtered image data of a noisy picture of that header, each row of
// each pass with its filter byte (none), before it is compressed.
QByteArray PngRows(QSize size, int depth, int colour, bool interlaced);
// `data` as a zlib stream, as PNG's image data holds it.
QByteArray Zlib(const QByteArray& data);
// A sound noisy PNG of that header, in one image data chunk; a palette
// picture gets a palette of 16 greys.
QByteArray NoisyPng(QSize size, int depth, int colour, bool interlaced);

} // namespace TestPictures
