// Writes a JPEG without the metadata that showing it does not need (EXIF,
// XMP, ICC profiles, comments), every other byte as it is; for the intro's
// background, which the build takes in and the release packer ships. It
// links nothing of an intro, so the build's own intro can be made with it.
//   divuvad-dropmetadata <in.jpg> <out.jpg>
#include "JpegSegments.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// The intro's pictures are checked to hold no more than this.
constexpr qint64 LargestPicture = qint64(8) << 20;

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: divuvad-dropmetadata <in.jpg> <out.jpg>\n");
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray jpeg = in.read(LargestPicture + 1);
    in.close();
    QSaveFile out(QFile::decodeName(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(JpegSegments::WithoutMetadata(jpeg)) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
