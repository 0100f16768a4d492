// Writes the intro's icon in each size that a desktop asks for, as
// <folder>/icon-<side>.png, so that the program loads them at its start and
// scales nothing. The icon was checked before; a file that does not decode
// makes no sizes.
//   divuvad-iconsizes <icon> <folder>
#include "IconSizes.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The default icon is an ICO, which Qt reads through a plugin.
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: divuvad-iconsizes <icon> <folder>\n");
        return 2;
    }
    QImageReader reader(QFile::decodeName(argv[1]));
    const QImage icon = reader.read();
    if (icon.isNull()) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], reader.errorString().toUtf8().constData());
        return 1;
    }
    const QDir folder(QFile::decodeName(argv[2]));
    const QList<QImage> sizes = IconSizes::Scaled(icon);
    for (qsizetype n = 0; n < sizes.size(); ++n) {
        QSaveFile out(folder.filePath(IconSizes::FileName(IconSizes::Sides[n])));
        if (!out.open(QIODevice::WriteOnly) || !sizes.at(n).save(&out, "png") || !out.commit()) {
            std::fprintf(stderr, "cannot write %s\n", out.fileName().toUtf8().constData());
            return 1;
        }
    }
    return 0;
}
