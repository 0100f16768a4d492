#include "ExtractMessage.h"

#include "UnrarApi.h"

#include <QFileInfo>

#include <cerrno>

namespace {

using Outcome = ExtractReport::Outcome;

// Names in a box are quoted, with what would not show as a visible
// character replaced, and cut in the middle when long, so that no name can
// make a box wider than the screen.
constexpr qsizetype LongestName = 60;

QString Quoted(const QString& name)
{
    QString shown;
    for (const QChar c : name) {
        // The library marks a name that is not UTF-8 with U+FFFE and keeps
        // each byte it could not read as U+E080 to U+E0FF.
        if (c.unicode() == 0xFFFE)
            continue;
        const bool keptByte = c.unicode() >= 0xE080 && c.unicode() <= 0xE0FF;
        // isPrint refuses surrogate halves, so none gets into the shown name and the cut below
        // cannot split a pair. A character outside the basic plane therefore shows as two
        // replacement characters.
        shown += (c.isPrint() || c == u' ') && !keptByte ? c : QChar(QChar::ReplacementCharacter);
    }
    if (shown.size() > LongestName) {
        // One place is kept for the ellipsis: (60 - 1) / 2 is 29, so a longer name comes out as 29
        // + 1 + 29 = 59 characters, plus the quotes. The length is that of the name after
        // replacement, and a name of exactly 60 stays whole.
        const qsizetype half = (LongestName - 1) / 2;
        shown = shown.left(half) + QChar(0x2026) + shown.right(half);
    }
    return u'"' + shown + u'"';
}

// Why a file could not be written, after a colon, for the causes that
// GuessWriteError can tell; nothing otherwise.
QString Because(int systemError)
{
    // The result is appended directly to a finished clause, so each cause brings its own colon,
    // and an unknown one, 0 included, leaves the clause as it was.
    switch (systemError) {
    case ENOSPC:
        return QStringLiteral(": the disk is full");
    case EACCES:
    case EPERM:
        return QStringLiteral(": permission denied");
    case EROFS:
        return QStringLiteral(": the disk is read-only");
    case EBUSY:
        return QStringLiteral(": another program has the file open");
    default:
        return {};
    }
}

// The loader names the file it could not load by its whole path; in a box
// the file's own name says enough.
QString ShortPaths(const QString& words)
{
    QStringList parts = words.split(u' ');
    for (QString& part : parts) {
        // A word with at least two slashes counts as a path and keeps its last slash and what
        // follows: "/opt/app/libx.so:" becomes "…/libx.so:", with the loader's colon intact. A
        // word with a single slash is left alone.
        if (part.count(u'/') > 1)
            part = u'\u2026' + part.mid(part.lastIndexOf(u'/'));
    }
    return parts.join(u' ');
}

// What stood in the way of a write, after a colon, when it is known;
// otherwise the cause GuessWriteError found.
QString Because(const ExtractReport& r)
{
    // A known obstacle is more exact than an errno value, so it wins; the number is consulted only
    // when the kind is None.
    switch (r.obstacle.kind) {
    case WriteObstacle::Kind::FileInTheWay:
        return QStringLiteral(": %1 is a file, where a folder is needed").arg(Quoted(r.obstacle.name));
    case WriteObstacle::Kind::Immutable:
        return QStringLiteral(": %1 is marked immutable and may not be changed").arg(Quoted(r.obstacle.name));
    case WriteObstacle::Kind::NoFreeInodes:
        return QStringLiteral(": the disk has room for no more files, though it has space left");
    case WriteObstacle::Kind::None:
        break;
    }
    return Because(r.systemError);
}

// Returns a clause without a full stop, because AfterRun puts "Error: " before it and the stop
// after it. The archive and folder names go in as given, while an entry's name, which comes from
// the archive, passes through Quoted.
QString WhatWentWrong(const ExtractReport& r, const QString& archive, const QString& folder)
{
    switch (r.outcome) {
    case Outcome::Extracted:
        return {};
    case Outcome::LibraryMissing:
        // A text here means that a file of that name lay beside the program but did not load,
        // which the user needs to know apart from finding no library at all.
        if (!r.besideProblem.isEmpty())
            return QStringLiteral("the UnRAR library %1 could be loaded neither from beside the program (%2) "
                                  "nor from the system")
                .arg(r.library, ShortPaths(r.besideProblem));
        return QStringLiteral("the UnRAR library %1 was found neither beside the program nor on the system")
            .arg(r.library);
    case Outcome::LibraryUnusable:
        return QStringLiteral("the UnRAR library %1 cannot be used: %2").arg(r.library, ShortPaths(r.libraryProblem));
    case Outcome::NothingInside:
        return QStringLiteral("%1 is damaged or incomplete").arg(archive);
    case Outcome::NameTooLong:
        return QStringLiteral("%1 has a name too long to be written in %2").arg(Quoted(r.entryName), folder);
    case Outcome::VolumeMissing:
        return QStringLiteral("%1 goes on in the volume %2, which is missing")
            .arg(archive, QFileInfo(r.volumeName).fileName());
    case Outcome::Interrupted:
        return QStringLiteral("extracting %1 was interrupted").arg(archive);
    case Outcome::ArchivePathTooLong:
        return QStringLiteral("the path of %1 is %2 bytes long, and the UnRAR library reads at most %3: "
                              "move the release to a shorter path")
            .arg(archive)
            .arg(r.archivePathBytes)
            .arg(ExtractReport::ArchivePathLimit);
    // These three tell only at which step the run failed; the library's code, examined below,
    // tells why.
    case Outcome::OpenFailed:
    case Outcome::HeaderFailed:
    case Outcome::EntryFailed:
        break;
    }
    // Prepared before the switch for the codes that concern one entry. An empty name would
    // otherwise show as a bare pair of quotes.
    const QString entry = r.entryName.isEmpty() ? QStringLiteral("an entry without a name") : Quoted(r.entryName);
    switch (r.code) {
    case ERAR_BAD_PASSWORD:
        return QStringLiteral("the password for %1 is wrong").arg(archive);
    case ERAR_MISSING_PASSWORD:
        return QStringLiteral("%1 is protected by a password, and this program has none for it").arg(archive);
    case ERAR_BAD_DATA:
        // RAR5 tells a wrong password apart; the older format cannot.
        if (r.rar5)
            return QStringLiteral("%1 is damaged or incomplete").arg(archive);
        return QStringLiteral("%1 is damaged or incomplete, or its password is wrong").arg(archive);
    case ERAR_BAD_ARCHIVE:
    case ERAR_UNKNOWN_FORMAT:
        return QStringLiteral("%1 is not a RAR archive, or it is damaged beyond reading").arg(archive);
    case ERAR_EOPEN:
        return QStringLiteral("%1 could not be opened").arg(archive);
    case ERAR_EREAD:
        return QStringLiteral("%1 could not be read").arg(archive);
    case ERAR_ECREATE:
        // All three strings go into one arg call, which replaces them in a single pass, so a "%2"
        // inside an entry's name is not taken for a placeholder. Chained calls would search the
        // inserted name again.
        return QStringLiteral("%1 could not be created in %2%3").arg(entry, folder, Because(r));
    case ERAR_EWRITE:
        return QStringLiteral("%1 could not be written to %2%3").arg(entry, folder, Because(r));
    case ERAR_ECLOSE:
        return QStringLiteral("%1 could not be finished in %2%3").arg(entry, folder, Because(r));
    case ERAR_NO_MEMORY:
        return QStringLiteral("there is not enough memory to extract %1").arg(archive);
    case ERAR_EREFERENCE:
        return QStringLiteral("%1 in %2 refers to data that could not be read").arg(entry, archive);
    // Any other code is shown as its number, so that the box still tells failures apart.
    default:
        return QStringLiteral("extracting %1 failed (UnRAR error %2)").arg(archive).arg(r.code);
    }
}

// Counts entries written before the failure, so the entry that failed is not among them. A partial
// result stays worth reporting because the folder may already hold files.
QString HowFarItGot(const ExtractReport& r, const QString& folder)
{
    if (r.entriesExtracted == 0)
        return QStringLiteral("Nothing was extracted.");
    if (r.entriesExtracted == 1)
        return QStringLiteral("1 entry was extracted to %1 before the failure.").arg(folder);
    return QStringLiteral("%1 entries were extracted to %2 before the failure.").arg(r.entriesExtracted).arg(folder);
}

} // namespace

