#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A strict decoder of Windows BMP files, for the button pictures: a file is
// decoded whole, into 32-bit colour, or refused with the reason. It takes
// the info headers of Windows 3 to 5 and OS/2 1.x; 1, 4 and 8 bits through
// a palette, RLE8 and RLE4, 16 and 32 bits with or without bitfield masks
// (each channel scaled from its own width to 8 bits), and 24 bits. It
// refuses what leaves a pixel unwritten or reads past the file: a file cut
// short, a pixel offset past its end, an RLE stream that is cut, runs past a
// row or skips pixels, a colour the palette lacks. It decodes nothing that
// is not a BMP and draws nothing.
class BmpPicture {
public:
    // A width or height beyond this is no picture a button shows; it is
    // refused before anything is allocated for it.
    static constexpr int LargestSide = 16384;

    // The size that the header of `data` gives, or the reason it cannot be
    // read in `fault`, with an empty size.
    static QSize ReadSize(const QByteArray& data, QString* fault = nullptr);

    // The whole picture, in Format_RGB32 (Format_ARGB32 when the file has
    // an alpha mask); a null image, with the reason in `fault`, for a file
    // that does not decode whole.
    static QImage Decode(const QByteArray& data, QString* fault = nullptr);
};
