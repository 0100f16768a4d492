#pragma once

#include <QByteArray>

class QFile;

// The SHA-256 of an open file, read from where it stands to its end, as 32
// raw bytes; empty when the file cannot be read. Each system hashes with the
// fastest well-kept code it has.
QByteArray Sha256File(QFile& file);
