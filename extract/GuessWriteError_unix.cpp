/*
 * Asks the nearest existing folder for a read-only disk, then for space, then for permission, and
 * returns the first cause found. The third parameter is not used here, so EBUSY is never the
 * answer.
 */
#include "GuessWriteError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/statvfs.h>
#include <unistd.h>

int GuessWriteError(const QString& folder, std::uint64_t size, const QString&)
{
    // The folder may not exist yet; its nearest existing ancestor decides.
    QString existing = QDir::cleanPath(folder);
    // The root is its own parent, which ends the climb even if no folder was found.
    while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QByteArray path = QFile::encodeName(existing);
    struct statvfs disk {};
    if (statvfs(path.constData(), &disk) == 0) {
        if (disk.f_flag & ST_RDONLY)
            return EROFS;
        // Free blocks times their size: 1000 blocks of 4096 bytes hold 4096000, so an entry of
        // exactly that size still passes.
        if (std::uint64_t(disk.f_bavail) * disk.f_frsize < size)
            return ENOSPC;
    }
    // Creating a file in a folder takes both write and search permission.
    if (access(path.constData(), W_OK | X_OK) != 0)
        return EACCES;
    return 0;
}
