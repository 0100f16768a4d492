#pragma once

#include "Playback.h"
#include "SoundOutput.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The music's own thread: it connects to the sound output without holding
// up any other thread, and while a play is under way it decodes and writes
// to the output, which blocks while its buffer is full, so the music goes on
// whatever the GUI thread is busy with. When there is no output at the start,
// or the output goes (the sound server ends or restarts), it connects again
// and again while a play waits, a while apart, until a server answers, and
// the music starts, or goes on where it was. When the
// decoder has handed out the last frame it says so at once, while the
// output still holds the music's last moments, so that a play that follows
// at once joins without a gap. It does not loop the music itself.
class AudioOutput {
public:
    // `ended` is called on the audio thread when a play has handed out its
    // last frame, `noDevice` when the first connection finds no output that
    // takes the music, and `deviceFound` when a later one finds one after
    // all; each with the playback's lock held.
    AudioOutput(std::shared_ptr<Playback> playback, std::function<void()> ended, std::function<void()> noDevice,
                std::function<void()> deviceFound);
    // Ends the thread and lets the output go before it returns.
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts the thread, which connects; returns at once.
    void Start();
    // Tells the thread that a play has started.
    void Wake();

    // How long it waits before it connects again after the output went.
    static constexpr auto Reconnect = std::chrono::milliseconds(500);
    // At most this many plays end within one while: a file of a few samples
    // then loops with gaps instead of keeping two threads busy.
    static constexpr int PlaysPerWhile = 16;
    static constexpr auto While = std::chrono::milliseconds(40);

private:
    void Run();
    // Waits until a play is under way; false when the thread is to end.
    bool WaitForPlay();
    // Decodes up to `room` bytes into `buffer_`; returns how many.
    std::int64_t Decode(std::int64_t room);
    // Waits for `how long` or until the thread is to end; false then.
    bool Pause(std::chrono::steady_clock::duration howLong);
    // Calls `tell` with the playback's lock held, unless the thread is to end.
    void Tell(const std::function<void()>& tell);

    std::shared_ptr<Playback> playback_;
    std::function<void()> ended_;
    std::function<void()> noDevice_;
    std::function<void()> deviceFound_;
    SoundOutput output_;
    std::condition_variable wake_; // waited on with the playback's lock
    bool quit_ = false;            // guarded by the playback's lock
    std::vector<char> buffer_;
    std::chrono::steady_clock::time_point whileStarted_;
    int playsInWhile_ = 0;
    std::thread thread_;
};
