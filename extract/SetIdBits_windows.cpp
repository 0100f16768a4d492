#include "SetIdBits.h"

// Windows files have no set-user-ID or set-group-ID bits, and the UnRAR
// library gives an extracted file no mode but its read-only and hidden
// attributes, so there is nothing to take away.

SetIdBits::SetIdBits(const QString& folder)
    : folder_(folder)
{
}

void SetIdBits::ClearOnWrittenFiles() const
{
}
