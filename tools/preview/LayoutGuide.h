#pragma once

#include <QImage>

class QPainter;

// Where a group's picture is covered: the seven rows' boxes and the 273 px
// that a row holds, the three buttons and the close spot, outlined in the
// window's client coordinates. The preview draws it over the window on
// request, and the intro template's layout.png is the default picture with
// it drawn over. It draws no text, so that the picture is the same whatever
// fonts a machine has.
class LayoutGuide {
public:
    static void Draw(QPainter& painter);
    // `background` as the window shows it (449 x 473), with the guide over it.
    static QImage Picture(const QImage& background);
};
