/*
 * Makes the key colour transparent on an unpremultiplied copy, then premultiplies the result.
 */
#include "ColourKey.h"

QImage ColourKeyed(const QImage& bitmap)
{
    QImage keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
    if (keyed.isNull())
        return keyed;
    // Copied before the loop, which clears this pixel too; the match includes alpha.
    const QRgb key = keyed.pixel(0, keyed.height() - 1);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return keyed.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
