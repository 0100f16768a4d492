#pragma once

#include <QWidget>

// How far a long task is, drawn as a thin bar over whatever lies beneath:
// white on a black frame, as the button pictures are drawn. It takes no
// mouse events, so the controls beneath keep theirs.
class InstallGauge : public QWidget {
    Q_OBJECT

public:
    explicit InstallGauge(QWidget* parent);

    // From 0 to MaxValue; a value outside is taken as the nearest end.
    static constexpr int MaxValue = 1000;
    int Progress() const { return progress_; }
    void SetProgress(int progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int progress_ = 0;
};
