#pragma once

#include <QByteArray>
#include <QString>

class ExtractControl;

// The size and SHA-256 of the archive that a release was built with, and the
// SHA-256 of each of its fixed-size chunks. Install checks the archive beside
// the program against them before it extracts anything, so that a download
// cut short or damaged is refused instead of being half extracted. With the
// chunks' digests the check runs on all cores; without them it reads the
// whole file on one. A build made without a digest checks nothing.
struct ArchiveDigest {
    qint64 size = -1;
    QByteArray sha256; // in hex, lower case
    qint64 chunkSize = 0; // the bytes of every chunk but the last, which may be shorter; 0: none
    QByteArray chunkSha256; // each chunk's digest in hex, one after the other, in the file's order

    enum class Verdict { Matches, Differs, Stopped };

    bool Known() const { return size >= 0 && !sha256.isEmpty(); }
    // Whether the chunks' digests are there, one for each chunk of the size.
    bool HasChunks() const;
    // Reads the file and tells whether it is the archive. `control`, when
    // given, is told how far the check is, and ends it at its request.
    // `threads` caps how many threads hash the chunks (0: as many as pay).
    Verdict Check(const QString& file, ExtractControl* control = nullptr, int threads = 0) const;
    // Differs also when the file cannot be read.
    bool Matches(const QString& file) const { return Check(file) == Verdict::Matches; }
};
