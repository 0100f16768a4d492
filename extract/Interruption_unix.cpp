#include "Interruption.h"

#include <atomic>
#include <csignal>
#include <iterator>

namespace {

constexpr int Requests[] = {SIGTERM, SIGINT, SIGHUP};
// The handler runs on whichever thread the system picks, the GUI thread
// most of the time, while the extraction reads the note on its own: a
// volatile sig_atomic_t is safe only within one thread, a lock-free atomic
// across them too.
std::atomic<int> asked = 0;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only lock-free atomics");
struct sigaction before[std::size(Requests)];

extern "C" void Note(int signal)
{
    asked = signal;
}

} // namespace

Interruption::Interruption()
{
    asked = 0;
    struct sigaction note {};
    note.sa_handler = Note;
    sigemptyset(&note.sa_mask);
    // The library's own system calls go on after the handler.
    note.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(Requests); ++i)
        sigaction(Requests[i], &note, &before[i]);
}

Interruption::~Interruption()
{
    EndIfAsked();
}

bool Interruption::Asked()
{
    return asked != 0;
}

void Interruption::EndIfAsked()
{
    for (size_t i = 0; i < std::size(Requests); ++i)
        sigaction(Requests[i], &before[i], nullptr);
    const int signal = asked.exchange(0);
    // With the action from before in place again: by default the process
    // ends here, as it would have when the request came.
    if (signal != 0)
        std::raise(signal);
}
