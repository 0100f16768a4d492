#pragma once

#include <QString>

// What the typewriter needs of the window: seven rows, numbered 1 to 7, each
// with a caption and a visibility; the timer that drives it; and a repaint of
// the picture beneath the rows.
class TypewriterDisplay {
public:
    virtual ~TypewriterDisplay() = default;

    virtual QString Caption(int row) const = 0;
    virtual void SetCaption(int row, const QString& caption) = 0;
    virtual void SetRowVisible(int row, bool visible) = 0;

    // Setting a new interval restarts the countdown; setting the one the
    // timer already has changes nothing.
    virtual void SetInterval(int milliseconds) = 0;
    virtual void StopTimer() = 0;

    // Paints the picture and everything over it at once, before returning.
    virtual void RepaintBackground() = 0;
};
