#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Real archives for the tests, made with the `rar` command, and the ways to
// spoil them that users' downloads suffer: flipped bits, cut-off ends, lost
// volumes, and names an attacker would choose.
namespace RarFixture {

// Runs rar in `folder`; returns its exit code.
int Rar(const QString& folder, const QStringList& arguments);

// Packs everything below `source` into `archive` with the extra switches.
bool Pack(const QString& source, const QString& archive, const QStringList& switches);

// The password the program extracts with.
QString ArchivePassword();

// Packs as a release does: names and data encrypted with the program's
// password (rar's -hp), and the extra switches.
bool PackEncrypted(const QString& source, const QString& archive, const QStringList& switches = {});

// Flips one bit at `offset`, or cuts the file to `size` bytes.
bool FlipBit(const QString& file, qint64 offset);
bool Truncate(const QString& file, qint64 size);

// Replaces `from` with `to` (of the same length) inside the header of the
// RAR5 block whose header also holds `marker`, and mends the header's CRC.
// The archive must not have encrypted headers.
bool PatchRar5Header(const QString& archive, const QByteArray& marker, const QByteArray& from, const QByteArray& to);

// A RAR 4 archive as rar 4 wrote one on a Unix host, byte by byte, since
// rar 7 writes RAR 4 no more: stored files under names that are the bytes
// given, without RAR 4's field of Unicode names.
bool WriteRar4(const QString& archive, const QList<QPair<QByteArray, QByteArray>>& files);

// The system's UnRAR library file, for tests that place it beside the program.
QString SystemUnrarLibrary();

} // namespace RarFixture
