#pragma once

#include <QByteArray>
#include <QString>

// The marker segments of a JPEG file, walked without decoding a pixel: the
// EXIF orientation that viewers turn a picture by, and the file without the
// segments that showing it does not need. It changes no byte of the picture
// itself; it checks no more of the file than its segments' lengths.
class JpegSegments {
public:
    // The orientation that the file's EXIF gives (1 to 8, as EXIF numbers
    // them); 1, as stored, where it gives none.
    static int Orientation(const QByteArray& jpeg);

    // What orientation `orientation` does to the stored picture, in words;
    // empty for 1.
    static QString OrientationText(int orientation);

    // The file without its metadata: EXIF, XMP, ICC profiles (the program
    // shows a picture in the screen's colours, whatever its profile),
    // comments and every other application segment but JFIF's and Adobe's
    // (which say how the colours are coded), and nothing after its end
    // mark. The tables, frame, scans and their entropy-coded data stay byte
    // for byte. Returns the file unchanged when its segments cannot be
    // walked, which the decoder then refuses.
    static QByteArray WithoutMetadata(const QByteArray& jpeg);
};
