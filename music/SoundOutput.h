#pragma once

#include "PcmFormat.h"

#include <atomic>
#include <cstdint>
#include <memory>

// One stream of 16-bit samples to the system's default sound output, fed by
// one thread that blocks while the output's buffer is full. It says when the
// output or its sound server has gone, and connects again only when it is
// opened again: the retrying is its owner's. It decodes nothing and holds no
// more music than the output's buffer. Each system's sound library lives in
// a file of its own; what every system does alike lives in SoundOutput.cpp.
class SoundOutput {
public:
    SoundOutput();
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Connects to the default output for this format; false when there is
    // none that takes it, or after Cancel.
    bool Open(const PcmFormat& format);
    // Lets the output go; what it still holds is dropped.
    void Close();
    bool IsOpen() const;

    // Waits until the output has room and returns how many bytes it takes,
    // in whole frames; 0 after Cancel, -1 when the output has gone.
    std::int64_t WaitForRoom();
    // Hands the output bytes within its room; false when it has gone.
    bool Write(const char* data, std::int64_t bytes);

    // Ends the wait of Open or WaitForRoom, now and from now on; safe from
    // any thread.
    void Cancel();

    // How much music the output's buffer holds, and how much room it makes
    // before it asks for more, in milliseconds.
    static constexpr int BufferMilliseconds = 250;
    static constexpr int RequestMilliseconds = 40;

private:
    // The system's sound library: its handles, made and ended by the
    // system's file.
    struct State;
    struct StateDeleter {
        void operator()(State* state) const;
    };
    // Made after the flag and the format, which it may look at.
    State* NewState();

    // The system's part of Open: connects to the default output for
    // `format_`, after anything open before was let go.
    bool Connect();
    // Ends a wait of Connect or WaitForRoom that is under way.
    void WakeWaiters();

    std::atomic<bool> cancelled_ = false;
    PcmFormat format_;
    std::unique_ptr<State, StateDeleter> state_;
};
