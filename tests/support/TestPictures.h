#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QSize>

#include <jpeglib.h>

// Pictures for the intro tests, made in memory: JPEGs written by libjpeg
// itself, in any colour space and encoding a group's picture may come in,
// pictures of one colour in the formats that Qt writes, and BMPs written
// byte by byte, in any layout the format has, sound or broken.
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

} // namespace TestPictures
