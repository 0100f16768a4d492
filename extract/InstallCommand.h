#pragma once

#include "ArchiveDigest.h"
#include "ExtractControl.h"
#include "ExtractMessage.h"

#include <QString>

// What the install button does, without the window: it finds the archive
// beside the program, checks it against the digest the release was built
// with, extracts it into the folder beside it through a new extraction
// component, and says how that went. Every run starts afresh, with the
// library loaded anew. It shows nothing, and may run on any thread: the
// window runs it on one of its own (InstallJob) and shows its message after.
// The success box's caption is the caller's: it is the intro's, which the
// extractor does not know.
class InstallCommand {
public:
    InstallCommand(QString programFolder, ArchiveDigest shipped, QString successCaption);

    // `control`, when given, is how far the run is and how it is stopped.
    ExtractMessage Run(ExtractControl* control = nullptr) const;

    // The part of the gauge that the archive check fills before extraction:
    // on all cores it took 0.015 to 0.05 s of a 0.2 to 0.26 s install of
    // 200 MB of stored art (tools/bench, 2027-01-04), and its share grows
    // as extraction gets faster.
    static constexpr double CheckShare = 0.2;

private:
    QString programFolder_;
    ArchiveDigest shipped_;
    QString successCaption_;
};
