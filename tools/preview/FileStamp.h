#pragma once

#include <QString>
#include <QtGlobal>

// What the file system says of one path without reading it: its kind, size,
// times and file number. It follows a link, as reading the path does. The
// preview is a tool of the build machine, so it asks as Linux answers.
struct FileStamp {
    enum class Kind { Missing, File, Folder, Other };

    Kind kind = Kind::Missing;
    qint64 size = 0;
    // Nanoseconds since 1970, as fine as the file system keeps them.
    qint64 modified = 0;
    // The time of the last change to the file's data or its entry, which a
    // program that sets the modified time back cannot set.
    qint64 changed = 0;
    quint64 device = 0;
    quint64 number = 0;

    static FileStamp Of(const QString& path);

    bool operator==(const FileStamp&) const = default;
};
