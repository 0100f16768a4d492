#pragma once

#include <QByteArray>
#include <QImage>

#include <string>

// A JPEG picture kept in its compressed form until it is first drawn; then it
// is decoded once with libjpeg, at full size into 24-bit colour held in the
// screen's 32-bit pixel format, and that bitmap serves every later drawing.
// A file that libjpeg has to warn about (cut short, damaged) fails as one it
// cannot read, so that no made-up pixel is shown. It draws nothing itself.
class JpegPicture {
public:
    explicit JpegPicture(QByteArray jpegData);

    // What a JPEG's header says, read without decoding the picture.
    struct Header {
        int width = 0;
        int height = 0;
        int components = 0;
        // Four-component pictures, CMYK or YCCK, which are not converted
        // to the screen's colours.
        bool cmyk = false;
    };
    // Reads the header of `jpegData` into `header`; returns the library's
    // message when it cannot be read, an empty string otherwise.
    static std::string ReadHeader(const QByteArray& jpegData, Header& header);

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
