/*
 * Applies the typewriter's orders to the labels and gathers the rectangles they touch in changed_,
 * which RepaintBackground paints in one go and then empties.
 */
#include "FormTypewriterDisplay.h"

#include "TImage.h"
#include "TLabel.h"
#include "TTimer.h"

FormTypewriterDisplay::FormTypewriterDisplay(FindComponent findComponent, TTimer& timer, TImage& background)
    : findComponent_(std::move(findComponent))
    , timer_(timer)
    , background_(background)
{
}

TLabel* FormTypewriterDisplay::Label(int row) const
{
    // Rows count from 1 and the array from 0; at() throws for a row outside 1 to 7.
    QPointer<TLabel>& label = labels_.at(size_t(row - 1));
    if (!label)
        label = qobject_cast<TLabel*>(findComponent_(QStringLiteral("Label") + QString::number(row)));
    return label;
}

QString FormTypewriterDisplay::Caption(int row) const
{
    return Label(row)->Caption();
}

QRect FormTypewriterDisplay::PlaceOnPicture(const TLabel& label) const
{
    // The mapping goes through the window because mapTo and mapFrom need an ancestor, and the
    // label need not be a child of the picture.
    QWidget* window = background_.window();
    return QRect(background_.mapFrom(window, label.mapTo(window, QPoint(0, 0))), label.size());
}

void FormTypewriterDisplay::SetCaption(int row, const QString& caption)
{
    TLabel* label = Label(row);
    if (label->Caption() == caption)
        return;
    // Both where the old caption stood and where the new one stands.
    changed_ += PlaceOnPicture(*label);
    label->SetCaption(caption);
    changed_ += PlaceOnPicture(*label);
}

void FormTypewriterDisplay::SetRowVisible(int row, bool visible)
{
    TLabel* label = Label(row);
    // isHidden tells the label's own state, so a row counts as shown even while its window is not
    // on the screen; isVisible would say otherwise.
    if (label->isHidden() != visible)
        return;
    changed_ += PlaceOnPicture(*label);
    label->setVisible(visible);
}

void FormTypewriterDisplay::SetInterval(int milliseconds)
{
    timer_.SetInterval(milliseconds);
}

void FormTypewriterDisplay::StopTimer()
{
    timer_.SetEnabled(false);
}

void FormTypewriterDisplay::RepaintBackground()
{
    if (changed_.isEmpty())
        return;
    background_.repaint(changed_);
    changed_ = QRegion();
}
