#include "WriteObstacle.h"

WriteObstacle WriteObstacle::OnThisSystem(const QString&, const QString&)
{
    // Windows has no immutable attribute (a read-only file is one the
    // library replaces), and NTFS grows its table of files as long as the
    // disk has room, so running out of it is running out of space, which
    // GuessWriteError tells.
    return {};
}
