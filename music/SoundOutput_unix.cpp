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
    const Pulse& pa = Pulse::Get();
    std::mutex loopLock; // guards `loop` against Cancel from another thread
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::atomic<bool> cancelled = false;
    int frameBytes = 4;

    // Runs the loop until `done` says yes; false when it says the connection
    // failed, the loop fails, or the wait was cancelled.
    template <typename Done> bool Until(Done done)
    {
        for (;;) {
            const int answer = done();
            if (answer != 0)
                return answer > 0;
            if (cancelled || pa.pa_mainloop_iterate(loop, 1, nullptr) < 0)
                return false;
        }
    }

    bool Healthy() const
    {
        return context && stream && PA_CONTEXT_IS_GOOD(pa.pa_context_get_state(context))
               && PA_STREAM_IS_GOOD(pa.pa_stream_get_state(stream));
    }
};

SoundOutput::SoundOutput()
    : state_(std::make_unique<State>())
{
}

SoundOutput::~SoundOutput()
{
    Close();
}

bool SoundOutput::Open(int rate, int channels)
{
    State& s = *state_;
    const Pulse& pa = s.pa;
    Close();
    if (!pa.loaded || s.cancelled)
        return false;
    {
        const std::lock_guard guard(s.loopLock);
        s.loop = pa.pa_mainloop_new();
    }
    if (!s.loop)
        return false;
    s.context = pa.pa_context_new(pa.pa_mainloop_get_api(s.loop), "divuvad");
    if (!s.context || pa.pa_context_connect(s.context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
        Close();
        return false;
    }
    const bool connected = s.Until([&] {
        const pa_context_state_t state = pa.pa_context_get_state(s.context);
        return state == PA_CONTEXT_READY ? 1 : PA_CONTEXT_IS_GOOD(state) ? 0 : -1;
    });
    if (!connected) {
        Close();
        return false;
    }

    s.frameBytes = 2 * channels;
    const pa_sample_spec format{PA_SAMPLE_S16LE, std::uint32_t(rate), std::uint8_t(channels)};
    s.stream = pa.pa_stream_new(s.context, "music", &format, nullptr);
    const auto bytesFor = [&](int milliseconds) {
        return std::uint32_t(std::int64_t(rate) * milliseconds / 1000 * s.frameBytes);
    };
    // The server plays out what it holds and then asks for more: a buffer
    // of a quarter second, topped up 25 times a second.
    const pa_buffer_attr buffer{std::uint32_t(-1), bytesFor(BufferMilliseconds), std::uint32_t(-1),
                                bytesFor(RequestMilliseconds), std::uint32_t(-1)};
    if (!s.stream || pa.pa_stream_connect_playback(s.stream, nullptr, &buffer, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
        Close();
        return false;
    }
    const bool ready = s.Until([&] {
        const pa_stream_state_t state = pa.pa_stream_get_state(s.stream);
        return state == PA_STREAM_READY ? 1 : PA_STREAM_IS_GOOD(state) ? 0 : -1;
    });
    if (!ready) {
        Close();
        return false;
    }
    return true;
}

void SoundOutput::Close()
{
    State& s = *state_;
    const Pulse& pa = s.pa;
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
    const std::lock_guard guard(s.loopLock);
    if (s.loop) {
        pa.pa_mainloop_free(s.loop);
        s.loop = nullptr;
    }
}

bool SoundOutput::IsOpen() const
{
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
        room = std::int64_t(writable) - std::int64_t(writable) % s.frameBytes;
        return room > 0 ? 1 : 0;
    });
    if (found)
        return room;
    return s.cancelled ? 0 : -1;
}

bool SoundOutput::Write(const char* data, std::int64_t bytes)
{
    State& s = *state_;
    if (!s.Healthy() || s.pa.pa_stream_write(s.stream, data, std::size_t(bytes), nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
    // The write goes out on the loop's next turn; it is taken now, as the
    // thread may next wait for a play and not for the output.
    for (int i = 0; i < 4 && s.pa.pa_mainloop_iterate(s.loop, 0, nullptr) > 0; ++i) {
    }
    return s.Healthy();
}

void SoundOutput::Cancel()
{
    State& s = *state_;
    s.cancelled = true;
    const std::lock_guard guard(s.loopLock);
    if (s.loop)
        s.pa.pa_mainloop_wakeup(s.loop);
}
