#include "RarFormat.h"

#include <QByteArray>
#include <QFile>

bool RarFormat::IsRar5(const QString& path)
{
    // The library looks as far for a signature behind a self-extracting
    // module.
    constexpr qint64 ModuleLimit = 0x200000;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray start = file.read(ModuleLimit);
    static const QByteArray common("Rar!\x1a\x07", 6);
    const qsizetype at = start.indexOf(common);
    return at >= 0 && start.mid(at + common.size(), 2) == QByteArray("\x01\x00", 2);
}
