#include "ArchiveDigest.h"

#include "ChunkCheck.h"
#include "ExtractControl.h"
#include "Sha256File.h"

#include <QFile>

bool ArchiveDigest::HasChunks() const
{
    if (chunkSize <= 0 || size < 0)
        return false;
    const qint64 chunks = size / chunkSize + (size % chunkSize != 0);
    return chunkSha256.size() == chunks * ChunkCheck::HexDigits;
}

ArchiveDigest::Verdict ArchiveDigest::Check(const QString& file, ExtractControl* control, int threads) const
{
    QFile archive(file);
    if (!archive.open(QIODevice::ReadOnly) || archive.size() != size)
        return Verdict::Differs;
    if (HasChunks())
        return ChunkCheck(file, size, chunkSize, chunkSha256).Run(control, threads);
    // The whole file on one core, as a release without chunks was checked;
    // it can be neither followed nor stopped.
    if (control && control->StopRequested())
        return Verdict::Stopped;
    const QByteArray digest = Sha256File(archive);
    return !digest.isEmpty() && digest.toHex() == sha256.toLower() ? Verdict::Matches : Verdict::Differs;
}
