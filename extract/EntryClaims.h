#pragma once

#include <atomic>
#include <climits>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

// How several library handles of one archive share its entries: each
// handle reads every header in archive order and takes an entry only when
// no other handle has, so that a handle that is done with a large entry
// goes on with the first entry nobody has taken yet. It keeps the first
// entry, in archive order, at which a handle ended short, so that no
// handle starts an entry after it, and which entries are finished, so that
// an entry that must come after all before it (a folder, whose time and
// mode the library sets once its files are in) can wait for them. It
// extracts nothing itself; any thread may call it at any time.
class EntryClaims {
public:
    explicit EntryClaims(int entries);

    // Whether the entry at `index` is now the caller's. A handle calls it
    // for every header it reads, in order, and skips an entry it did not get.
    bool Claim(int index);

    // That the caller is done with the entry at `index`, whole.
    void Finished(int index);
    // That the entry at `index` was not extracted; the earliest one stays.
    void EndedShort(int index);
    // Waits until every entry before `index` is finished; false when one of
    // them ended short or `stopping` said so first (asked every few ms).
    bool WaitForAllBefore(int index, const std::function<bool()>& stopping);

    // Whether an entry before `index` was not extracted, so that the one at
    // `index` is not to be started.
    bool AfterShortEnd(int index) const { return index > firstShort_.load(); }
    // The first entry that no handle has taken.
    int Unclaimed() const { return next_.load(); }

private:
    std::atomic<int> next_ = 0;
    std::atomic<int> firstShort_ = INT_MAX;
    std::mutex lock_;
    std::condition_variable changed_;
    std::vector<bool> finished_;
    // How many entries from the first on are all finished.
    int finishedFromStart_ = 0;
};
