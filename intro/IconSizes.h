#pragma once

#include <QImage>
#include <QList>
#include <QString>

// The window's icon in the sizes that desktops ask for, 16 to 256 pixels a
// side, each scaled smoothly from the one picture the intro gives. A window
// manager picks the size it draws; X11 takes them all in one request, which
// these sizes together keep far below its limit. The build scales the icon
// (tools/iconsizes), so that the program only loads the sizes at its start.
// It sets no icon itself.
class IconSizes {
public:
    static constexpr int Sides[] = {16, 24, 32, 48, 64, 128, 256};

    // `icon` in each of the sizes of Sides, as ARGB32; none for a null icon.
    static QList<QImage> Scaled(const QImage& icon);
    // The name of the file that holds the size `side`: icon-16.png, ...
    static QString FileName(int side);
};
