#include "ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

// Windows' sound engine has no such race at exit (it is libpulse's, on
// Linux), so the process ends the ordinary way.
void EndProcess(int code)
{
    std::fflush(nullptr);
    std::exit(code);
}
