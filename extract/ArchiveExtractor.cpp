#include "ArchiveExtractor.h"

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

#include <algorithm>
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
    // Wide names in the system's own form: Windows' long paths take
    // backslashes only.
    std::wstring archive = QDir::toNativeSeparators(FileName).toStdWString();
    RAROpenArchiveDataEx open{};
    open.ArcNameW = archive.data();
    open.OpenMode = mode_ == ExtractMode::Extract ? RAR_OM_EXTRACT : RAR_OM_LIST;
    // The password goes in after the open, so the open itself asks for none,
    // also for an archive whose headers are encrypted.
    Unrar::Handle handle = library_->OpenArchiveEx(&open);
    if (!handle || open.OpenResult != ERAR_SUCCESS) {
        if (handle)
            library_->CloseArchive(handle);
        report.outcome = ExtractReport::Outcome::OpenFailed;
        report.code = open.OpenResult != ERAR_SUCCESS ? int(open.OpenResult) : ERAR_EOPEN;
        return report;
    }
    library_->SetCallback(handle, &ArchiveExtractor::Callback, reinterpret_cast<Unrar::LParam>(this));
    HandOverPassword(*library_, handle, Password);
    // A header that is damaged before the first entry is read still tells
    // RAR5, which tells a wrong password apart from damage.
    report.rar5 = RarFormat::IsRar5(FileName);

    entryStart_ = entryPacked_ = entryUnpacked_ = entryDone_ = 0;
    if (Control) {
        Control->SetDone(0);
        Control->SetTotal(quint64(QFileInfo(FileName).size()));
    }
    const SetIdBits setIdBits(Directory);
    Interruption interruption;
    ExtractEntries(handle, report);
    library_->CloseArchive(handle);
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

void ArchiveExtractor::ExtractEntries(Unrar::Handle handle, ExtractReport& report)
{
    std::wstring destination = QDir::toNativeSeparators(Directory).toStdWString();
    std::vector<wchar_t> linkTarget(LibraryPathBuffer);
    for (;;) {
        if (Stopping()) {
            report.outcome = ExtractReport::Outcome::Interrupted;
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
            report.outcome = ExtractReport::Outcome::HeaderFailed;
            report.code = read;
            return;
        }
        report.entryName = QString::fromWCharArray(header.FileNameW);
        if (header.UnpVer >= 50)
            report.rar5 = true;
        // The library would write such an entry under a name it cuts short.
        if (operation_ == RAR_EXTRACT && !FitsTheLibrary(Directory, header)) {
            report.outcome = ExtractReport::Outcome::NameTooLong;
            return;
        }
        if (operation_ == RAR_EXTRACT && !(header.Flags & RHDF_DIRECTORY))
            LinkInTheWay::Remove(PlainPath(Directory, report.entryName));
        const LinkLeftover leftover(operation_ == RAR_EXTRACT && header.RedirType != RedirNone
                                        ? PlainPath(Directory, report.entryName) : QString());
        entryPacked_ = (quint64(header.PackSizeHigh) << 32) | header.PackSize;
        entryUnpacked_ = (quint64(header.UnpSizeHigh) << 32) | header.UnpSize;
        entryDone_ = 0;
        const int processed = library_->ProcessFileW(handle, operation_, destination.data(), nullptr);
        entryStart_ += entryPacked_;
        entryPacked_ = entryUnpacked_ = entryDone_ = 0;
        ShowProgress(0);
        if (processed != ERAR_SUCCESS && Stopping()) {
            // The entry stopped half way; nothing of it stays under its name.
            report.outcome = ExtractReport::Outcome::Interrupted;
            const QString path = PlainPath(Directory, report.entryName);
            if (!path.isEmpty() && QFileInfo(path).isFile() && !QFileInfo(path).isSymLink())
                QFile::remove(path);
            return;
        }
        if (processed != ERAR_SUCCESS) {
            report.outcome = ExtractReport::Outcome::EntryFailed;
            report.code = processed;
            if (processed == ERAR_ECREATE || processed == ERAR_EWRITE || processed == ERAR_ECLOSE) {
                report.systemError = GuessWriteError(Directory, (quint64(header.UnpSizeHigh) << 32) | header.UnpSize,
                                                     PlainPath(Directory, report.entryName));
                report.obstacle = WriteObstacle::Find(Directory, report.entryName);
            }
            return;
        }
        ++report.entriesExtracted;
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

void ArchiveExtractor::ShowProgress(quint64 unpackedInEntry)
{
    if (!Control)
        return;
    // The archive's bytes stand for an entry's in proportion, so that a
    // compressed entry moves the bar as evenly as a stored one.
    entryDone_ += unpackedInEntry;
    quint64 inEntry = 0;
    if (entryUnpacked_ > 0)
        inEntry = quint64(double(std::min(entryDone_, entryUnpacked_)) / double(entryUnpacked_) * double(entryPacked_));
    Control->SetDone(entryStart_ + inEntry);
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
    return reinterpret_cast<ArchiveExtractor*>(userData)->OnCallback(message, p1, p2);
}

int ArchiveExtractor::OnCallback(Unrar::UInt message, Unrar::LParam p1, Unrar::LParam p2)
{
    switch (message) {
    case UCM_CHANGEVOLUMEW:
    case UCM_CHANGEVOLUME:
        if (p2 != RAR_VOL_ASK)
            return 0;
        // Answering "go on" makes the library ask again without end.
        if (missingVolume_.isEmpty()) {
            missingVolume_ = message == UCM_CHANGEVOLUMEW
                ? QString::fromWCharArray(reinterpret_cast<const wchar_t*>(p1))
                : QString::fromLocal8Bit(reinterpret_cast<const char*>(p1));
        }
        return -1;
    case UCM_PROCESSDATA:
        ShowProgress(p2 > 0 ? quint64(p2) : 0);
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
