#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Folder trees for the tests, written from a map and read back into one, so
// that a test states a whole tree in one literal and compares two trees in
// one QCOMPARE.
namespace FileTree {

// Writes `files` (relative path -> content) below `root`; a path ending in
// "/" makes an empty folder.
void Make(const QString& root, const QMap<QString, QByteArray>& files);

// Every file and folder below `root`, by relative path; folders end in "/",
// symbolic links are listed with "->" and their target as written.
QMap<QString, QByteArray> Snapshot(const QString& root);

// Removes `root` and everything below it by the bytes of the names, so that
// names that are not UTF-8, which QDir cannot name, go too; folders an
// archive left without the owner's permissions are opened up first. True
// when nothing is left.
bool Remove(const QString& root);

// The whole of the file at `path`; empty when it cannot be read.
QByteArray Read(const QString& path);

// `size` bytes that do not compress, the same on every run, for entries
// that rar takes a while to pack and cannot shrink.
QByteArray Noise(int size);

} // namespace FileTree
