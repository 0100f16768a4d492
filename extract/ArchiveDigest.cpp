#include "ArchiveDigest.h"

#include <QFile>

// OpenSSL's own SHA-256 functions rather than its EVP interface: linked in,
// EVP brings OpenSSL's whole provider machinery along (3.8 MB against 35 kB)
// for the same code underneath. OpenSSL 3 marks them deprecated; they stay.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

namespace {

// OpenSSL hashes with the processor's SHA instructions where it has them,
// which makes the check a fraction of the extraction instead of as long.
QByteArray Sha256(QFile& file)
{
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1)
        return {};
    // A mapped file is hashed where it lies; one that cannot be mapped is
    // read in blocks.
    if (file.size() > 0) {
        if (uchar* mapped = file.map(0, file.size())) {
            const bool hashed = SHA256_Update(&context, mapped, size_t(file.size())) == 1;
            file.unmap(mapped);
            if (!hashed)
                return {};
        } else {
            QByteArray block(1 << 20, Qt::Uninitialized);
            for (;;) {
                const qint64 read = file.read(block.data(), block.size());
                if (read < 0)
                    return {};
                if (read == 0)
                    break;
                if (SHA256_Update(&context, block.constData(), size_t(read)) != 1)
                    return {};
            }
        }
    }
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (SHA256_Final(digest, &context) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH);
}

} // namespace

bool ArchiveDigest::Matches(const QString& file) const
{
    QFile archive(file);
    if (!archive.open(QIODevice::ReadOnly) || archive.size() != size)
        return false;
    const QByteArray digest = Sha256(archive);
    return !digest.isEmpty() && digest.toHex() == sha256.toLower();
}
