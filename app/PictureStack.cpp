#include "PictureStack.h"

#include <QPainter>

PictureStack::PictureStack(QSize size)
    : size_(size)
{
}

void PictureStack::SetBase(std::shared_ptr<JpegPicture> base)
{
    base_ = std::move(base);
    stale_ = true;
}

int PictureStack::AddLayer(const QImage& keyed, QRect place, bool shown)
{
    layers_.push_back(Layer{keyed, place, shown});
    stale_ = true;
    return int(layers_.size()) - 1;
}

void PictureStack::SetShown(int layer, bool shown)
{
    Layer& changed = layers_.at(std::size_t(layer));
    if (changed.shown == shown)
        return;
    changed.shown = shown;
    stale_ = true;
}

void PictureStack::SetLayerImage(int layer, const QImage& keyed)
{
    layers_.at(std::size_t(layer)).keyed = keyed;
    stale_ = true;
}

const QImage& PictureStack::Composite()
{
    if (!stale_)
        return composite_;
    // The base decodes here, at the first repaint, as it did when it was
    // drawn by itself; a base that fails to decode throws once from here.
    const QImage* base = base_ ? &base_->Bitmap() : nullptr;
    // An opaque base that covers the whole rectangle makes a composite that
    // the screen takes as it is, without blending.
    const bool opaque = base && !base->hasAlphaChannel() && base->width() >= size_.width()
        && base->height() >= size_.height();
    QImage composite(size_, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (!opaque)
        composite.fill(Qt::transparent);
    {
        QPainter painter(&composite);
        if (base && !base->isNull())
            painter.drawImage(0, 0, *base);
        for (const Layer& layer : layers_) {
            if (!layer.shown || layer.keyed.isNull())
                continue;
            painter.save();
            painter.setClipRect(layer.place);
            painter.drawImage(layer.place.topLeft(), layer.keyed);
            painter.restore();
        }
    }
    composite_ = std::move(composite);
    stale_ = false;
    ++composeCount_;
    return composite_;
}
