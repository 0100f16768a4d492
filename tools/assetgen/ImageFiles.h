#pragma once

#include <QImage>
#include <QString>

// Writers for the exact file formats the program ships: uncompressed 24-bit
// BMP, a one-image 24-bit ICO and a progressive three-component JPEG. Qt's
// own writers choose formats and options for themselves, so these are ours.
namespace ImageFiles {

bool WriteBmp24(const QImage& image, const QString& path);
bool WriteIco24(const QImage& image, const QString& path);
bool WriteProgressiveJpeg(const QImage& image, const QString& path, int quality);

} // namespace ImageFiles
