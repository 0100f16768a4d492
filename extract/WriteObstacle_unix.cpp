#include "WriteObstacle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Whether the file or folder at `path` may not be changed whoever asks:
// Linux's immutable and append-only attributes.
bool Immutable(const QString& path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    const bool got = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    close(fd);
    return got && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
}

} // namespace

WriteObstacle WriteObstacle::OnThisSystem(const QString& target, const QString& entryPath)
{
    // The entry's own file, and the folder that would hold it.
    if (!entryPath.isEmpty()) {
        const QDir above = QFileInfo(target).dir();
        if (Immutable(entryPath))
            return {Kind::Immutable, above.relativeFilePath(entryPath)};
        const QString folder = QFileInfo(entryPath).path();
        if (QFileInfo(folder).isDir() && Immutable(folder))
            return {Kind::Immutable, above.relativeFilePath(folder)};
    }
    // A disk that counts its files has room for none more when no inode is
    // left, whatever its free bytes say; one that does not counts 0 in all.
    QString existing = QDir::cleanPath(target);
    while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    struct statvfs disk {};
    if (statvfs(QFile::encodeName(existing).constData(), &disk) == 0 && disk.f_files > 0 && disk.f_favail == 0)
        return {Kind::NoFreeInodes, {}};
    return {};
}
