#pragma once

#include "JpegPicture.h"
#include "PictureStack.h"

#include <QImage>
#include <QWidget>

#include <memory>

// A picture control: shows a JPEG picture or a bitmap unscaled from its
// top-left corner, clipped to its rectangle. A bitmap is colour keyed: the
// pixels that have the colour of its bottom-left pixel are not drawn. The
// whole rectangle takes the mouse, keyed pixels and empty margins included.
// Its visibility is its own: a hidden picture draws nothing and lets the
// mouse through to what lies beneath, but a picture that holds the mouse
// from a press keeps it until the release, even while hidden. It reports
// presses, moves and clicks; what they mean is its owner's affair.
class ClickablePicture : public QWidget {
    Q_OBJECT

public:
    explicit ClickablePicture(QWidget* parent);

    void SetPicture(std::shared_ptr<JpegPicture> picture);
    void SetBitmap(const QImage& bitmap);
    const std::shared_ptr<JpegPicture>& Picture() const { return picture_; }

    // Whether the picture is drawn and takes the mouse. The widget itself
    // stays visible either way, so that a press it holds is not lost;
    // setting the value it already has does nothing, a change repaints its
    // rectangle.
    void SetPictureShown(bool shown);
    bool PictureShown() const { return shown_; }

    // The picture that shows `stack` draws its composite instead of its own
    // picture; a picture that joins it becomes one of its layers (at its
    // place in the shower's coordinates) and draws nothing itself, its
    // showing and hiding going to the stack. Join in stacking order.
    void ShowStack(std::shared_ptr<PictureStack> stack);
    void JoinStack(std::shared_ptr<PictureStack> stack, QPoint showerOrigin);

signals:
    // Every press of a mouse button, the second press of a double-click too.
    void MouseDown(ClickablePicture* picture, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void MouseMove(ClickablePicture* picture, Qt::KeyboardModifiers modifiers, int x, int y);
    // The left button pressed on this control and released inside it; the
    // second press of a double-click makes no click.
    void Clicked(ClickablePicture* picture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<JpegPicture> picture_;
    QImage bitmap_;
    bool shown_ = true;
    bool clickPending_ = false;
    std::shared_ptr<PictureStack> shownStack_;
    std::shared_ptr<PictureStack> joinedStack_;
    int layer_ = -1;
};
