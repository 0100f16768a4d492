/*
 * Relays a QTimer's timeout as Ticked and turns a failed start into an exception.
 */
#include "SteadyTimer.h"

#include <stdexcept>

SteadyTimer::SteadyTimer(QObject* owner)
    : QObject(owner)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { emit Ticked(this); });
}

void SteadyTimer::SetInterval(int milliseconds)
{
    if (milliseconds == timer_.interval())
        return;
    timer_.setInterval(milliseconds);
    if (timer_.isActive())
        Restart();
}

void SteadyTimer::SetEnabled(bool enabled)
{
    // Enabling a running timer keeps its countdown; a fresh one takes off, then on.
    if (enabled == timer_.isActive())
        return;
    if (enabled)
        Restart();
    else
        timer_.stop();
}

void SteadyTimer::Restart()
{
    timer_.start();
    // start() returns nothing, so only the active state shows a failure.
    if (!timer_.isActive())
        throw std::runtime_error("Nicht genügend Timer verfügbar");
}
