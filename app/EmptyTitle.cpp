#include "EmptyTitle.h"

#include <QEvent>
#include <QWidget>

EmptyTitle::EmptyTitle(QObject* parent)
    : QObject(parent)
{
}

bool EmptyTitle::eventFilter(QObject* watched, QEvent* event)
{
    // A window's system window exists, with the title Qt gave it, by the
    // time it is told that it is shown.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow() && widget->windowTitle().isEmpty() && widget->testAttribute(Qt::WA_WState_Created))
            Clear(widget);
    }
    return false;
}
