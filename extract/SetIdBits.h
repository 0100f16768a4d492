#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// Takes the set-user-ID and set-group-ID bits away from the files and
// folders that one extraction wrote below a folder, which an archive may
// carry in its stored modes. It remembers the regular files and folders that
// were there before the run, so that afterwards it touches only files the
// run created or replaced and folders it created: a file or folder the user
// left there, or a hard link that leads to a file outside, keeps its mode.
// Symbolic links are never followed. A system without such bits has
// nothing to do; its file says why.
class SetIdBits {
public:
    // Notes what lies below `folder` now, before the run.
    explicit SetIdBits(const QString& folder);

    // After the run: clears the bits of every regular file that is new, or
    // that was rewritten and has no other name, and of every new folder.
    void ClearOnWrittenFiles() const;

private:
    struct FileId {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        bool operator==(const FileId&) const = default;
    };
    friend size_t qHash(const FileId& id, size_t seed) { return qHashMulti(seed, id.device, id.inode); }

    QString folder_;
    QHash<FileId, std::int64_t> before_; // change time in nanoseconds
};
