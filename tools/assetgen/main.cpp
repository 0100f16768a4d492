// Draws the program's pictures into a folder:
//   divuvad-assetgen <font file> <output folder>
#include "Artwork.h"
#include "ImageFiles.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

// Exits with 2 on wrong usage and 1 when the font, the folder or a picture fails.
int main(int argc, char* argv[])
{
    // Qt's font database needs a GUI application, so this comes before the font is loaded.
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
    // mkpath also makes missing parent folders.
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }
    // Uses the first family in the font file; value(0) gives an empty name if there is none.
    Artwork art(QFontDatabase::applicationFontFamilies(font).value(0));

    // In each step below the writer stands to the left of "&& ok", so it runs even after an
    // earlier failure. One bad file doesn't stop the others, yet the final result stays false.
    bool ok = ImageFiles::WriteProgressiveJpeg(art.Background(), out.filePath("background.jpg"), 92);
    ok = ImageFiles::WriteIco24(art.Icon(), out.filePath("mainicon.ico")) && ok;
    // The same icon as the intro template gives it to a group.
    ok = art.Icon().save(out.filePath("icon.png"), "PNG") && ok;

    struct ButtonArt {
        const char* word;
        QSize size;
        int hoverWhite;
    };
    const ButtonArt buttons[] = {
        {"install", QSize(79, 35), 133},
        {"about", QSize(73, 36), 138},
        {"exit", QSize(50, 33), 131},
    };
    // The buttons get seeds 7, 8 and 9 in table order, so reordering the table changes which seed
    // each one is drawn with.
    unsigned seed = 7;
    for (const ButtonArt& b : buttons) {
        const auto pictures = art.Button(QString::fromLatin1(b.word), b.size, b.hoverWhite, seed++);
        ok = ImageFiles::WriteBmp24(pictures.normal, out.filePath(QStringLiteral("%1.bmp").arg(b.word))) && ok;
        ok = ImageFiles::WriteBmp24(pictures.hover, out.filePath(QStringLiteral("%1_hover.bmp").arg(b.word))) && ok;
    }
    if (!ok) {
        std::fprintf(stderr, "could not write every picture\n");
        return 1;
    }
    return 0;
}
