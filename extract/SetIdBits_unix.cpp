#include "SetIdBits.h"

#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace {

template <typename Visit>
void ForEachFileOrFolder(const QString& folder, Visit visit)
{
    // The iterator does not descend into symbolic links to folders.
    QDirIterator entries(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QByteArray path = QFile::encodeName(entries.next());
        struct stat info {};
        if (lstat(path.constData(), &info) == 0 && (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)))
            visit(path, info);
    }
}

std::int64_t ChangeTime(const struct stat& info)
{
    return std::int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
}

} // namespace

SetIdBits::SetIdBits(const QString& folder)
    : folder_(folder)
{
    ForEachFileOrFolder(folder_, [this](const QByteArray&, const struct stat& info) {
        before_.insert({std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)}, ChangeTime(info));
    });
}

void SetIdBits::ClearOnWrittenFiles() const
{
    ForEachFileOrFolder(folder_, [this](const QByteArray& path, const struct stat& info) {
        if (!(info.st_mode & (S_ISUID | S_ISGID)))
            return;
        const auto was = before_.constFind({std::uint64_t(info.st_dev), std::uint64_t(info.st_ino)});
        if (was != before_.cend()) {
            // The same file as before: the run wrote it only if it changed,
            // and a file with a second name elsewhere is not ours to change.
            // A folder that was there is the user's, whatever the run put in it.
            if (S_ISDIR(info.st_mode) || *was == ChangeTime(info) || info.st_nlink > 1)
                return;
        }
        chmod(path.constData(), info.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    });
}
