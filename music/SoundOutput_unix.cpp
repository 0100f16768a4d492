/*
 * Plays one stream through libpulse, whose functions are looked up at run time, and turns the
 * library's main loop on the feeding thread itself. Connect builds the loop, the context and the
 * stream in that order, and Close takes them down in reverse. Connecting and waiting for room both
 * turn the loop through Until, so they end alike: with success, a lost connection or a cancel. A
 * cancel from another thread sets the flag and wakes the loop under `loopLock`.
 */
#include "SoundOutput.h"

#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <atomic>
#include <mutex>

#include <dlfcn.h>

namespace {

// libpulse, opened when the music first asks for it: a system without it
// still starts, and runs silent.
struct Pulse {
#define DIVUVAD_PULSE(name) decltype(&::name) name = nullptr;
// One list serves twice: here each name becomes a null pointer of its function's type, and in the
// constructor the lookup that fills it.
#define DIVUVAD_PULSE_ALL                                                                                          \
    DIVUVAD_PULSE(pa_mainloop_new)                                                                                 \
    DIVUVAD_PULSE(pa_mainloop_free)                                                                                \
    DIVUVAD_PULSE(pa_mainloop_get_api)                                                                             \
    DIVUVAD_PULSE(pa_mainloop_iterate)                                                                             \
    DIVUVAD_PULSE(pa_mainloop_wakeup)                                                                              \
    DIVUVAD_PULSE(pa_context_new)                                                                                  \
    DIVUVAD_PULSE(pa_context_connect)                                                                              \
    DIVUVAD_PULSE(pa_context_disconnect)                                                                           \
    DIVUVAD_PULSE(pa_context_unref)                                                                                \
    DIVUVAD_PULSE(pa_context_get_state)                                                                            \
    DIVUVAD_PULSE(pa_stream_new)                                                                                   \
    DIVUVAD_PULSE(pa_stream_connect_playback)                                                                      \
    DIVUVAD_PULSE(pa_stream_disconnect)                                                                            \
    DIVUVAD_PULSE(pa_stream_unref)                                                                                 \
    DIVUVAD_PULSE(pa_stream_get_state)                                                                             \
    DIVUVAD_PULSE(pa_stream_writable_size)                                                                         \
    DIVUVAD_PULSE(pa_stream_write)
    DIVUVAD_PULSE_ALL
#undef DIVUVAD_PULSE
    bool loaded = false;

    Pulse()
    {
        void* library = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
        // `loaded` stays false, and Connect then refuses before it makes a handle, so the null
        // pointers are never called.
        if (!library)
            return;
        bool all = true;
#define DIVUVAD_PULSE(name)                                                                                        \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name));                                                \
    all = all && name;
        DIVUVAD_PULSE_ALL
#undef DIVUVAD_PULSE
        // It stays loaded to the end: its threads and handlers may outlive
        // any one stream.
        loaded = all;
    }
#undef DIVUVAD_PULSE_ALL

    static const Pulse& Get()
    {
        static const Pulse pulse;
        return pulse;
    }
};

} // namespace

struct SoundOutput::State {
    explicit State(const std::atomic<bool>& cancelledFlag)
        : cancelled(cancelledFlag)
    {
    }

    const Pulse& pa = Pulse::Get();
    // The owner's own flag, which it declares before its state and so destroys after it.
    const std::atomic<bool>& cancelled;
    std::mutex loopLock; // guards `loop` against Cancel from another thread
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;

    // Runs the loop until `done` says yes; false when it says the connection
    // failed, the loop fails, or the wait was cancelled.
    template <typename Done> bool Until(Done done)
    {
        // `done` answers 1 for success, -1 for failure and 0 to wait on. It is asked before the
        // flag is read, so a condition already met wins over a cancel. The iterate call blocks
        // until there is something to do or a wakeup ends it.
        for (;;) {
            const int answer = done();
            if (answer != 0)
                return answer > 0;
            if (cancelled || pa.pa_mainloop_iterate(loop, 1, nullptr) < 0)
                return false;
        }
    }

    // Runs the loop until the state that `current` tells is `ready`; false
    // when it turns to one that `good` says is bad.
    template <typename Current, typename StateType>
    bool UntilReady(Current current, StateType ready, int (*good)(StateType))
    {
        // `ready` is tested first because it counts as good too; a state that is good but not yet
        // ready keeps the loop turning.
        return Until([&] {
            const StateType state = current();
            return state == ready ? 1 : good(state) ? 0 : -1;
        });
    }

    bool Healthy() const
    {
        return context && stream && PA_CONTEXT_IS_GOOD(pa.pa_context_get_state(context))
               && PA_STREAM_IS_GOOD(pa.pa_stream_get_state(stream));
    }
};

SoundOutput::State* SoundOutput::NewState()
{
    return new State(cancelled_);
}

