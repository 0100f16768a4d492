#pragma once

#include <QByteArray>
#include <QImage>

// A JPEG picture kept in its compressed form until it is first drawn; then it
// is decoded once with libjpeg, at full size into 24-bit colour held in the
// screen's 32-bit pixel format, and that bitmap serves every later drawing.
// It draws nothing itself.
class JpegPicture {
public:
    explicit JpegPicture(QByteArray jpegData);

    // The decoded bitmap; the first call decodes. A picture that cannot be
    // decoded throws once, and is an empty bitmap from then on.
    const QImage& Bitmap();

    int DecodeCount() const { return decodeCount_; }

private:
    QByteArray data_;
    QImage bitmap_;
    bool decoded_ = false;
    int decodeCount_ = 0;
};
