/*
 * Run starts helper threads on Work and then calls Work itself, so the check completes even when
 * no helper can be started. The threads share a counter that hands out chunk indexes and a flag
 * that any failure sets, be it a wrong digest or an unreadable file; each looks at the flag before
 * its next chunk. The verdict is formed once all have ended.
 */
#include "ChunkCheck.h"

#include "ExtractControl.h"
#include "Sha256Hash.h"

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

// A partial last chunk counts: 10 bytes in chunks of 4 give 2 + 1 = 3. Lower case matches what
// toHex writes.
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
    // At least 1 even without chunks; 100 chunks on 15 cores give 8.
    return int(std::clamp<qint64>(chunks, 1, std::min(cores, MaxThreads)));
}

ArchiveDigest::Verdict ChunkCheck::Run(ExtractControl* control, int threads) const
{
    if (control) {
        control->SetCheckTotal(quint64(size_));
        control->SetChecked(0);
    }
    const int count = threads > 0 ? int(std::clamp<qint64>(chunks_, 1, threads)) : Threads(chunks_);
    Progress progress;
    std::vector<std::thread> helpers;
    for (int i = 1; i < count; ++i) {
        try {
            helpers.emplace_back([&] { Work(progress, control); });
        } catch (const std::system_error&) {
            // Fewer threads check the same chunks, only slower.
            break;
        }
    }
    Work(progress, control);
    // The helpers hold references to `progress`, which must outlive them.
    for (std::thread& helper : helpers)
        helper.join();
    // Asked before the stop, so that a difference already found is still reported.
    if (progress.differs)
        return ArchiveDigest::Verdict::Differs;
    if (control && control->StopRequested())
        return ArchiveDigest::Verdict::Stopped;
    return ArchiveDigest::Verdict::Matches;
}

void ChunkCheck::Work(Progress& progress, ExtractControl* control) const
{
    // Each thread reads on its own, in blocks that stay in the processor's
    // cache while they are hashed; a mapped file would end the program with
    // SIGBUS if another program cut it short meanwhile.
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) {
        progress.differs = true;
        return;
    }
    QByteArray block(qsizetype(std::min(chunkSize_, BlockSize)), Qt::Uninitialized);
    Sha256Hash hash;
    for (;;) {
        if (progress.differs || (control && control->StopRequested()))
            return;
        // The atomic step gives no index twice; an index past the last chunk ends the thread.
        const qint64 index = progress.next++;
        if (index >= chunks_)
            return;
        const qint64 start = index * chunkSize_;
        const qint64 length = std::min(chunkSize_, size_ - start);
        if (!file.seek(start)) {
            progress.differs = true;
            return;
        }
        for (qint64 done = 0; done < length;) {
            const qint64 read = file.read(block.data(), std::min<qint64>(block.size(), length - done));
            // An end of file before the chunk is full counts as a difference too.
            if (read <= 0) {
                progress.differs = true;
                return;
            }
            hash.Add(block.constData(), read);
            done += read;
        }
        const QByteArray digest = hash.Result();
        // Chunk 2 is compared with the hex digits 128 to 191.
        if (digest.isEmpty()
            || digest.toHex() != QByteArrayView(chunkSha256_).sliced(qsizetype(index) * HexDigits, HexDigits)) {
            progress.differs = true;
            return;
        }
        if (control)
            control->AddChecked(quint64(length));
    }
}
