#pragma once

#include "ArchiveDigest.h"

#include <QByteArray>
#include <QString>

class ExtractControl;

// Checks a file against the SHA-256 of each of its fixed-size chunks, on
// several threads at once, each taking the next chunk that none has taken.
// It stops at the first chunk that differs, and at the control's request.
// It only reads: that the file has the size is checked before, and the
// digests have one for each chunk (ArchiveDigest::HasChunks).
class ChunkCheck {
public:
    static constexpr int HexDigits = 64;
    // More threads gain little and take cores from the window and the
    // music: 200 MB took 0.150 s on 1 thread, 0.021 s on 8 and 0.015 s on
    // 12 (15 cores, 2027-01-04).
    static constexpr int MaxThreads = 8;

    ChunkCheck(QString file, qint64 size, qint64 chunkSize, QByteArray chunkSha256);

    // `threads` caps the threads that hash (0: as many as pay on this
    // machine); the calling thread is one of them.
    ArchiveDigest::Verdict Run(ExtractControl* control, int threads = 0) const;

    // The threads that hash `chunks` chunks when the caller does not say.
    static int Threads(qint64 chunks);

private:
    // The bytes each thread reads at a time.
    static constexpr qint64 BlockSize = 256 * 1024;

    struct Progress;
    void Work(Progress& progress, ExtractControl* control) const;

    QString file_;
    qint64 size_ = 0;
    qint64 chunkSize_ = 0;
    qint64 chunks_ = 0;
    QByteArray chunkSha256_;
};
