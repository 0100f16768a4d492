#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <memory>

// A SHA-256 fed in pieces, for a check that reads a file in blocks; each
// system hashes with the code that Sha256File uses. One object serves one
// thread; several may hash at once.
class Sha256Hash {
public:
    Sha256Hash();
    ~Sha256Hash();
    Sha256Hash(const Sha256Hash&) = delete;
    Sha256Hash& operator=(const Sha256Hash&) = delete;

    void Add(const char* data, qint64 length);
    // The digest of what was added, as 32 raw bytes, empty on failure; the
    // hash then starts afresh.
    QByteArray Result();

private:
    struct State;
    std::unique_ptr<State> state_;
};
