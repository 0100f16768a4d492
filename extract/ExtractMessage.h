#pragma once

#include "ExtractReport.h"

#include <QString>

// What the install command's box says: its text, its caption, and whether it
// carries the error icon. The archive and the folder are named by their
// file names, not their paths.
struct ExtractMessage {
    QString text;
    QString caption;
    bool error = false;

    // The box after a run: the success box, with the caption that the
    // caller gives, only when every entry was extracted; otherwise what went
    // wrong, in plain words, and how many entries were written before it.
    static ExtractMessage AfterRun(const ExtractReport& report, const QString& archiveName, const QString& folderName,
                                   const QString& successCaption);

    // The box when there is no archive file beside the program.
    static ExtractMessage ArchiveMissing(const QString& archiveName);

    // The box when the archive is not the one the release was built with.
    static ExtractMessage ArchiveDamaged(const QString& archiveName);
};
