#pragma once

#include "TypewriterDisplay.h"

class TForm1;
class TLabel;

// Carries the typewriter's orders out on the intro window: rows are the
// labels "Label1" to "Label7", looked up by name among the window's
// components; the timer is Timer1; the repaint is the background's.
class FormTypewriterDisplay : public TypewriterDisplay {
public:
    explicit FormTypewriterDisplay(TForm1& form);

    QString Caption(int row) const override;
    void SetCaption(int row, const QString& caption) override;
    void SetRowVisible(int row, bool visible) override;
    void SetInterval(int milliseconds) override;
    void StopTimer() override;
    void RepaintBackground() override;

private:
    TLabel* Label(int row) const;

    TForm1& form_;
};
