#pragma once

#include <QByteArray>
#include <QString>

// The chunks of a PNG file, walked whole: every chunk's length and checksum,
// the header first, the image data in one run and the end chunk last, and
// the image data inflated to exactly the bytes that the header's size and
// pixel format need. Qt's reader goes on past what libpng only warns about
// (a damaged checksum of a chunk it skips, image data beyond the picture);
// this refuses such a file, so that only a file that decodes whole and
// cleanly passes. It decodes no pixel and changes no byte.
class PngChunks {
public:
    // What is wrong with `png`, as a few words for a message; empty when
    // the file is sound.
    static QString Fault(const QByteArray& png);
};
