#pragma once

#include "FileStamp.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// Tells whether a folder changed since it was last looked at: an entry came,
// went or changed its kind, one of the named files changed its bytes, or a
// file too large to read changed its stamp.
// It asks the file system for each entry's stamp first and reads a named
// file only when its stamp changed, or while the stamp cannot yet tell (see
// Tick). It neither waits nor watches: its owner says when to look.
class FolderScan {
public:
    // A file's stamp can stay the same across two writes that fall in one
    // tick of the file system's clock: Linux stamps a file with a clock that
    // moves in steps of milliseconds, ext4's nanoseconds included, and FAT
    // keeps two seconds. So a file whose modified time is not older than
    // its last read by more than this is read again on every look; once it
    // is, a later write moves its time on, and the stamp tells.
    static constexpr qint64 Tick = 2'000'000'000;

    using StampOf = std::function<FileStamp(const QString& path)>;
    // Nanoseconds since 1970, on the clock that stamps the files.
    using Clock = std::function<qint64()>;

    // Looks at the folder a first time. Files above `largestRead` bytes are
    // told by their stamp alone.
    FolderScan(const QString& folder, const QStringList& named, qint64 largestRead, StampOf stampOf = FileStamp::Of,
               Clock clock = WallClock);

    // Whether the folder changed since the last look.
    bool Look();

    // How many files have been read so far.
    int Reads() const { return reads_; }

    static qint64 WallClock();

private:
    struct Seen {
        FileStamp stamp;
        // The bytes of a named file (read is then true), and when it was read.
        bool read = false;
        QByteArray bytes;
        qint64 readAt = 0;
        // A file above the largest read.
        bool large = false;
    };
    using Snapshot = QHash<QString, Seen>;

    Snapshot Take(const Snapshot& before);
    // Whether `now` says what `before` said.
    static bool Same(const Seen& before, const Seen& now);

    QString folder_;
    QStringList named_;
    qint64 largestRead_ = 0;
    StampOf stampOf_;
    Clock clock_;
    Snapshot last_;
    int reads_ = 0;
};
