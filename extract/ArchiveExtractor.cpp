#include "ArchiveExtractor.h"

#include "EntryNames.h"
#include "GuessWriteError.h"
#include "Interruption.h"
#include "LinkInTheWay.h"
#include "LinkLeftover.h"
#include "LinkTarget.h"
#include "PasswordHandOver.h"
#include "RarFormat.h"
#include "SetIdBits.h"
#include "UnrarLibrary.h"
#include "WriteObstacle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

ArchiveExtractor::ArchiveExtractor(QObject* owner, const QString& programFolder, const QString& libraryFileName)
    : QObject(owner)
    , library_(std::make_unique<UnrarLibrary>(programFolder, libraryFileName))
{
}

ArchiveExtractor::~ArchiveExtractor() = default;

void ArchiveExtractor::SetMode(ExtractMode mode)
{
    mode_ = mode;
    operation_ = mode == ExtractMode::Extract ? RAR_EXTRACT : RAR_TEST;
}

namespace {

// How an entry stands for something else (RAR5 file system redirections).
enum RedirType : unsigned { RedirNone = 0, RedirUnixSymlink = 1, RedirWinSymlink = 2, RedirJunction = 3,
                            RedirHardLink = 4, RedirFileCopy = 5 };

// The library builds every path it writes in a buffer of this many
// characters and bytes, and cuts what is longer without a word; a header
// hands out a name of at most one less than its own buffer.
constexpr qsizetype LibraryPathBuffer = 2048;
constexpr qsizetype HeaderNameBuffer = 1024;

// Where more handles stop paying (the bench's install rows).
constexpr int MostHandles = 8;

bool FitsTheLibrary(const QString& directory, const RARHeaderDataEx& header)
{
    if (std::wcslen(header.FileNameW) >= size_t(HeaderNameBuffer - 1))
        return false;
    const QString path = directory + u'/' + QString::fromWCharArray(header.FileNameW);
    return QFile::encodeName(path).size() < LibraryPathBuffer;
}

// Where an entry's name puts it below `directory`, for names that need no
// mending by the library: relative, without "." or ".." steps.
QString PlainPath(const QString& directory, const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/'))
        return {};
    const QStringList steps = name.split(u'/');
    for (const QString& step : steps) {
        if (step.isEmpty() || step == u"." || step == u"..")
            return {};
    }
    return directory + u'/' + name;
}

// Writes the password into the library's buffer of `size` characters, cut
// to fit and terminated; the library asks in wide or narrow characters.
template <typename Char>
int AnswerPassword(const std::basic_string<Char>& password, Unrar::LParam buffer, Unrar::LParam size)
{
    if (size <= 0)
        return 0;
    auto* answer = reinterpret_cast<Char*>(buffer);
    const size_t length = std::min(password.size(), size_t(size) - 1);
    std::copy_n(password.data(), length, answer);
    answer[length] = Char();
    return 0;
}

} // namespace

