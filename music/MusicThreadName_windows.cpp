#include "MusicThreadName.h"

// Nothing: the bench reads thread names on Linux alone, and the name that
// Windows 10 keeps (SetThreadDescription) is missing from older systems'
// kernel32 of the first Windows 10 releases, where the program would then not start.
void NameMusicThread()
{
}
