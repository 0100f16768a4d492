#include "Sha256File.h"

#include <QFile>

// OpenSSL's own SHA-256 functions rather than its EVP interface: linked in,
// EVP brings OpenSSL's whole provider machinery along (3.8 MB against 35 kB)
// for the same code underneath. OpenSSL 3 marks them deprecated; they stay.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

// OpenSSL hashes with the processor's SHA instructions where it has them,
// which makes the archive check a fraction of the extraction instead of as
// long as it.
QByteArray Sha256File(QFile& file)
{
    SHA256_CTX context;
    if (SHA256_Init(&context) != 1)
        return {};
    const qint64 start = file.pos();
    const qint64 length = file.size() - start;
    // A mapped file is hashed where it lies; one that cannot be mapped is
    // read in blocks.
    uchar* mapped = length > 0 ? file.map(start, length) : nullptr;
    if (mapped) {
        const bool hashed = SHA256_Update(&context, mapped, size_t(length)) == 1;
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
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (SHA256_Final(digest, &context) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH);
}
