/*
 * Encodes the path as Qt does for its own file calls.
 */
#include "Mp3FileName.h"

#include <QFile>

QByteArray Mp3FileName(const QString& path)
{
    return QFile::encodeName(path);
}
