#pragma once

#include "ExtractControl.h"
#include "ExtractReport.h"
#include "UnrarApi.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class UnrarLibrary;

// The extraction component: it loads the UnRAR library when it is created
// and, when run, extracts every entry of the archive `FileName` below the
// folder `Directory`, replacing files of the same name without asking. The
// library decides where an entry goes, and it keeps every entry inside the
// folder, because no destination name is ever handed to it. A run never
// asks the user anything; it reports how it ended. The owner releases it.
// A run may go on a thread of its own, and then tells through `Control` how
// far it is and stops when asked there.
class ArchiveExtractor : public QObject {
    Q_OBJECT

public:
    enum class ExtractMode { Extract, List };

    // Looks for `libraryFileName` in `programFolder` first, then by the
    // system's own search.
    ArchiveExtractor(QObject* owner, const QString& programFolder, const QString& libraryFileName);
    ~ArchiveExtractor() override;

    QString FileName;
    QString Directory;
    std::string Password;
    // Not owned; none by default.
    ExtractControl* Control = nullptr;

    // Extraction writes each entry; listing only tests it. Until a mode is
    // set, a run reads the entries and skips them.
    void SetMode(ExtractMode mode);

    ExtractReport Execute();

private:
    static int UNRAR_CALLBACK Callback(Unrar::UInt message, Unrar::LParam userData, Unrar::LParam p1, Unrar::LParam p2);
    int OnCallback(Unrar::UInt message, Unrar::LParam p1, Unrar::LParam p2);
    void ExtractEntries(Unrar::Handle handle, ExtractReport& report);
    bool LinkWasMade(const RARHeaderDataEx& header, const QString& name) const;
    // Whether the program is to end or the run was asked to stop.
    bool Stopping() const;
    void ShowProgress(quint64 unpackedInEntry);

    std::unique_ptr<UnrarLibrary> library_;
    ExtractMode mode_ = ExtractMode::Extract;
    int operation_ = RAR_SKIP;
    QString missingVolume_;
    // The archive's bytes before the entry being extracted, its packed and
    // unpacked sizes, and what of it the library has unpacked so far.
    quint64 entryStart_ = 0;
    quint64 entryPacked_ = 0;
    quint64 entryUnpacked_ = 0;
    quint64 entryDone_ = 0;
};
