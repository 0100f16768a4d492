#include "LayoutGuide.h"

#include "CloseHotSpot.h"
#include "WindowLayout.h"

#include <QPainter>

namespace {

// Colours that stand out on most pictures, each of its own kind of place.
// Neighbouring rows' boxes overlap, so they take turns in two colours.
const QColor RowColour(0, 230, 255);
const QColor OtherRowColour(255, 140, 0);
const QColor WidthColour(255, 255, 255);
const QColor ButtonColour(255, 255, 0);
const QColor CloseColour(255, 40, 40);

// An outline drawn inside `box`, so that it covers only the box's pixels.
void Outline(QPainter& painter, const QRect& box, const QColor& colour)
{
    painter.setPen(QPen(colour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

} // namespace

void LayoutGuide::Draw(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int number = 1; number <= WindowLayout::RowCount; ++number)
        Outline(painter, WindowLayout::RowBox(number), number % 2 == 1 ? RowColour : OtherRowColour);

    // The width of a row, as a measure with its ends marked, below the
    // last row.
    const QRect last = WindowLayout::RowBox(WindowLayout::RowCount);
    const int y = last.bottom() + 5;
    painter.setPen(QPen(WidthColour, 1));
    painter.drawLine(last.left(), y, last.right(), y);
    painter.drawLine(last.left(), y - 3, last.left(), y + 3);
    painter.drawLine(last.right(), y - 3, last.right(), y + 3);

    for (const QRect& button : {WindowLayout::InstallButton, WindowLayout::AboutButton, WindowLayout::ExitButton})
        Outline(painter, button, ButtonColour);
    Outline(painter, CloseHotSpot, CloseColour);
    painter.restore();
}

QImage LayoutGuide::Picture(const QImage& background)
{
    QImage picture = background.copy(QRect(QPoint(0, 0), WindowLayout::Window.size())).convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    Draw(painter);
    return picture;
}
