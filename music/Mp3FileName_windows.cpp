#include "Mp3FileName.h"

// Qt's encodeName gives the ANSI code page here, which has no room for most
// names beyond ASCII; libmpg123 reads UTF-8 and opens the wide name.
QByteArray Mp3FileName(const QString& path)
{
    return path.toUtf8();
}
