/*
 * Pushes decoded 16-bit samples into a sound sink on a timer and, when the sink fails, drops it
 * and asks for a device until one starts. A device that arrives goes to Start, whose timer then
 * runs Tick, and that either feeds or reconnects. The decoder and the playing flag are touched
 * only under the shared lock, so another thread can seek or stop between two feeds.
 */
#include "AudioOutput.h"

#include <QAudioFormat>
#include <QAudioSink>

#include <algorithm>

AudioOutput::AudioOutput(std::shared_ptr<Playback> playback, std::function<void()> ended,
                         std::function<void()> noDevice)
    : playback_(std::move(playback))
    , ended_(std::move(ended))
    , noDevice_(std::move(noDevice))
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(FeedMilliseconds);
    connect(&timer_, &QTimer::timeout, this, &AudioOutput::Tick);
    retry_.setSingleShot(true);
    retry_.setInterval(ReconnectMilliseconds);
    connect(&retry_, &QTimer::timeout, this, &AudioOutput::AskAgain);
}

AudioOutput::~AudioOutput()
{
    // Withdrawn first, so that no later answer is posted to an object that is gone.
    if (question_)
        question_->Withdraw();
    timer_.stop();
    if (sink_)
        sink_->stop();
}

void AudioOutput::Connect()
{
    question_ = SoundDevices::AskForDefaultOutput(this, [this](const QAudioDevice& device) {
        question_.reset();
        if (!Start(device))
            noDevice_();
    });
}

bool AudioOutput::Start(const QAudioDevice& device)
{
    QAudioFormat format;
    {
        const std::lock_guard guard(playback_->lock);
        format.setSampleRate(playback_->decoder.SampleRate());
        format.setChannelCount(playback_->decoder.Channels());
    }
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format))
        return false;
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(BufferMilliseconds * 1000));
    device_ = sink_->start();
    if (!device_ || sink_->error() != QAudio::NoError) {
        sink_.reset();
        device_ = nullptr;
        return false;
    }
    // For 44100 Hz stereo, 250 ms come to 11025 frames of 4 bytes: 44100 bytes.
    buffer_.resize(format.bytesForDuration(BufferMilliseconds * 1000));
    timer_.start();
    return true;
}

void AudioOutput::Tick()
{
    feedsSinceTick_ = 0;
    if (Lost()) {
        Reconnect();
        return;
    }
    Feed();
}

bool AudioOutput::Lost() const
{
    // Qt's sink stops with an error of its own when the server is gone.
    return sink_ && (sink_->error() == QAudio::FatalError || sink_->error() == QAudio::IOError
                     || sink_->state() == QAudio::StoppedState);
}

void AudioOutput::Reconnect()
{
    timer_.stop();
    // The sink owns this device, so the pointer is cleared before the sink goes; Feed does nothing
    // while it is null.
    device_ = nullptr;
    pending_.clear();
    sink_.reset();
    retry_.start();
}

void AudioOutput::AskAgain()
{
    // There is no end to the asking but the player's: a server may take
    // any time to come back.
    question_ = SoundDevices::AskForDefaultOutput(this, [this](const QAudioDevice& device) {
        question_.reset();
        if (!Start(device))
            retry_.start();
    });
}

void AudioOutput::FeedNow()
{
    // Calls 1 to 16 feed; the 17th and later ones do nothing until Tick sets the count back.
    if (++feedsSinceTick_ <= FeedsBetweenTicks)
        Feed();
}

void AudioOutput::Feed()
{
    if (!device_)
        return;
    qint64 room = sink_->bytesFree();
    if (!pending_.isEmpty() && room > 0) {
        // A failed write returns -1 and counts as nothing written.
        const qint64 written = std::max<qint64>(0, device_->write(pending_));
        pending_.remove(0, written);
        room -= written;
    }
    // The older bytes must go out first; decoding more now would break the order.
    if (!pending_.isEmpty())
        return;

    const std::lock_guard guard(playback_->lock);
    if (!playback_->playing)
        return;
    Mp3Decoder& decoder = playback_->decoder;
    while (room >= decoder.FrameBytes()) {
        bool ended = false;
        const qint64 decoded = decoder.Read(buffer_.data(), std::min<qint64>(room, buffer_.size()), ended);
        if (decoded > 0) {
            const qint64 written = std::max<qint64>(0, device_->write(buffer_.constData(), decoded));
            if (written < decoded)
                pending_ = buffer_.mid(written, decoded - written);
            room -= decoded;
        }
        if (ended) {
            playback_->playing = false;
            // Called with the lock held, and the mutex is not recursive: the callback must not
            // lock Playback. The player's only queues a notice.
            ended_();
            return;
        }
        // A read that yields nothing would otherwise spin here with the lock held.
        if (decoded == 0 || !pending_.isEmpty())
            return;
    }
}
