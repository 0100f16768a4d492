#pragma once

#include <QString>

// Why an entry could not be written, where the cause lies in what already
// stands on the disk rather than in the disk's room or permissions, which
// GuessWriteError tells: a file where a folder of the entry's path goes, an
// existing file that is marked immutable, a disk that has space left but
// no room for one more file. It is looked up after the library failed; it
// changes nothing.
struct WriteObstacle {
    enum class Kind { None, FileInTheWay, Immutable, NoFreeInodes };
    Kind kind = Kind::None;
    // The file in the way, or the one marked immutable, as a path below the
    // folder that holds the target: the target's own name, or that name and
    // steps below it.
    QString name;

    // `target` is the folder the entries go into, `entry` the entry's path
    // relative to it, as stored.
    static WriteObstacle Find(const QString& target, const QString& entry);

private:
    // What only some systems have: immutable files and a fixed number of
    // files a disk can hold.
    static WriteObstacle OnThisSystem(const QString& target, const QString& entryPath);
};
