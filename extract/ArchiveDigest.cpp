/*
 * Compares the size first, so that a file of the wrong length is refused without being hashed. An
 * empty digest counts as a mismatch.
 */
#include "ArchiveDigest.h"

#include "Sha256File.h"

#include <QFile>

bool ArchiveDigest::Matches(const QString& file) const
{
    QFile archive(file);
    if (!archive.open(QIODevice::ReadOnly) || archive.size() != size)
        return false;
    const QByteArray digest = Sha256File(archive);
    return !digest.isEmpty() && digest.toHex() == sha256.toLower();
}
