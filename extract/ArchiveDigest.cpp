#include "ArchiveDigest.h"

#include <QFile>

#include <openssl/evp.h>

#include <memory>

namespace {

// OpenSSL hashes with the processor's SHA instructions where it has them,
// which makes the check a fraction of the extraction instead of as long.
QByteArray Sha256(QFile& file)
{
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        return {};
    // A mapped file is hashed where it lies; one that cannot be mapped is
    // read in blocks.
    if (file.size() > 0) {
        if (const uchar* mapped = file.map(0, file.size())) {
            const bool hashed = EVP_DigestUpdate(context.get(), mapped, size_t(file.size())) == 1;
            file.unmap(const_cast<uchar*>(mapped));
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
                if (EVP_DigestUpdate(context.get(), block.constData(), size_t(read)) != 1)
                    return {};
            }
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(length));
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
