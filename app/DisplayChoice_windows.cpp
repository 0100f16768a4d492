#include "DisplayChoice.h"

#include "PlatformChoice.h"

DisplayChoice DisplayChoice::Find()
{
    // A Windows program runs on the desktop of the session that started
    // it; there is no display server to find or miss, and none to keep.
    // The release ships Qt's Windows platform alone.
    const PlatformChoice platform
        = PlatformChoice::For(qEnvironmentVariable("QT_QPA_PLATFORM"), {{QStringLiteral("windows"), true}});
    DisplayChoice choice;
    choice.platform_ = platform.Use().toLocal8Bit();
    choice.note_ = platform.Note();
    return choice;
}
