/*
 * Changes to captions and visibility gather the rows' places in one region, until
 * RepaintBackground paints the picture there and empties it; an order that changes nothing adds
 * nothing.
 */
#include "WindowTypewriterDisplay.h"

#include "ClickablePicture.h"
#include "RowLabel.h"
#include "SteadyTimer.h"

WindowTypewriterDisplay::WindowTypewriterDisplay(const Rows& rows, SteadyTimer& timer, ClickablePicture& background)
    : rows_(rows)
    , timer_(timer)
    , background_(background)
{
}

RowLabel* WindowTypewriterDisplay::Label(int row) const
{
    // Row 1 is element 0; row 0 would wrap to a huge index, which at() answers with an exception.
    return rows_.at(std::size_t(row - 1));
}

QString WindowTypewriterDisplay::Caption(int row) const
{
    return Label(row)->Caption();
}

QRect WindowTypewriterDisplay::PlaceOnPicture(const RowLabel& label) const
{
    QWidget* window = background_.window();
    // This goes by way of the window because mapTo needs an ancestor of the label, which the
    // picture need not be.
    return QRect(background_.mapFrom(window, label.mapTo(window, QPoint(0, 0))), label.size());
}

void WindowTypewriterDisplay::SetCaption(int row, const QString& caption)
{
    RowLabel* label = Label(row);
    if (label->Caption() == caption)
        return;
    // Both where the old caption stood and where the new one stands.
    changed_ += PlaceOnPicture(*label);
    label->SetCaption(caption);
    changed_ += PlaceOnPicture(*label);
}

void WindowTypewriterDisplay::SetRowVisible(int row, bool visible)
{
    RowLabel* label = Label(row);
    // Unequal means the row already stands as asked; unlike isVisible(), isHidden() does not
    // depend on the window being shown.
    if (label->isHidden() != visible)
        return;
    changed_ += PlaceOnPicture(*label);
    label->setVisible(visible);
}

void WindowTypewriterDisplay::SetInterval(int milliseconds)
{
    timer_.SetInterval(milliseconds);
}

void WindowTypewriterDisplay::StopTimer()
{
    timer_.SetEnabled(false);
}

void WindowTypewriterDisplay::RepaintBackground()
{
    if (changed_.isEmpty())
        return;
    background_.repaint(changed_);
    changed_ = QRegion();
}
