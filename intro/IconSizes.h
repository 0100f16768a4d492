#pragma once

#include <QImage>
#include <QList>

// The window's icon in the sizes that desktops ask for, 16 to 256 pixels a
// side, each scaled smoothly from the one picture the intro gives. A window
// manager picks the size it draws; X11 takes them all in one request, which
// these sizes together keep far below its limit. It sets no icon itself.
class IconSizes {
public:
    static constexpr int Sides[] = {16, 24, 32, 48, 64, 128, 256};

    // `icon` in each of the sizes of Sides, as ARGB32; none for a null icon.
    static QList<QImage> Scaled(const QImage& icon);
};
