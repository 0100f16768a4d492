/*
 * Makes one pass over a RAR archive through the UnRAR library loaded at run time and reports how
 * it ended. Execute opens the archive, then reads a header and processes its entry by turns until
 * the archive ends or a step fails. Meanwhile the library may call back for a volume or a
 * password; a volume it cannot find is noted in a member that Execute looks at after closing. The
 * file name, folder, password and mode must be set before Execute is called.
 */
#include "TDFUnRar.h"

#include "SetIdBits.h"
#include "UnrarLibrary.h"
#include "WriteProblem.h"

#include <algorithm>
#include <cstring>
#include <string>

TDFUnRar::TDFUnRar(QObject* owner, const QString& programFolder, const QString& libraryFileName)
    : QObject(owner)
    , library_(std::make_unique<UnrarLibrary>(programFolder, libraryFileName))
{
}

TDFUnRar::~TDFUnRar() = default;

void TDFUnRar::SetMode(TDFRarMode mode)
{
    mode_ = mode;
    operation_ = mode == TDFRarMode::DFRAR_EXTRACT ? RAR_EXTRACT : RAR_TEST;
}

ExtractReport TDFUnRar::Execute()
{
    ExtractReport report;
    report.library = library_->FileName();
    // A name left from an earlier run would turn a failure of this one into a missing volume.
    missingVolume_.clear();
    if (!library_->Found()) {
        report.outcome = ExtractReport::Outcome::LibraryMissing;
        report.libraryProblem = library_->Problem();
        return report;
    }
    if (!library_->Usable()) {
        report.outcome = ExtractReport::Outcome::LibraryUnusable;
        report.libraryProblem = library_->Problem();
        return report;
    }

    std::wstring archive = FileName.toStdWString();
    RAROpenArchiveDataEx open{};
    open.ArcNameW = archive.data();
    open.OpenMode = mode_ == TDFRarMode::DFRAR_EXTRACT ? RAR_OM_EXTRACT : RAR_OM_LIST;
    // The password goes in after the open, so the open itself asks for none,
    // also for an archive whose headers are encrypted.
    Unrar::Handle handle = library_->OpenArchiveEx(&open);
    if (!handle || open.OpenResult != ERAR_SUCCESS) {
        if (handle)
            library_->CloseArchive(handle);
        report.outcome = ExtractReport::Outcome::OpenFailed;
        // Without a handle the result may still read as success; ERAR_EOPEN then keeps the report
        // from carrying a success code.
        report.code = open.OpenResult != ERAR_SUCCESS ? int(open.OpenResult) : ERAR_EOPEN;
        return report;
    }
    // The object travels as the user data, which the static Callback casts back to reach
    // OnCallback.
    library_->SetCallback(handle, &TDFUnRar::Callback, reinterpret_cast<Unrar::LParam>(this));
    if (!Password.empty())
        library_->SetPassword(handle, Password.data());

    std::wstring destination = Directory.toStdWString();
    for (;;) {
        RARHeaderDataEx header{};
        const int read = library_->ReadHeaderEx(handle, &header);
        if (read == ERAR_END_ARCHIVE)
            break;
        // A failed read fails again forever at the same place: stop here.
        if (read != ERAR_SUCCESS) {
            report.outcome = ExtractReport::Outcome::HeaderFailed;
            report.code = read;
            break;
        }
        report.entryName = QString::fromWCharArray(header.FileNameW);
        if (header.UnpVer >= 50)
            report.rar5 = true;
        const int processed = library_->ProcessFileW(handle, operation_, destination.data(), nullptr);
        if (processed != ERAR_SUCCESS) {
            report.outcome = ExtractReport::Outcome::EntryFailed;
            report.code = processed;
            if (processed == ERAR_ECREATE || processed == ERAR_EWRITE || processed == ERAR_ECLOSE)
                report.systemError = WriteProblem(Directory, (quint64(header.UnpSizeHigh) << 32) | header.UnpSize);
            break;
        }
        ++report.entriesExtracted;
    }
    library_->CloseArchive(handle);
    if (!missingVolume_.isEmpty() && !report.Succeeded()) {
        // The outcome set in the loop gives way to the missing volume, which is the cause behind
        // it.
        report.outcome = ExtractReport::Outcome::VolumeMissing;
        report.volumeName = missingVolume_;
    }
    if (report.Succeeded())
        report.entryName.clear();
    // This runs after a failed entry too, since the entries before it may already be on the disk.
    ClearSetIdBits(Directory);
    return report;
}

int UNRAR_CALLBACK TDFUnRar::Callback(Unrar::UInt message, Unrar::LParam userData, Unrar::LParam p1, Unrar::LParam p2)
{
    return reinterpret_cast<TDFUnRar*>(userData)->OnCallback(message, p1, p2);
}

int TDFUnRar::OnCallback(Unrar::UInt message, Unrar::LParam p1, Unrar::LParam p2)
{
    switch (message) {
    case UCM_CHANGEVOLUMEW:
    case UCM_CHANGEVOLUME:
        // Other values only announce a volume that was found, and 0 lets the library go on.
        if (p2 != RAR_VOL_ASK)
            return 0;
        // Answering "go on" makes the library ask again without end.
        if (missingVolume_.isEmpty()) {
            missingVolume_ = message == UCM_CHANGEVOLUMEW
                ? QString::fromWCharArray(reinterpret_cast<const wchar_t*>(p1))
                : QString::fromLocal8Bit(reinterpret_cast<const char*>(p1));
        }
        // This cancels the operation, so the library call under way in Execute returns an error
        // and the loop ends.
        return -1;
    case UCM_NEEDPASSWORDW: {
        auto* buffer = reinterpret_cast<wchar_t*>(p1);
        const std::wstring password = QString::fromStdString(Password).toStdWString();
        const size_t size = p2 > 0 ? size_t(p2) : 0;
        // With no room even for the terminator, size - 1 would wrap round to a huge length.
        if (size == 0)
            return 0;
        // One character stays free for the terminator: a buffer of 128 takes at most 127 of the
        // password.
        const size_t length = std::min(password.size(), size - 1);
        std::copy_n(password.data(), length, buffer);
        buffer[length] = L'\0';
        return 0;
    }
    case UCM_NEEDPASSWORD: {
        auto* buffer = reinterpret_cast<char*>(p1);
        const size_t size = p2 > 0 ? size_t(p2) : 0;
        if (size == 0)
            return 0;
        const size_t length = std::min(Password.size(), size - 1);
        std::memcpy(buffer, Password.data(), length);
        buffer[length] = '\0';
        return 0;
    }
    default:
        return 0;
    }
}
