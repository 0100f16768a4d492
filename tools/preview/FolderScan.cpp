/*
 * Tells a change by comparing two snapshots of the folder, the one kept from the last look and one
 * taken now. The constructor takes the first against an empty snapshot, so it reads each named
 * file that is small enough. After that, Look hands the kept snapshot to Take, which carries bytes
 * over from it where the stamp can vouch for them, and then keeps the new one whether or not it
 * differed.
 */
#include "FolderScan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <utility>

FolderScan::FolderScan(const QString& folder, const QStringList& named, qint64 largestRead, StampOf stampOf,
                       Clock clock)
    : folder_(folder)
    , named_(named)
    , largestRead_(largestRead)
    , stampOf_(std::move(stampOf))
    , clock_(std::move(clock))
{
    last_ = Take({});
}

qint64 FolderScan::WallClock()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

FolderScan::Snapshot FolderScan::Take(const Snapshot& before)
{
    Snapshot snapshot;
    const QDir dir(folder_);
    // System brings in broken links and special files too, so that their coming and going counts
    // as a change.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    for (const QString& name : names) {
        Seen seen;
        seen.stamp = stampOf_(dir.filePath(name));
        seen.large = seen.stamp.kind == FileStamp::Kind::File && seen.stamp.size > largestRead_;
        if (seen.stamp.kind == FileStamp::Kind::File && !seen.large && named_.contains(name)) {
            const auto earlier = before.constFind(name);
            const bool known = earlier != before.cend() && earlier->read && earlier->stamp == seen.stamp;
            // For a file read at 10 s, a modified time of 7.5 s lets the bytes be reused, while
            // one of 8 s or later has it read again.
            if (known && seen.stamp.modified < earlier->readAt - Tick) {
                // The same stamp, old enough to tell: the same bytes.
                seen.read = true;
                seen.bytes = earlier->bytes;
                seen.readAt = earlier->readAt;
            } else {
                // The time is taken before the read, so that a write during the read does not look
                // older than it.
                seen.readAt = clock_();
                QFile file(dir.filePath(name));
                // A file that does not open keeps read false, so the next look tries it again.
                seen.read = file.open(QIODevice::ReadOnly);
                if (seen.read)
                    seen.bytes = file.readAll();
                ++reads_;
            }
        }
        snapshot.insert(name, std::move(seen));
    }
    return snapshot;
}

bool FolderScan::Same(const Seen& before, const Seen& now)
{
    if (before.stamp.kind != now.stamp.kind || before.read != now.read || before.large != now.large)
        return false;
    // Bytes that were not read again are the same bytes, shared, which
    // need no compare.
    if (now.read)
        return before.bytes.constData() == now.bytes.constData() || before.bytes == now.bytes;
    // A file too large to read is told by its stamp; of any other
    // entry only its kind counts.
    return !now.large || before.stamp == now.stamp;
}

bool FolderScan::Look()
{
    Snapshot now = Take(last_);
    bool same = now.size() == last_.size();
    // With equal sizes, finding each new name in the old snapshot proves the names are the same,
    // so a rename shows as well.
    for (auto entry = now.cbegin(); same && entry != now.cend(); ++entry) {
        const auto before = last_.constFind(entry.key());
        same = before != last_.cend() && Same(*before, *entry);
    }
    last_ = std::move(now);
    return !same;
}
