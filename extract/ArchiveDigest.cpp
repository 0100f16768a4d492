#include "ArchiveDigest.h"

#include <QCryptographicHash>
#include <QFile>

bool ArchiveDigest::Matches(const QString& file) const
{
    QFile archive(file);
    if (!archive.open(QIODevice::ReadOnly) || archive.size() != size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&archive))
        return false;
    return hash.result().toHex() == sha256.toLower();
}
