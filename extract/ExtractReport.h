#pragma once

#include "WriteObstacle.h"

#include <QString>

// How one extraction run ended, as the install command tells the user.
struct ExtractReport {
    enum class Outcome {
        Extracted,       // every entry extracted and the archive ended normally
        LibraryMissing,  // the library file could not be loaded
        LibraryUnusable, // it loaded but lacks an entry point
        OpenFailed,      // the archive could not be opened
        HeaderFailed,    // an entry's header could not be read
        EntryFailed,     // an entry could not be extracted
        VolumeMissing,   // the archive goes on in a volume that is not there
        NameTooLong,     // an entry's path is longer than the library can write
        NothingInside,   // the archive ended before its first entry
        ArchivePathTooLong, // the archive's path is longer than the library reads
        Interrupted,     // the program was asked to end while it ran
    };

    Outcome outcome = Outcome::Extracted;
    int code = 0;             // the library's result code
    int entriesExtracted = 0; // entries written before the run ended
    QString entryName;        // the entry at which it failed, as stored
    QString volumeName;       // the volume that was asked for
    QString library;          // the library file that was looked for
    QString libraryProblem;   // why it could not be used
    QString besideProblem;    // why a file of that name beside the program did not load
    int linksSkipped = 0;     // links left out because they led outside
    int linksNotMade = 0;     // links that stay inside, which the system did not make
    int systemError = 0;      // why a write failed, as errno; 0 when unknown
    WriteObstacle obstacle;   // what stood in the way of a write, when known
    qsizetype archivePathBytes = 0; // the archive's path, when too long
    bool rar5 = false;        // an entry in RAR5's format was seen
    int handlesUsed = 0;      // the library handles that extracted, each on a thread

    // The longest archive path, in bytes, that the library opens.
    static constexpr qsizetype ArchivePathLimit = 2047;

    bool Succeeded() const { return outcome == Outcome::Extracted; }
};
