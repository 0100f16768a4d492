#include "DisplayChoice.h"

DisplayChoice DisplayChoice::Find()
{
    // A Windows program runs on the desktop of the session that started
    // it; there is no display server to find or miss.
    return {};
}

void DisplayChoice::Apply() const
{
}
