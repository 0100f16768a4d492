#pragma once

#include <QString>
#include <QWidget>

// What the preview draws over the window: a refused file's message until it
// is mended, a warning about the rows, and the layout guide when asked for.
// With none of them it draws nothing, so the window looks as the release's
// does. It takes no mouse and no keys: the window beneath gets them all.
class PreviewOverlay : public QWidget {
    Q_OBJECT

public:
    explicit PreviewOverlay(QWidget* window);

    void SetFault(const QString& fault);
    void SetWarning(const QString& warning);
    void SetGuideShown(bool shown);
    bool GuideShown() const { return guide_; }

    // The colours of the two notes, for a reader of the screen.
    static constexpr QRgb FaultColour = 0xffb00020;
    static constexpr QRgb WarningColour = 0xffffc400;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws `text` in a box of `colour` from `top` on; returns the box's
    // bottom.
    int DrawNote(QPainter& painter, int top, const QString& text, QRgb colour, const QColor& ink) const;

    QString fault_;
    QString warning_;
    bool guide_ = false;
};
