#include "ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

// The destructors of static objects are not run. The music's thread has
// ended and closed its libpulse connection by now; what is left are the
// static objects of the libraries loaded at run time (Qt's plugins among
// them), none of which holds anything that must be written at exit, and
// one of which (Qt's sound engine, when the music went through it) used to
// abort the process in libpulse just as it ended.
void EndProcess(int code)
{
    std::fflush(nullptr);
    std::quick_exit(code);
}
