#include "EntryClaims.h"

#include <chrono>

EntryClaims::EntryClaims(int entries)
    : finished_(size_t(entries > 0 ? entries : 0), false)
{
}

bool EntryClaims::Claim(int index)
{
    // Every entry before the first untaken one was taken when a handle read
    // its header, so a handle at `index` finds the counter at `index` or
    // past it.
    int expected = index;
    return next_.compare_exchange_strong(expected, index + 1);
}

void EntryClaims::Finished(int index)
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (index < 0 || size_t(index) >= finished_.size())
            return;
        finished_[size_t(index)] = true;
        while (size_t(finishedFromStart_) < finished_.size() && finished_[size_t(finishedFromStart_)])
            ++finishedFromStart_;
    }
    changed_.notify_all();
}

void EntryClaims::EndedShort(int index)
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        int first = firstShort_.load();
        while (index < first && !firstShort_.compare_exchange_weak(first, index)) {
        }
    }
    changed_.notify_all();
}

bool EntryClaims::WaitForAllBefore(int index, const std::function<bool()>& stopping)
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        if (firstShort_.load() < index)
            return false;
        if (finishedFromStart_ >= index)
            return true;
        if (stopping())
            return false;
        // A stop comes from outside without a notice here.
        changed_.wait_for(hold, std::chrono::milliseconds(10));
    }
}
