#include "Utf8FileNames.h"

// On Windows the UnRAR library names files through the system's wide
// (UTF-16) calls, whatever the C library's character type, so there is
// nothing to set.
void UseUtf8FileNames()
{
}
