/*
 * Builds a map from paths to contents, in which the key with a slash at its end is the empty
 * folder.
 */
#include "ShippedArt.h"

QMap<QString, QByteArray> ShippedArt::Files(int pictureSize, const QString& nested, const QByteArray& info)
{
    QByteArray picture;
    // 251 is prime, so the bytes 0, 138, 25 and on take 251 different values before they repeat.
    for (int i = 0; i < pictureSize; ++i)
        picture += char((i * 7919) % 251);
    return {
        {"hires/skyline at night.bin", picture},
        {"hires/" + nested + "/tiny.bin", picture.left(333)},
        {QStringLiteral("info/ÅRSBOK ñ 02.nfo"), info},
        {"info/empty.txt", {}},
        {"empty folder/", {}},
    };
}