void SoundOutput::StateDeleter::operator()(State* state) const
{
    // This releases no libpulse handles: the destructor of SoundOutput has called Close before it
    // gets here.
    delete state;
}

bool SoundOutput::Connect()
{
    State& s = *state_;
    const Pulse& pa = s.pa;
    if (!pa.loaded)
        return false;
    {
        // Locked because a Cancel may be reading `loop`. The connecting below runs unlocked, so
        // that a Cancel can still wake it.
        const std::lock_guard guard(s.loopLock);
        s.loop = pa.pa_mainloop_new();
    }
    if (!s.loop)
        return false;
    s.context = pa.pa_context_new(pa.pa_mainloop_get_api(s.loop), "divuvad");
    // The connect call only starts the connection; the loop has to turn until the context is
    // ready. On failure Close also copes with a half-built state, as it skips null handles.
    if (!s.context || pa.pa_context_connect(s.context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0
        || !s.UntilReady([&] { return pa.pa_context_get_state(s.context); }, PA_CONTEXT_READY, PA_CONTEXT_IS_GOOD)) {
        Close();
        return false;
    }

    const pa_sample_spec format{PA_SAMPLE_S16LE, std::uint32_t(format_.Rate()), std::uint8_t(format_.Channels())};
    s.stream = pa.pa_stream_new(s.context, "music", &format, nullptr);
    // The server plays out what it holds and then asks for more: a buffer
    // of a quarter second, topped up 25 times a second.
    const pa_buffer_attr buffer{std::uint32_t(-1), std::uint32_t(format_.BytesFor(BufferMilliseconds)),
                                std::uint32_t(-1), std::uint32_t(format_.BytesFor(RequestMilliseconds)),
                                std::uint32_t(-1)};
    // At 44100 Hz stereo the attributes above ask for a buffer of 44100 bytes (11025 frames) and
    // requests of 7056 bytes (1764 frames). The null device name leaves the choice of output to
    // the server.
    if (!s.stream || pa.pa_stream_connect_playback(s.stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0
        || !s.UntilReady([&] { return pa.pa_stream_get_state(s.stream); }, PA_STREAM_READY, PA_STREAM_IS_GOOD)) {
        Close();
        return false;
    }
    return true;
}

void SoundOutput::Close()
{
    State& s = *state_;
    const Pulse& pa = s.pa;
    // The stream goes before its context, and the context before the loop whose interface it uses.
    if (s.stream) {
        pa.pa_stream_disconnect(s.stream);
        pa.pa_stream_unref(s.stream);
        s.stream = nullptr;
    }
    if (s.context) {
        pa.pa_context_disconnect(s.context);
        pa.pa_context_unref(s.context);
        s.context = nullptr;
    }
    // With the lock held, a Cancel finds either a live loop or null, not one being freed.
    const std::lock_guard guard(s.loopLock);
    if (s.loop) {
        pa.pa_mainloop_free(s.loop);
        s.loop = nullptr;
    }
}

bool SoundOutput::IsOpen() const
{
    // Still true after the server has gone, until Close is called.
    return state_->stream != nullptr;
}

std::int64_t SoundOutput::WaitForRoom()
{
    State& s = *state_;
    std::int64_t room = -1;
    const bool found = s.Until([&] {
        if (!s.Healthy())
            return -1;
        const std::size_t writable = s.pa.pa_stream_writable_size(s.stream);
        if (writable == std::size_t(-1))
            return -1;
        // With 4-byte frames, 7058 writable bytes give 7056; fewer than 4 give 0, and the wait
        // goes on.
        room = format_.WholeFrames(std::int64_t(writable));
        return room > 0 ? 1 : 0;
    });
    if (found)
        return room;
    // Until returns false for a cancel and for a lost output alike; the flag tells them apart.
    return cancelled_ ? 0 : -1;
}

bool SoundOutput::Write(const char* data, std::int64_t bytes)
{
    State& s = *state_;
    // Without a free callback libpulse copies the bytes, so `data` is the caller's again on
    // return. The relative seek by 0 appends them to the earlier ones.
    if (!s.Healthy() || s.pa.pa_stream_write(s.stream, data, std::size_t(bytes), nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    // The write goes out on the loop's next turn; it is taken now, as the
    // thread may next wait for a play and not for the output.
    for (int i = 0; i < 4 && s.pa.pa_mainloop_iterate(s.loop, 0, nullptr) > 0; ++i) {
    }
    // The turns above may have brought word that the connection ended.
    return s.Healthy();
}

void SoundOutput::WakeWaiters()
{
    State& s = *state_;
    // Keeps Close from freeing the loop during the wakeup. Without a loop nothing waits, and a
    // later wait reads the flag before it blocks.
    const std::lock_guard guard(s.loopLock);
    if (s.loop)
        s.pa.pa_mainloop_wakeup(s.loop);
}
