/*
 * Scales one icon to several square sizes and names their files.
 */
#include "IconSizes.h"

QList<QImage> IconSizes::Scaled(const QImage& icon)
{
    QList<QImage> sizes;
    if (icon.isNull())
        return sizes;
    const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
    for (const int side : Sides) {
        // A 48 by 48 source is kept unscaled for side 48; one not square is stretched.
        sizes.append(source.size() == QSize(side, side)
                         ? source
                         : source.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return sizes;
}

QString IconSizes::FileName(int side)
{
    return QStringLiteral("icon-%1.png").arg(side);
}