ExtractReport ArchiveExtractor::Execute()
{
    ExtractReport report;
    report.library = library_->FileName();
    report.besideProblem = library_->BesideProblem();
    missingVolume_.clear();
    if (!library_->Usable()) {
        report.outcome = library_->Found() ? ExtractReport::Outcome::LibraryUnusable
                                           : ExtractReport::Outcome::LibraryMissing;
        report.libraryProblem = library_->Problem();
        return report;
    }

    // The library cuts a longer archive path short without a word and then
    // cannot open what it names.
    if (QFile::encodeName(FileName).size() > ExtractReport::ArchivePathLimit) {
        report.outcome = ExtractReport::Outcome::ArchivePathTooLong;
        report.archivePathBytes = QFile::encodeName(FileName).size();
        return report;
    }
    RAROpenArchiveDataEx open{};
    Lane first;
    Unrar::Handle handle = Open(open, first);
    if (!handle) {
        report.outcome = ExtractReport::Outcome::OpenFailed;
        report.code = open.OpenResult != ERAR_SUCCESS ? int(open.OpenResult) : ERAR_EOPEN;
        return report;
    }
    // A header that is damaged before the first entry is read still tells
    // RAR5, which tells a wrong password apart from damage.
    report.rar5 = RarFormat::IsRar5(FileName);

    if (Control) {
        Control->SetDone(0);
        Control->SetTotal(quint64(QFileInfo(FileName).size()));
    }
    const SetIdBits setIdBits(Directory);
    Interruption interruption;
    // Only the release's own build of the library keeps its state apart
    // for each handle; another build may share it between them.
    const bool severalMayShare = library_->Beside() && MaxHandles > 1;
    if (severalMayShare && mode_ == ExtractMode::Extract && !(open.Flags & (ROADF_SOLID | ROADF_VOLUME))) {
        // The reading of every header goes first; then the handles open
        // the archive anew.
        quint64 fileBytes = 0;
        int files = 0;
        const int entries = SharableEntries(handle, open.Flags, fileBytes, files);
        library_->CloseArchive(handle);
        // Every handle reads every header, and each file costs the system
        // its own steps: small files go faster through one handle.
        const bool pays = files > 0 && fileBytes / quint64(files) >= LeastMeanFileBytes;
        const int handles = pays ? std::clamp(std::min(MaxHandles, entries), 1, MaxHandles) : 1;
        report = ExtractWithHandles(handles, handles > 1 ? entries : 0, report);
    } else {
        first.report = report;
        ExtractEntries(handle, first);
        library_->CloseArchive(handle);
        report = first.report;
        report.handlesUsed = 1;
        missingVolume_ = first.missingVolume;
    }
    if (Interruption::Asked()) {
        setIdBits.ClearOnWrittenFiles();
        interruption.EndIfAsked();
        return report;
    }
    // The library reads an archive cut off in its first headers as one that
    // ends there; a run that extracted nothing has not succeeded.
    if (report.Succeeded() && report.entriesExtracted == 0)
        report.outcome = ExtractReport::Outcome::NothingInside;
    if (!missingVolume_.isEmpty() && !report.Succeeded()) {
        report.outcome = ExtractReport::Outcome::VolumeMissing;
        report.volumeName = missingVolume_;
    }
    if (report.Succeeded())
        report.entryName.clear();
    setIdBits.ClearOnWrittenFiles();
    return report;
}

int ArchiveExtractor::DefaultHandles()
{
    return std::clamp(QThread::idealThreadCount(), 1, MostHandles);
}

Unrar::Handle ArchiveExtractor::Open(RAROpenArchiveDataEx& open, Lane& lane)
{
    // Wide names in the system's own form: Windows' long paths take
    // backslashes only.
    std::wstring archive = QDir::toNativeSeparators(FileName).toStdWString();
    open = {};
    open.ArcNameW = archive.data();
    open.OpenMode = mode_ == ExtractMode::Extract ? RAR_OM_EXTRACT : RAR_OM_LIST;
    // The password goes in after the open, so the open itself asks for none,
    // also for an archive whose headers are encrypted.
    Unrar::Handle handle = library_->OpenArchiveEx(&open);
    if (!handle || open.OpenResult != ERAR_SUCCESS) {
        if (handle)
            library_->CloseArchive(handle);
        return nullptr;
    }
    lane.extractor = this;
    library_->SetCallback(handle, &ArchiveExtractor::Callback, reinterpret_cast<Unrar::LParam>(&lane));
    HandOverPassword(*library_, handle, Password);
    return handle;
}

