#include "InstallGauge.h"

#include <QPainter>

#include <algorithm>

InstallGauge::InstallGauge(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void InstallGauge::SetProgress(int progress)
{
    progress = std::clamp(progress, 0, MaxValue);
    if (progress == progress_)
        return;
    progress_ = progress;
    update();
}

void InstallGauge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect frame = rect();
    painter.fillRect(frame, Qt::black);
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    const int filled = int(qint64(inside.width()) * progress_ / MaxValue);
    painter.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())), Qt::white);
}
