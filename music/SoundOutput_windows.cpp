#include "SoundOutput.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>

// SDL2's sound alone, through WASAPI: SDL's own thread feeds the device
// from a queue that this one fills. SDL follows a change of the default
// device by itself; a device that is gone for good stops, and is opened
// again by the owner's retrying.
struct SoundOutput::State {
    SDL_AudioDeviceID device = 0;
    std::int64_t bytesPerSecond = 0;
    std::int64_t bufferBytes = 0;
    std::int64_t requestBytes = 0;
};

SoundOutput::State* SoundOutput::NewState()
{
    return new State;
}

void SoundOutput::StateDeleter::operator()(State* state) const
{
    delete state;
}

bool SoundOutput::Connect()
{
    State& s = *state_;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec wanted{};
    wanted.freq = format_.Rate();
    wanted.format = AUDIO_S16LSB;
    wanted.channels = Uint8(format_.Channels());
    // The device's own period, about a request's length; SDL converts
    // whatever the device plays.
    wanted.samples = 1024;
    SDL_AudioSpec got{};
    s.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (s.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s.bytesPerSecond = format_.BytesFor(1000);
    s.bufferBytes = format_.BytesFor(BufferMilliseconds);
    s.requestBytes = format_.BytesFor(RequestMilliseconds);
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void SoundOutput::Close()
{
    State& s = *state_;
    if (s.device != 0) {
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SoundOutput::IsOpen() const
{
    return state_->device != 0;
}

std::int64_t SoundOutput::WaitForRoom()
{
    State& s = *state_;
    for (;;) {
        if (cancelled_)
            return 0;
        if (s.device == 0 || SDL_GetAudioDeviceStatus(s.device) == SDL_AUDIO_STOPPED)
            return -1;
        const std::int64_t room = s.bufferBytes - std::int64_t(SDL_GetQueuedAudioSize(s.device));
        if (room >= s.requestBytes)
            return format_.WholeFrames(room);
        // SDL tells nobody when its queue shrinks: the thread sleeps until
        // a request's worth has played.
        const std::int64_t missing = s.requestBytes - std::max<std::int64_t>(room, 0);
        SDL_Delay(Uint32(std::max<std::int64_t>(1, missing * 1000 / s.bytesPerSecond)));
    }
}

bool SoundOutput::Write(const char* data, std::int64_t bytes)
{
    State& s = *state_;
    return s.device != 0 && SDL_QueueAudio(s.device, data, Uint32(bytes)) == 0;
}

void SoundOutput::WakeWaiters()
{
    // Nothing to wake: the wait above looks at the flag at least once a
    // request.
}