int ArchiveExtractor::SharableEntries(Unrar::Handle handle, unsigned archiveFlags, quint64& fileBytes, int& files)
{
    if (archiveFlags & (ROADF_SOLID | ROADF_VOLUME))
        return 0;
    Lane scan;
    scan.extractor = this;
    scan.showsProgress = false;
    library_->SetCallback(handle, &ArchiveExtractor::Callback, reinterpret_cast<Unrar::LParam>(&scan));
    int entries = 0;
    EntryNames names;
    for (;;) {
        RARHeaderDataEx header{};
        const int read = library_->ReadHeaderEx(handle, &header);
        if (read == ERAR_END_ARCHIVE)
            return scan.volumeChanged ? 0 : entries;
        // One handle meets a damaged header as the user is to be told.
        if (read != ERAR_SUCCESS)
            return 0;
        // The flags at the open are those of a header that may still be
        // encrypted then; each entry tells them again.
        if (header.Flags & (RHDF_SOLID | RHDF_SPLITBEFORE | RHDF_SPLITAFTER) || scan.volumeChanged)
            return 0;
        // A link changes where the entries after it go, which the library
        // checks only on the handle that made the link.
        constexpr unsigned UnixHost = 3;
        constexpr unsigned TypeBits = 0xF000;
        constexpr unsigned SymbolicLink = 0xA000;
        if (header.RedirType != RedirNone || (header.HostOS == UnixHost && (header.FileAttr & TypeBits) == SymbolicLink))
            return 0;
        // Entries that write the same file, or a file where a folder goes,
        // end as the archive's order has them.
        if (!names.Add(QString::fromWCharArray(header.FileNameW), header.Flags & RHDF_DIRECTORY))
            return 0;
        if (library_->ProcessFileW(handle, RAR_SKIP, nullptr, nullptr) != ERAR_SUCCESS)
            return 0;
        if (!(header.Flags & RHDF_DIRECTORY)) {
            fileBytes += (quint64(header.UnpSizeHigh) << 32) | header.UnpSize;
            ++files;
        }
        ++entries;
    }
}

