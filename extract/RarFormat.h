#pragma once

#include <QString>

// Which RAR format an archive file is in, by the signature that starts it
// (or that follows a self-extracting module). It reads the file's start and
// nothing else; it checks nothing of what follows.
class RarFormat {
public:
    // True for RAR5's signature; false for RAR 4's, for none, and for a file
    // that cannot be read.
    static bool IsRar5(const QString& path);
};
