#pragma once

#include "EntryClaims.h"
#include "ExtractControl.h"
#include "ExtractReport.h"
#include "UnrarApi.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // How many library handles a run may extract with at once, each on a
    // thread of its own, when the archive is neither solid nor in volumes,
    // holds no links and its files are not small; 1 keeps every run on the
    // calling thread.
    int MaxHandles = DefaultHandles();
    // The least mean size of the files for which several handles pay: the
    // bench's install rows, 2 MB files gain about half, 100 kB files a
    // fifth, 20 kB files lose a third.
    static constexpr quint64 DefaultLeastMeanFileBytes = 64 * 1024;
    quint64 LeastMeanFileBytes = DefaultLeastMeanFileBytes;

    // As many handles as pay on this machine.
    static int DefaultHandles();

    // Extraction writes each entry; listing only tests it. Until a mode is
    // set, a run reads the entries and skips them.
    void SetMode(ExtractMode mode);

    ExtractReport Execute();

private:
    // One library handle's share of a run: its progress through the entries
    // it took and how it ended. Only the thread of its handle uses it.
    struct Lane {
        ArchiveExtractor* extractor = nullptr;
        // Shared with the other handles; none when one handle takes all.
        EntryClaims* claims = nullptr;
        ExtractReport report;
        // The entry at which it ended short, or -1; or it stopped between
        // entries when asked to.
        int shortAt = -1;
        bool stoppedBetween = false;
        bool showsProgress = true;
        bool volumeChanged = false;
        QString missingVolume;
        // The files it wrote whole, by entry, when it shares the entries.
        std::vector<std::pair<int, QString>> written;
        // The archive's bytes of the entries it extracted before the one at
        // hand, that entry's packed and unpacked sizes, what of it the
        // library has unpacked so far, and what of all that it has shown.
        quint64 entryStart = 0;
        quint64 entryPacked = 0;
        quint64 entryUnpacked = 0;
        quint64 entryDone = 0;
        quint64 shown = 0;
    };

    static int UNRAR_CALLBACK Callback(Unrar::UInt message, Unrar::LParam userData, Unrar::LParam p1, Unrar::LParam p2);
    int OnCallback(Lane& lane, Unrar::UInt message, Unrar::LParam p1, Unrar::LParam p2);
    Unrar::Handle Open(RAROpenArchiveDataEx& open, Lane& lane);
    // The entries of an archive that several handles may share, read with
    // `handle`, which it uses up; 0 when they are not to be shared. Adds up
    // the files among them and their unpacked bytes.
    int SharableEntries(Unrar::Handle handle, unsigned archiveFlags, quint64& fileBytes, int& files);
    // With one handle, or with several sharing the given count of entries.
    ExtractReport ExtractWithHandles(int handles, int entries, const ExtractReport& start);
    void RunLane(Lane& lane);
    void ExtractEntries(Unrar::Handle handle, Lane& lane);
    bool LinkWasMade(const RARHeaderDataEx& header, const QString& name) const;
    // Whether the program is to end or the run was asked to stop.
    bool Stopping() const;
    void ShowProgress(Lane& lane, quint64 unpackedInEntry);

    std::unique_ptr<UnrarLibrary> library_;
    ExtractMode mode_ = ExtractMode::Extract;
    int operation_ = RAR_SKIP;
    QString missingVolume_;
};
