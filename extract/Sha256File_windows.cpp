#include "Sha256File.h"

#include <QCryptographicHash>
#include <QFile>

// The Windows build has no OpenSSL; Qt's own SHA-256 serves, in software.
// The system's CNG (BCrypt) would use the processor's SHA instructions and
// is where this would go for speed.
QByteArray Sha256File(QFile& file)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}
