/*
 * Writes, lists and removes folder trees on disk for tests. Make and Snapshot use the same map
 * form, so a tree of files and folders can be written, read back and compared. Remove works
 * through std::filesystem on the encoded name and first opens up locked folders.
 */
#include "FileTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace {

void OpenUp(const std::filesystem::path& folder)
{
    std::error_code error;
    // Comes before the listing, which needs read and search permission on the folder.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 error);
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        // A link to a folder is passed over, as following it would change permissions outside the
        // tree.
        if (it->is_directory(error) && !it->is_symlink(error))
            OpenUp(it->path());
    }
}

} // namespace

namespace FileTree {

void Make(const QString& root, const QMap<QString, QByteArray>& files)
{
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QString path = root + u'/' + it.key();
        if (it.key().endsWith(u'/')) {
            QDir().mkpath(path);
            continue;
        }
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
            qFatal("cannot write %s", qPrintable(path));
    }
}

QMap<QString, QByteArray> Snapshot(const QString& root)
{
    QMap<QString, QByteArray> tree;
    const QDir base(root);
    // Hidden brings in dot files, and System brings in links whose target is missing.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString relative = base.relativeFilePath(path);
        // Asked before isDir, which follows a link and would list one to a folder as a folder.
        if (info.isSymLink()) {
            char target[4096] = {};
            // readlink writes no end mark, so its result gives the length; on failure the entry is
            // just the arrow.
            const ssize_t size = readlink(QFile::encodeName(path).constData(), target, sizeof target - 1);
            tree.insert(relative, "-> " + QByteArray(target, size > 0 ? size : 0));
        }
        else if (info.isDir())
            tree.insert(relative + u'/', {});
        else {
            QFile file(path);
            tree.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return tree;
}

bool Remove(const QString& root)
{
    const std::filesystem::path path(QFile::encodeName(root).toStdString());
    std::error_code error;
    // symlink_status does not follow a link, so a root that is itself a link is removed without
    // touching its target's permissions.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error)))
        OpenUp(path);
    std::filesystem::remove_all(path, error);
    // A root that was missing from the start also counts as removed.
    return !error && !std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

QByteArray Noise(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed start makes every run alike; it must not be 0, which the shifts and XORs would leave
    // at 0 for ever.
    quint32 state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = char(state);
    }
    return bytes;
}

QByteArray Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace FileTree
