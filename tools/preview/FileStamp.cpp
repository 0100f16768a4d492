/*
 * Turns one stat of a path into a stamp that compares field by field, each time folded into a
 * single count of nanoseconds.
 */
#include "FileStamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

qint64 Nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

FileStamp FileStamp::Of(const QString& path)
{
    struct stat status {};
    // Any failure of stat, not only an absent path, gives the default stamp, whose kind is
    // Missing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    FileStamp stamp;
    stamp.kind = S_ISREG(status.st_mode) ? Kind::File : S_ISDIR(status.st_mode) ? Kind::Folder : Kind::Other;
    stamp.size = status.st_size;
    stamp.modified = Nanoseconds(status.st_mtim);
    stamp.changed = Nanoseconds(status.st_ctim);
    stamp.device = status.st_dev;
    stamp.number = status.st_ino;
    return stamp;
}
