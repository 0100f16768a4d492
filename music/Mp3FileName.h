#pragma once

#include <QByteArray>
#include <QString>

// A file's name as libmpg123 opens it: the system's own bytes on Linux,
// UTF-8 on Windows, where the library turns it into a wide name itself.
QByteArray Mp3FileName(const QString& path);
