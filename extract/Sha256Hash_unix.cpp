/*
 * Computes a SHA-256 from bytes handed over in pieces, with OpenSSL. A failure while starting or
 * adding is kept in the state and shows only in the result, which is then empty.
 */
#include "Sha256Hash.h"

// As in Sha256File_unix.cpp: OpenSSL's own SHA-256 functions, which use the
// processor's SHA instructions, without EVP's provider machinery.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

struct Sha256Hash::State {
    SHA256_CTX context{};
    bool failed = false;
};

Sha256Hash::Sha256Hash()
    : state_(std::make_unique<State>())
{
    state_->failed = SHA256_Init(&state_->context) != 1;
}

Sha256Hash::~Sha256Hash() = default;

void Sha256Hash::Add(const char* data, qint64 length)
{
    if (!state_->failed)
        state_->failed = length < 0 || SHA256_Update(&state_->context, data, size_t(length)) != 1;
}

QByteArray Sha256Hash::Result()
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    const bool made = !state_->failed && SHA256_Final(digest, &state_->context) == 1;
    // Starting afresh also clears an earlier failure, so one bad round does not spoil the next.
    state_->failed = SHA256_Init(&state_->context) != 1;
    if (!made)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH);
}
