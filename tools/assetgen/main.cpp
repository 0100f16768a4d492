// Draws the program's pictures into a folder:
//   divuvad-assetgen <font file> <output folder>
#include "Artwork.h"
#include "ImageFiles.h"
#include "IntroRules.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>
#include <iterator>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <font file> <output folder>\n", argv[0]);
        return 2;
    }
    const int font = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    if (font < 0) {
        std::fprintf(stderr, "cannot load font %s\n", argv[1]);
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    Artwork art(QFontDatabase::applicationFontFamilies(font).value(0));

    bool ok = ImageFiles::WriteProgressiveJpeg(art.Background(), out.filePath("background.jpg"), 92);
    ok = ImageFiles::WriteIco24(art.Icon(), out.filePath("mainicon.ico")) && ok;
    // The same icon as the intro template gives it to a group.
    ok = art.Icon().save(out.filePath("icon.png"), "PNG") && ok;

    // Each button at the size that the intro's rules hold for it; the
    // white of its hover lettering is the artwork's own.
    const int hoverWhites[] = {133, 138, 131};
    static_assert(std::size(hoverWhites) == IntroRules::ButtonPictures.size());
    unsigned seed = 7;
    for (std::size_t i = 0; i < IntroRules::ButtonPictures.size(); ++i) {
        const IntroRules::ButtonPicture& b = IntroRules::ButtonPictures.at(i);
        const char* const word = b.button;
        const auto pictures = art.Button(QString::fromLatin1(word), b.size, hoverWhites[i], seed++);
        ok = ImageFiles::WriteBmp24(pictures.normal, out.filePath(QStringLiteral("%1.bmp").arg(word))) && ok;
        ok = ImageFiles::WriteBmp24(pictures.hover, out.filePath(QStringLiteral("%1_hover.bmp").arg(word))) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "could not write every picture\n");
        return 1;
    }
    return 0;
}
