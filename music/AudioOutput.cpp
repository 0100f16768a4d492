#include "AudioOutput.h"

#include "MusicThreadName.h"

#include <algorithm>
#include <utility>

AudioOutput::AudioOutput(std::shared_ptr<Playback> playback, std::function<void()> ended,
                         std::function<void()> noDevice, std::function<void()> deviceFound)
    : playback_(std::move(playback))
    , ended_(std::move(ended))
    , noDevice_(std::move(noDevice))
    , deviceFound_(std::move(deviceFound))
{
}

AudioOutput::~AudioOutput()
{
    {
        const std::lock_guard guard(playback_->lock);
        quit_ = true;
    }
    wake_.notify_all();
    output_.Cancel();
    if (thread_.joinable())
        thread_.join();
}

void AudioOutput::Start()
{
    thread_ = std::thread([this] { Run(); });
}

void AudioOutput::Wake()
{
    wake_.notify_all();
}

void AudioOutput::Run()
{
    NameMusicThread();
    PcmFormat format;
    {
        const std::lock_guard guard(playback_->lock);
        format = playback_->decoder.Format();
    }
    buffer_.resize(std::size_t(format.BytesFor(SoundOutput::BufferMilliseconds)));

    // The first connection is made before any play is waited for, so that
    // the player hears at once when there is no output.
    bool missing = !output_.Open(format);
    if (missing)
        Tell(noDevice_);
    while (WaitForPlay()) {
        if (!output_.IsOpen()) {
            // There is no end to the asking but the player's: a server may
            // take any time to come, or to come back.
            if (!output_.Open(format)) {
                if (!Pause(Reconnect))
                    break;
                continue;
            }
            if (std::exchange(missing, false))
                Tell(deviceFound_);
            continue;
        }
        const std::int64_t room = output_.WaitForRoom();
        if (room < 0) {
            output_.Close();
            continue;
        }
        const std::int64_t decoded = Decode(room);
        if (decoded > 0 && !output_.Write(buffer_.data(), decoded))
            output_.Close();
    }
    output_.Close();
}

bool AudioOutput::WaitForPlay()
{
    std::unique_lock lock(playback_->lock);
    wake_.wait(lock, [this] { return quit_ || playback_->playing; });
    return !quit_;
}

void AudioOutput::Tell(const std::function<void()>& tell)
{
    const std::lock_guard guard(playback_->lock);
    if (!quit_)
        tell();
}

bool AudioOutput::Pause(std::chrono::steady_clock::duration howLong)
{
    std::unique_lock lock(playback_->lock);
    return !wake_.wait_for(lock, howLong, [this] { return quit_; });
}

std::int64_t AudioOutput::Decode(std::int64_t room)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - whileStarted_ >= While) {
        whileStarted_ = now;
        playsInWhile_ = 0;
    } else if (playsInWhile_ >= PlaysPerWhile) {
        Pause(whileStarted_ + While - now);
        return 0;
    }

    const std::lock_guard guard(playback_->lock);
    if (!playback_->playing || quit_)
        return 0;
    Mp3Decoder& decoder = playback_->decoder;
    std::int64_t total = 0;
    room = std::min<std::int64_t>(room, std::int64_t(buffer_.size()));
    while (room - total >= decoder.Format().FrameBytes()) {
        bool ended = false;
        const std::int64_t decoded = decoder.Read(buffer_.data() + total, room - total, ended);
        total += std::max<std::int64_t>(0, decoded);
        if (ended) {
            playback_->playing = false;
            ++playsInWhile_;
            ended_();
            break;
        }
        if (decoded <= 0)
            break;
    }
    return total;
}
