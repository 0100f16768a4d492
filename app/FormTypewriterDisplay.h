#pragma once

#include "TypewriterDisplay.h"

#include <QPointer>
#include <QRegion>

#include <array>
#include <functional>

class QObject;
class TImage;
class TLabel;
class TTimer;

// Carries the typewriter's orders out on the intro window: rows are the
// labels "Label1" to "Label7", looked up by name among the window's
// components the first time a row is used and again whenever the label
// found before is gone; the timer and the picture to repaint are handed in.
// A repaint of the picture repaints, at once, where the rows changed since
// the last one: every other pixel of the window is on the screen as it would
// be painted again, so painting all of it on every tick only costs time.
// It knows nothing else of the window.
class FormTypewriterDisplay : public TypewriterDisplay {
public:
    using FindComponent = std::function<QObject*(const QString& name)>;

    FormTypewriterDisplay(FindComponent findComponent, TTimer& timer, TImage& background);

    QString Caption(int row) const override;
    void SetCaption(int row, const QString& caption) override;
    void SetRowVisible(int row, bool visible) override;
    void SetInterval(int milliseconds) override;
    void StopTimer() override;
    void RepaintBackground() override;

private:
    TLabel* Label(int row) const;
    // Where a row stands, in the picture's coordinates.
    QRect PlaceOnPicture(const TLabel& label) const;

    FindComponent findComponent_;
    TTimer& timer_;
    TImage& background_;
    mutable std::array<QPointer<TLabel>, 7> labels_;
    QRegion changed_;
};
