#include "ClickablePicture.h"

#include "ColourKey.h"

#include <QMouseEvent>
#include <QPainter>

ClickablePicture::ClickablePicture(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_NoMousePropagation);
}

void ClickablePicture::SetPicture(std::shared_ptr<JpegPicture> picture)
{
    picture_ = std::move(picture);
    bitmap_ = QImage();
    if (shownStack_)
        shownStack_->SetBase(picture_);
    if (joinedStack_)
        joinedStack_->SetLayerImage(layer_, bitmap_);
    update();
}

void ClickablePicture::SetBitmap(const QImage& bitmap)
{
    picture_.reset();
    bitmap_ = ColourKeyed(bitmap);
    if (joinedStack_)
        joinedStack_->SetLayerImage(layer_, bitmap_);
    update();
}

void ClickablePicture::SetPictureShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    if (joinedStack_)
        joinedStack_->SetShown(layer_, shown);
    update();
}

void ClickablePicture::ShowStack(std::shared_ptr<PictureStack> stack)
{
    shownStack_ = std::move(stack);
    shownStack_->SetBase(picture_);
    update();
}

void ClickablePicture::JoinStack(std::shared_ptr<PictureStack> stack, QPoint showerOrigin)
{
    joinedStack_ = std::move(stack);
    layer_ = joinedStack_->AddLayer(bitmap_, geometry().translated(-showerOrigin), shown_);
    update();
}

void ClickablePicture::paintEvent(QPaintEvent*)
{
    if (!shown_ || joinedStack_)
        return;
    QPainter painter(this);
    if (shownStack_)
        painter.drawImage(0, 0, shownStack_->Composite());
    else if (picture_)
        painter.drawImage(0, 0, picture_->Bitmap());
    else if (!bitmap_.isNull())
        painter.drawImage(0, 0, bitmap_);
}

namespace {

// Side buttons and the like are no buttons of the program's.
bool IsPressButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

void ClickablePicture::mousePressEvent(QMouseEvent* event)
{
    if (!IsPressButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton)
        clickPending_ = true;
    const QPoint at = event->position().toPoint();
    emit MouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void ClickablePicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!IsPressButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton)
        clickPending_ = false;
    const QPoint at = event->position().toPoint();
    emit MouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void ClickablePicture::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(this, event->modifiers(), at.x(), at.y());
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = clickPending_ && rect().contains(event->position().toPoint());
    clickPending_ = false;
    if (click)
        emit Clicked(this);
}
