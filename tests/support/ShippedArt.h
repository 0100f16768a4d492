#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The art folder that the packer's suites pack, as groups ship them:
// folders within folders, a name with spaces and one beyond ASCII, an empty
// folder, an empty file, and a picture whose bytes repeat, which rar
// compresses. Each suite adds the entries it is about.
namespace ShippedArt {

// The picture is `pictureSize` bytes; a small piece of it lies in the
// folder `nested` below hires/, and `info` is the text of the info file.
QMap<QString, QByteArray> Files(int pictureSize, const QString& nested, const QByteArray& info);

} // namespace ShippedArt
