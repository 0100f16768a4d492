#include "FileStamp.h"

#include <QDateTime>
#include <QFileInfo>

// Windows gives a file's number only through a handle of the opened file,
// which a poll would open and close four times a second; the stamp goes
// without it. A file put in another's place still shows, by its times.
FileStamp FileStamp::Of(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    FileStamp stamp;
    stamp.kind = info.isFile() ? Kind::File : info.isDir() ? Kind::Folder : Kind::Other;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp.changed = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
    return stamp;
}
