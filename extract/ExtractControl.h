#pragma once

#include <QtGlobal>

#include <atomic>

// What an extraction run on a thread of its own shares with the window: the
// window's request to stop, and how far into the archive the run has got.
// A run that checks the archive first gives the check the first part of the
// bar, and the extraction the rest. It holds no lock; either side may read
// it at any time.
class ExtractControl {
public:
    // Asks the run to stop where it stands; it takes away the entry it was
    // writing and ends as Interrupted.
    void RequestStop() { stop_ = true; }
    bool StopRequested() const { return stop_; }

    // The archive's bytes to get through, and those got through so far.
    void SetTotal(quint64 bytes) { total_ = bytes; }
    void SetDone(quint64 bytes) { done_ = bytes; }
    // Adds bytes got through; several handles of one run add each their own.
    void AddDone(quint64 bytes) { done_ += bytes; }

    // The share of the bar, from 0 to 1, that the check takes before the
    // extraction (0: no check); set before the check begins.
    void SetCheckShare(double share) { checkShare_ = share; }
    // The bytes the check reads, and those it has checked so far; the
    // check's threads each add what they have checked.
    void SetCheckTotal(quint64 bytes) { checkTotal_ = bytes; }
    void SetChecked(quint64 bytes) { checked_ = bytes; }
    void AddChecked(quint64 bytes) { checked_ += bytes; }

    // How far the run is, from 0 to 1; 0 while the total is not known.
    double Fraction() const;

private:
    std::atomic<bool> stop_ = false;
    std::atomic<quint64> total_ = 0;
    std::atomic<quint64> done_ = 0;
    std::atomic<double> checkShare_ = 0;
    std::atomic<quint64> checkTotal_ = 0;
    std::atomic<quint64> checked_ = 0;
};
