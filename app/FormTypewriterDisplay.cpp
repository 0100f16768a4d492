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
    QPointer<TLabel>& label = labels_.at(size_t(row - 1));
    if (!label)
        label = qobject_cast<TLabel*>(findComponent_(QStringLiteral("Label") + QString::number(row)));
    return label;
}

QString FormTypewriterDisplay::Caption(int row) const
{
    return Label(row)->Caption();
}

void FormTypewriterDisplay::SetCaption(int row, const QString& caption)
{
    Label(row)->SetCaption(caption);
}

void FormTypewriterDisplay::SetRowVisible(int row, bool visible)
{
    Label(row)->setVisible(visible);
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
    background_.repaint();
}
