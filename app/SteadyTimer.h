#pragma once

#include <QObject>
#include <QTimer>

// A window's message timer. A new interval restarts the countdown from the
// moment it is set; setting the interval it already has changes nothing,
// although a bare QTimer would restart. Ticks that fall due while the GUI
// thread is busy do not pile up: at most one follows when it is free again.
class SteadyTimer : public QObject {
    Q_OBJECT

public:
    explicit SteadyTimer(QObject* owner);

    int Interval() const { return timer_.interval(); }
    void SetInterval(int milliseconds);

    bool Enabled() const { return timer_.isActive(); }
    // Milliseconds until the next tick, or -1 when the timer is off.
    int RemainingTime() const { return timer_.remainingTime(); }
    void SetEnabled(bool enabled);

signals:
    void Ticked(QObject* timer);

private:
    void Restart();

    QTimer timer_;
};
