#pragma once

// Ends the process with `code` once the program has released everything of
// its own, without running the destructors of static objects. Qt's sound
// engine is one of them: it disconnects from the sound server without
// holding the lock of libpulse's own thread, which now and then aborts the
// process in libpulse (assertions in pa_mainloop_poll or
// cleanup_io_events) just as it ends.
[[noreturn]] void EndProcess(int code);
