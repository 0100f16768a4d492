#pragma once

#include <QString>

#include <cstdint>

// A guess at why an entry of `size` bytes could not be written below
// `folder`, as an errno value: ENOSPC when the disk has less room than the
// entry needs, EROFS for a read-only disk, EACCES when the folder may not be
// written, EBUSY where the system keeps a file that another program has open
// from being written (`file`, the entry's place); 0 when none of these is
// the cause. The library's own error is not kept reliably, so the cause is
// looked up afresh, in each system's own terms.
int GuessWriteError(const QString& folder, std::uint64_t size, const QString& file = {});
