#pragma once

#include <QByteArray>
#include <QSize>

#include <jpeglib.h>

// Pictures for the intro tests, made in memory: JPEGs written by libjpeg
// itself, in any colour space and encoding a group's picture may come in,
// and pictures of one colour in the formats that Qt writes.
namespace TestPictures {

QByteArray Jpeg(QSize size, J_COLOR_SPACE space, bool progressive);
QByteArray Flat(QSize size, const char* format);

} // namespace TestPictures
