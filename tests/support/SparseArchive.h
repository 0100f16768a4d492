#pragma once

#include "ArchiveDigest.h"
#include "ExtractControl.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <thread>

// A file of `size` zero bytes that takes no room on the disk, and the
// digests of its chunks that a release would carry (the whole file's is
// left wrong: the chunks decide). Large enough, its check takes long on any
// machine, which is what a stop is tried on.
inline ArchiveDigest SparseArchive(const QString& path, qint64 size, qint64 chunkSize)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return {};
    file.close();
    const QByteArray zeros =
        QCryptographicHash::hash(QByteArray(qsizetype(chunkSize), '\0'), QCryptographicHash::Sha256).toHex();
    return {size, QByteArray(64, '0'), chunkSize, zeros.repeated(qsizetype(size / chunkSize))};
}

// Waits, up to 30 s, until the gauge has moved, asks the run to stop and
// says where the gauge stood.
inline double StopOnceMoving(ExtractControl& control)
{
    QElapsedTimer clock;
    clock.start();
    while (control.Fraction() == 0 && clock.elapsed() < 30000)
        std::this_thread::yield();
    const double seen = control.Fraction();
    control.RequestStop();
    return seen;
}
