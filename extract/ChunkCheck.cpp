#include "ChunkCheck.h"

#include "ExtractControl.h"
#include "Sha256File.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

// What the threads of one run share.
struct ChunkCheck::Progress {
    std::atomic<qint64> next = 0;
    std::atomic<bool> differs = false;
};

ChunkCheck::ChunkCheck(QString file, qint64 size, qint64 chunkSize, QByteArray chunkSha256)
    : file_(std::move(file))
    , size_(size)
    , chunkSize_(chunkSize)
    , chunks_(chunkSize > 0 ? size / chunkSize + (size % chunkSize != 0) : 0)
    , chunkSha256_(chunkSha256.toLower())
{
}

int ChunkCheck::Threads(qint64 chunks)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::clamp<qint64>(chunks, 1, std::min(cores, MaxThreads)));
}

ArchiveDigest::Verdict ChunkCheck::Run(ExtractControl* control, int threads) const
{
    if (control) {
        control->SetCheckTotal(quint64(size_));
        control->SetChecked(0);
    }
    const int count = threads > 0 ? int(std::clamp<qint64>(chunks_, 1, threads)) : Threads(chunks_);
    // The file is mapped once for every thread; where it cannot be, each
    // thread reads its chunks on its own.
    QFile file(file_);
    uchar* mapped = nullptr;
    if (size_ > 0 && file.open(QIODevice::ReadOnly))
        mapped = file.map(0, size_);
    Progress progress;
    std::vector<std::thread> helpers;
    for (int i = 1; i < count; ++i) {
        try {
            helpers.emplace_back([&] { Work(mapped, progress, control); });
        } catch (const std::system_error&) {
            // Fewer threads check the same chunks, only slower.
            break;
        }
    }
    Work(mapped, progress, control);
    for (std::thread& helper : helpers)
        helper.join();
    if (mapped)
        file.unmap(mapped);
    if (progress.differs)
        return ArchiveDigest::Verdict::Differs;
    if (control && control->StopRequested())
        return ArchiveDigest::Verdict::Stopped;
    return ArchiveDigest::Verdict::Matches;
}

void ChunkCheck::Work(const uchar* mapped, Progress& progress, ExtractControl* control) const
{
    QFile file(file_);
    QByteArray buffer;
    if (!mapped) {
        if (!file.open(QIODevice::ReadOnly)) {
            progress.differs = true;
            return;
        }
        buffer.resize(qsizetype(std::min(chunkSize_, size_)));
    }
    for (;;) {
        if (progress.differs || (control && control->StopRequested()))
            return;
        const qint64 index = progress.next++;
        if (index >= chunks_)
            return;
        const qint64 start = index * chunkSize_;
        const qint64 length = std::min(chunkSize_, size_ - start);
        const uchar* data = mapped ? mapped + start : reinterpret_cast<const uchar*>(buffer.constData());
        if (!mapped && (!file.seek(start) || file.read(buffer.data(), length) != length)) {
            progress.differs = true;
            return;
        }
        if (!ChunkMatches(index, data)) {
            progress.differs = true;
            return;
        }
        if (control)
            control->AddChecked(quint64(length));
    }
}

bool ChunkCheck::ChunkMatches(qint64 index, const uchar* data) const
{
    const qint64 start = index * chunkSize_;
    const QByteArray digest = Sha256Bytes(data, std::min(chunkSize_, size_ - start));
    return !digest.isEmpty()
        && digest.toHex() == QByteArrayView(chunkSha256_).sliced(qsizetype(index) * HexDigits, HexDigits);
}
