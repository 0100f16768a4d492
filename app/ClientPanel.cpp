#include "ClientPanel.h"

ClientPanel::ClientPanel(QWidget* parent)
    : QWidget(parent)
{
}

void ClientPanel::SetDoubleBuffered(bool on)
{
    setAttribute(Qt::WA_PaintOnScreen, !on);
}

bool ClientPanel::DoubleBuffered() const
{
    return !testAttribute(Qt::WA_PaintOnScreen);
}
