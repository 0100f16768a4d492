#include "ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

// The destructors of static objects are not run. Qt's sound engine is one
// of them: it disconnects from the sound server without holding the lock of
// libpulse's own thread, which now and then aborts the process in libpulse
// (assertions in pa_mainloop_poll or cleanup_io_events) just as it ends.
void EndProcess(int code)
{
    std::fflush(nullptr);
    std::quick_exit(code);
}
