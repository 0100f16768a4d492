#include "RowLabel.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int LabelHeight = 25;

} // namespace

RowLabel::RowLabel(QWidget* parent)
    : QWidget(parent)
{
    // The mouse over a label reaches nothing beneath it: the background
    // would take a press for a drag and a move for leaving the buttons.
    setAttribute(Qt::WA_NoMousePropagation);
    resize(0, LabelHeight);
}

void RowLabel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    AutoSize();
    update();
}

void RowLabel::AutoSize()
{
    resize(fontMetrics().horizontalAdvance(caption_), LabelHeight);
}

void RowLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        AutoSize();
    QWidget::changeEvent(event);
}

void RowLabel::paintEvent(QPaintEvent*)
{
    if (caption_.isEmpty())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(0, fontMetrics().ascent(), caption_);
}
