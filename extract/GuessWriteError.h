#pragma once

#include <QString>

#include <cstdint>

// A guess at why an entry of `size` bytes could not be written below
// `folder`, as an errno value: ENOSPC when the disk has less room than the
// entry needs, EROFS for a read-only disk, EACCES when the folder may not be
// written; 0 when none of these is the cause. The library's own errno is not
// kept reliably, so the cause is looked up afresh.
int GuessWriteError(const QString& folder, std::uint64_t size);
