#pragma once

#include "JpegPicture.h"

#include <QImage>
#include <QRect>

#include <memory>
#include <vector>

// The background picture and the button pictures over it, composed into one
// image the way they are shown, so that a repaint draws that one image
// instead of every layer. The composite is made again only after a layer was
// shown or hidden. Layers lie in the base's coordinates, each clipped to its
// own rectangle, and are drawn in the order they were added, bottom first.
// It draws on no screen and owns no control.
class PictureStack {
public:
    // `size` is the rectangle of the control that shows the composite; what
    // the base picture does not cover stays transparent.
    explicit PictureStack(QSize size);

    void SetBase(std::shared_ptr<JpegPicture> base);
    // Returns the layer's number; `keyed` as ColourKeyed makes it.
    int AddLayer(const QImage& keyed, QRect place, bool shown);
    void SetShown(int layer, bool shown);
    void SetLayerImage(int layer, const QImage& keyed);
    bool Shown(int layer) const { return layers_.at(std::size_t(layer)).shown; }

    // The layers as they are shown now; the base decodes at the first call.
    const QImage& Composite();
    int ComposeCount() const { return composeCount_; }

private:
    struct Layer {
        QImage keyed;
        QRect place;
        bool shown = true;
    };

    QSize size_;
    std::shared_ptr<JpegPicture> base_;
    std::vector<Layer> layers_;
    QImage composite_;
    bool stale_ = true;
    int composeCount_ = 0;
};
