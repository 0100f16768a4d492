#pragma once

#include "TypewriterDisplay.h"
#include "WindowLayout.h"

#include <QRegion>

#include <array>

class ClickablePicture;
class RowLabel;
class SteadyTimer;

// Carries the typewriter's orders out on the intro window: the seven row
// labels, the timer and the picture to repaint are handed in, and outlive it.
// A repaint of the picture repaints, at once, where the rows changed since
// the last one: every other pixel of the window is on the screen as it would
// be painted again, so painting all of it on every tick only costs time.
// It knows nothing else of the window.
class WindowTypewriterDisplay : public TypewriterDisplay {
public:
    using Rows = std::array<RowLabel*, WindowLayout::RowCount>;

    WindowTypewriterDisplay(const Rows& rows, SteadyTimer& timer, ClickablePicture& background);

    QString Caption(int row) const override;
    void SetCaption(int row, const QString& caption) override;
    void SetRowVisible(int row, bool visible) override;
    void SetInterval(int milliseconds) override;
    void StopTimer() override;
    void RepaintBackground() override;

private:
    // Row `row`, counted from 1.
    RowLabel* Label(int row) const;
    // Where a row stands, in the picture's coordinates.
    QRect PlaceOnPicture(const RowLabel& label) const;

    Rows rows_{};
    SteadyTimer& timer_;
    ClickablePicture& background_;
    QRegion changed_;
};