ExtractMessage ExtractMessage::AfterRun(const ExtractReport& report, const QString& archiveName,
                                        const QString& folderName, const QString& successCaption)
{
    if (report.Succeeded()) {
        QString text = QStringLiteral("Extracted ") + archiveName + QStringLiteral(" to ") + folderName;
        if (report.linksSkipped == 1)
            text += QStringLiteral("\n\n1 link was skipped because it pointed outside the folder.");
        else if (report.linksSkipped > 1)
            text += QStringLiteral("\n\n%1 links were skipped because they pointed outside the folder.")
                        .arg(report.linksSkipped);
        // A link that stays inside and is still not made was left out by
        // the system (Windows makes links only for an administrator or in
        // Developer Mode), not for where it leads.
        if (report.linksNotMade == 1)
            text += QStringLiteral("\n\n1 link was not made, because this system did not make it.");
        else if (report.linksNotMade > 1)
            text += QStringLiteral("\n\n%1 links were not made, because this system did not make them.")
                        .arg(report.linksNotMade);
        return {text, successCaption, false};
    }
    const QString what = WhatWentWrong(report, archiveName, folderName);
    return {QStringLiteral("Error: ") + what + QStringLiteral(".\n\n") + HowFarItGot(report, folderName),
            QStringLiteral("Error"), true};
}

// States outright that nothing was extracted, so it fits only a check made before extraction
// begins.
ExtractMessage ExtractMessage::ArchiveDamaged(const QString& archiveName)
{
    return {QStringLiteral("Error: ") + archiveName
                + QStringLiteral(" is incomplete or damaged. Please download the release again.\n\nNothing was extracted."),
            QStringLiteral("Error"), true};
}

ExtractMessage ExtractMessage::ArchiveMissing(const QString& archiveName)
{
    return {QStringLiteral("Error: Divuvad file is missing (") + archiveName + u')', QStringLiteral("Error"), true};
}
