/*
 * Walks the tree below a folder and clears the bits from regular files, whoever wrote them; on
 * Windows it does nothing.
 */
#include "SetIdBits.h"

#include <QDirIterator>
#include <QFile>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

void ClearSetIdBits(const QString& folder)
{
#if !defined(_WIN32)
    QDirIterator entries(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QByteArray path = QFile::encodeName(entries.next());
        struct stat info {};
        // chmod follows symbolic links, so lstat has to sort them out first.
        if (lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // Mode 0104755 becomes 0755.
        if (info.st_mode & (S_ISUID | S_ISGID))
            chmod(path.constData(), info.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    }
#else
    Q_UNUSED(folder);
#endif
}
