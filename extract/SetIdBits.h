#pragma once

#include <QString>

// Clears the set-user-ID and set-group-ID bits of every regular file below
// `folder`, which an archive may carry in its stored modes. Symbolic links
// are not followed. Does nothing where the system has no such bits.
void ClearSetIdBits(const QString& folder);
