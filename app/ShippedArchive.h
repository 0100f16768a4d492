#pragma once

#include "ArchiveDigest.h"

// The digest of the archive that this build of the program ships with, as
// the release packer recorded it; unknown for a build made without one.
ArchiveDigest ShippedArchive();
