#pragma once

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
class TDFUnRar : public QObject {
    Q_OBJECT

public:
    enum class TDFRarMode { DFRAR_EXTRACT, DFRAR_LIST };

    // Looks for `libraryFileName` in `programFolder` first, then by the
    // system's own search.
    TDFUnRar(QObject* owner, const QString& programFolder, const QString& libraryFileName);
    ~TDFUnRar() override;

    QString FileName;
    QString Directory;
    std::string Password;

    // Extraction writes each entry; listing only tests it. Until a mode is
    // set, a run reads the entries and skips them.
    void SetMode(TDFRarMode mode);

    ExtractReport Execute();

private:
    static int UNRAR_CALLBACK Callback(Unrar::UInt message, Unrar::LParam userData, Unrar::LParam p1, Unrar::LParam p2);
    int OnCallback(Unrar::UInt message, Unrar::LParam p1, Unrar::LParam p2);
    void ExtractEntries(Unrar::Handle handle, ExtractReport& report);
    bool LinkWasMade(const RARHeaderDataEx& header, const QString& name) const;

    std::unique_ptr<UnrarLibrary> library_;
    TDFRarMode mode_ = TDFRarMode::DFRAR_EXTRACT;
    int operation_ = RAR_SKIP;
    QString missingVolume_;
};
