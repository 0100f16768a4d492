#pragma once

#include "ArchiveDigest.h"
#include "ExtractMessage.h"

#include <QString>

class QObject;

// What the install button does, without the window: it finds the archive
// beside the program, checks it against the digest the release was built
// with, extracts it into the folder beside the program through a new
// extraction component, and says how that went. Every run starts afresh,
// with the library loaded anew. It shows nothing; the window shows the wait
// cursor while it runs and the box with its message after.
class InstallCommand {
public:
    InstallCommand(QString programFolder, ArchiveDigest shipped);

    // `owner` owns the extraction component of this run.
    ExtractMessage Run(QObject* owner) const;

private:
    QString programFolder_;
    ArchiveDigest shipped_;
};
