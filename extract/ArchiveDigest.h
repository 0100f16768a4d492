#pragma once

#include <QByteArray>
#include <QString>

// The size and SHA-256 of the archive that a release was built with. Install
// checks the archive beside the program against them before it extracts
// anything, so that a download cut short or damaged is refused instead of
// being half extracted. A build made without them checks nothing.
struct ArchiveDigest {
    qint64 size = -1;
    QByteArray sha256; // in hex, lower case

    bool Known() const { return size >= 0 && !sha256.isEmpty(); }
    // Reads the whole file; false when it cannot be read or differs.
    bool Matches(const QString& file) const;
};