ExtractReport ArchiveExtractor::ExtractWithHandles(int handles, int entries, const ExtractReport& start)
{
    const bool shared = handles > 1;
    EntryClaims claims(entries);
    std::vector<Lane> lanes(static_cast<size_t>(handles));
    for (Lane& lane : lanes) {
        lane.report = start;
        lane.claims = shared ? &claims : nullptr;
    }
    // The first handle works on the calling thread.
    std::vector<std::unique_ptr<QThread>> threads;
    for (size_t i = 1; i < lanes.size(); ++i) {
        threads.emplace_back(QThread::create([this, &lanes, i] { RunLane(lanes[i]); }));
        threads.back()->start();
    }
    RunLane(lanes.front());
    for (const std::unique_ptr<QThread>& thread : threads)
        thread->wait();
    missingVolume_ = lanes.front().missingVolume;
    if (!shared) {
        ExtractReport report = lanes.front().report;
        report.handlesUsed = 1;
        return report;
    }

    // As one handle would have ended: at the first entry, in archive order,
    // that was not extracted; every entry before it was. A handle stopped
    // between entries stands for the first entry that nobody took, which
    // comes after every entry that a handle took and ended short.
    const Lane* decisive = nullptr;
    int at = INT_MAX;
    for (const Lane& lane : lanes) {
        const int laneAt = lane.shortAt >= 0 ? lane.shortAt : lane.stoppedBetween ? claims.Unclaimed() : INT_MAX;
        if (laneAt < at) {
            at = laneAt;
            decisive = &lane;
        }
    }
    ExtractReport report = decisive ? decisive->report : start;
    report.entriesExtracted = decisive ? at : claims.Unclaimed();
    report.linksSkipped = report.linksNotMade = 0;
    for (const Lane& lane : lanes) {
        report.rar5 = report.rar5 || lane.report.rar5;
        report.linksSkipped += lane.report.linksSkipped;
        report.linksNotMade += lane.report.linksNotMade;
    }
    report.handlesUsed = handles;
    // How far a disk takes entries depends on what the other handles wrote
    // meanwhile: what they wrote past the failure goes, and one handle
    // does the run again, to fail where it fails alone.
    const bool writeFailed = report.code == ERAR_ECREATE || report.code == ERAR_EWRITE || report.code == ERAR_ECLOSE;
    if (report.outcome == ExtractReport::Outcome::EntryFailed && writeFailed) {
        for (const Lane& lane : lanes) {
            for (const auto& [index, path] : lane.written) {
                if (index > at && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
                    QFile::remove(path);
            }
        }
        // The gauge starts over with the run, as what it showed is partly gone.
        if (Control)
            Control->SetDone(0);
        return ExtractWithHandles(1, 0, start);
    }
    return report;
}

void ArchiveExtractor::RunLane(Lane& lane)
{
    RAROpenArchiveDataEx open{};
    Unrar::Handle handle = Open(open, lane);
    if (!handle) {
        lane.report.outcome = ExtractReport::Outcome::OpenFailed;
        lane.report.code = open.OpenResult != ERAR_SUCCESS ? int(open.OpenResult) : ERAR_EOPEN;
        lane.shortAt = 0;
        if (lane.claims)
            lane.claims->EndedShort(0);
        return;
    }
    ExtractEntries(handle, lane);
    library_->CloseArchive(handle);
}

void ArchiveExtractor::ExtractEntries(Unrar::Handle handle, Lane& lane)
{
    ExtractReport& report = lane.report;
    EntryClaims* const claims = lane.claims;
    std::wstring destination = QDir::toNativeSeparators(Directory).toStdWString();
    std::vector<wchar_t> linkTarget(LibraryPathBuffer);
    // Every way an entry ends short; with other handles, none of them
    // starts an entry after it.
    const auto endShort = [&](int index, ExtractReport::Outcome outcome) {
        report.outcome = outcome;
        lane.shortAt = index;
        if (claims)
            claims->EndedShort(index);
    };
    for (int index = 0;; ++index) {
        if (Stopping()) {
            report.outcome = ExtractReport::Outcome::Interrupted;
            lane.stoppedBetween = true;
            return;
        }
        RARHeaderDataEx header{};
        header.RedirName = linkTarget.data();
        header.RedirNameSize = unsigned(linkTarget.size());
        const int read = library_->ReadHeaderEx(handle, &header);
        if (read == ERAR_END_ARCHIVE)
            return;
        // A failed read fails again forever at the same place: stop here.
        if (read != ERAR_SUCCESS) {
            endShort(index, ExtractReport::Outcome::HeaderFailed);
            report.code = read;
            return;
        }
        if (claims && claims->AfterShortEnd(index))
            return;
        // Another handle's entry; skipping it in an archive that is not
        // solid is a seek. If that fails, its own handle tells why.
        if (claims && !claims->Claim(index)) {
            if (library_->ProcessFileW(handle, RAR_SKIP, nullptr, nullptr) != ERAR_SUCCESS)
                return;
            continue;
        }
        // The library sets a folder's time and mode when it meets the folder,
        // which rar stores after what lies in it: only once the entries
        // before it are in, as with one handle.
        if (claims && (header.Flags & RHDF_DIRECTORY)
            && !claims->WaitForAllBefore(index, [this] { return Stopping(); })) {
            if (!claims->AfterShortEnd(index))
                endShort(index, ExtractReport::Outcome::Interrupted);
            return;
        }
        report.entryName = QString::fromWCharArray(header.FileNameW);
        if (header.UnpVer >= 50)
            report.rar5 = true;
        // The library would write such an entry under a name it cuts short.
        if (operation_ == RAR_EXTRACT && !FitsTheLibrary(Directory, header)) {
            endShort(index, ExtractReport::Outcome::NameTooLong);
            return;
        }
        if (operation_ == RAR_EXTRACT && !(header.Flags & RHDF_DIRECTORY))
            LinkInTheWay::Remove(PlainPath(Directory, report.entryName));
        const LinkLeftover leftover(operation_ == RAR_EXTRACT && header.RedirType != RedirNone
                                        ? PlainPath(Directory, report.entryName) : QString());
        lane.entryPacked = (quint64(header.PackSizeHigh) << 32) | header.PackSize;
        lane.entryUnpacked = (quint64(header.UnpSizeHigh) << 32) | header.UnpSize;
        lane.entryDone = 0;
        const int processed = library_->ProcessFileW(handle, operation_, destination.data(), nullptr);
        lane.entryStart += lane.entryPacked;
        lane.entryPacked = lane.entryUnpacked = lane.entryDone = 0;
        ShowProgress(lane, 0);
        if (processed != ERAR_SUCCESS && Stopping()) {
            // The entry stopped half way; nothing of it stays under its name.
            endShort(index, ExtractReport::Outcome::Interrupted);
            const QString path = PlainPath(Directory, report.entryName);
            if (!path.isEmpty() && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
                QFile::remove(path);
            return;
        }
        if (processed != ERAR_SUCCESS) {
            endShort(index, ExtractReport::Outcome::EntryFailed);
            report.code = processed;
            if (processed == ERAR_ECREATE || processed == ERAR_EWRITE || processed == ERAR_ECLOSE) {
                report.systemError = GuessWriteError(Directory, (quint64(header.UnpSizeHigh) << 32) | header.UnpSize,
                                                     PlainPath(Directory, report.entryName));
                report.obstacle = WriteObstacle::Find(Directory, report.entryName);
            }
            return;
        }
        ++report.entriesExtracted;
        if (claims) {
            if (!(header.Flags & RHDF_DIRECTORY))
                lane.written.emplace_back(index, PlainPath(Directory, report.entryName));
            claims->Finished(index);
        }
        if (operation_ == RAR_EXTRACT && header.RedirType != RedirNone && !LinkWasMade(header, report.entryName)) {
            leftover.Remove();
            const bool fromRoot = header.RedirType == RedirHardLink || header.RedirType == RedirFileCopy;
            if (LinkTarget::LeadsOutside(report.entryName, QString::fromWCharArray(linkTarget.data()), fromRoot))
                ++report.linksSkipped;
            else
                ++report.linksNotMade;
        }
    }
}

bool ArchiveExtractor::Stopping() const
{
    return Interruption::Asked() || (Control && Control->StopRequested());
}

void ArchiveExtractor::ShowProgress(Lane& lane, quint64 unpackedInEntry)
{
    if (!Control || !lane.showsProgress)
        return;
    // The archive's bytes stand for an entry's in proportion, so that a
    // compressed entry moves the bar as evenly as a stored one.
    lane.entryDone += unpackedInEntry;
    quint64 inEntry = 0;
    if (lane.entryUnpacked > 0)
        inEntry = quint64(double(std::min(lane.entryDone, lane.entryUnpacked)) / double(lane.entryUnpacked)
                          * double(lane.entryPacked));
    // Each handle adds what it got through, so that the sum only grows.
    const quint64 done = lane.entryStart + inEntry;
    if (done > lane.shown) {
        Control->AddDone(done - lane.shown);
        lane.shown = done;
    }
}

bool ArchiveExtractor::LinkWasMade(const RARHeaderDataEx& header, const QString& name) const
{
    // The library leaves out, silently, every link that would lead outside
    // the folder; what it made stands at the entry's place.
    const QString path = PlainPath(Directory, name);
    if (path.isEmpty())
        return true;
    const QFileInfo made(path);
    const bool symbolic = header.RedirType == RedirUnixSymlink || header.RedirType == RedirWinSymlink
        || header.RedirType == RedirJunction;
    return symbolic ? made.isSymLink() : made.exists();
}

int UNRAR_CALLBACK ArchiveExtractor::Callback(Unrar::UInt message, Unrar::LParam userData, Unrar::LParam p1, Unrar::LParam p2)
{
    Lane& lane = *reinterpret_cast<Lane*>(userData);
    return lane.extractor->OnCallback(lane, message, p1, p2);
}

int ArchiveExtractor::OnCallback(Lane& lane, Unrar::UInt message, Unrar::LParam p1, Unrar::LParam p2)
{
    switch (message) {
    case UCM_CHANGEVOLUMEW:
    case UCM_CHANGEVOLUME:
        lane.volumeChanged = true;
        if (p2 != RAR_VOL_ASK)
            return 0;
        // Answering "go on" makes the library ask again without end.
        if (lane.missingVolume.isEmpty()) {
            lane.missingVolume = message == UCM_CHANGEVOLUMEW
                ? QString::fromWCharArray(reinterpret_cast<const wchar_t*>(p1))
                : QString::fromLocal8Bit(reinterpret_cast<const char*>(p1));
        }
        return -1;
    case UCM_PROCESSDATA:
        ShowProgress(lane, p2 > 0 ? quint64(p2) : 0);
        // Stops the library where it stands.
        return Stopping() ? -1 : 0;
    case UCM_NEEDPASSWORDW:
        return AnswerPassword(QString::fromStdString(Password).toStdWString(), p1, p2);
    case UCM_NEEDPASSWORD:
        return AnswerPassword(Password, p1, p2);
    default:
        return 0;
    }
}
