/*
 * Switches double buffering through one widget attribute with the opposite meaning, which is the
 * setting's sole store.
 */
#include "TPanel.h"

TPanel::TPanel(QWidget* parent)
    : QWidget(parent)
{
}

void TPanel::SetDoubleBuffered(bool on)
{
    setAttribute(Qt::WA_PaintOnScreen, !on);
}

bool TPanel::DoubleBuffered() const
{
    return !testAttribute(Qt::WA_PaintOnScreen);
}
