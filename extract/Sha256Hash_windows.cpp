#include "Sha256Hash.h"

#include <QCryptographicHash>

// As in Sha256File_windows.cpp: Qt's own SHA-256, in software, since the
// Windows build has no OpenSSL.
struct Sha256Hash::State {
    QCryptographicHash hash{QCryptographicHash::Sha256};
};

Sha256Hash::Sha256Hash()
    : state_(std::make_unique<State>())
{
}

Sha256Hash::~Sha256Hash() = default;

void Sha256Hash::Add(const char* data, qint64 length)
{
    if (length > 0)
        state_->hash.addData(QByteArrayView(data, length));
}

QByteArray Sha256Hash::Result()
{
    const QByteArray digest = state_->hash.result();
    state_->hash.reset();
    return digest;
}
