#include "MusicPlayer.h"

#include "AudioOutput.h"
#include "MusicErrorText.h"
#include "Playback.h"

#include <stdexcept>
#include <utility>

MusicPlayer::MusicPlayer(QObject* owner)
    : QObject(owner)
    , playback_(std::make_shared<Playback>())
{
}

MusicPlayer::~MusicPlayer()
{
    Close();
}

void MusicPlayer::Open()
{
    Close();
    QString why;
    bool opened = false;
    {
        const std::lock_guard guard(playback_->lock);
        opened = playback_->decoder.Open(FileName, why);
    }
    if (!opened)
        throw std::runtime_error(MusicErrorText(FileName, why).toStdString());
    open_ = true;
    deviceMissing_ = false;

    // The device is looked for on the audio thread: a sound server that
    // does not answer holds up nothing but the music.
    output_ = std::make_unique<AudioOutput>(
        playback_, [this] { QueueNotice(PlayOutcome::Finished); },
        [this] { QMetaObject::invokeMethod(this, [this] { DeviceMissing(); }, Qt::QueuedConnection); },
        [this] { QMetaObject::invokeMethod(this, [this] { DeviceFound(); }, Qt::QueuedConnection); });
    output_->Start();
}

void MusicPlayer::DeviceMissing()
{
    // A play that was asked for before goes on waiting for a device.
    deviceMissing_ = true;
    error_ = Result::NoDevice;
}

void MusicPlayer::DeviceFound()
{
    deviceMissing_ = false;
    if (error_ == Result::NoDevice)
        error_ = Result::Ok;
}

void MusicPlayer::Play()
{
    if (!open_) {
        error_ = Result::NotOpen;
        return;
    }
    if (AutoRewind && Position() == Length()) {
        const std::lock_guard guard(playback_->lock);
        playback_->decoder.SeekToStart();
    }
    if (!output_) {
        error_ = Result::NoDevice;
        return;
    }
    // A play that was going on ends here, and its waiter hears of it.
    if (ExchangePlaying(true))
        QueueNotice(PlayOutcome::Superseded);
    output_->Wake();
    // Without a device the play waits for one, and says so.
    error_ = deviceMissing_ ? Result::NoDevice : Result::Ok;
}

void MusicPlayer::Stop()
{
    if (!open_) {
        error_ = Result::NotOpen;
        return;
    }
    if (ExchangePlaying(false))
        QueueNotice(PlayOutcome::Aborted);
    error_ = Result::Ok;
}

bool MusicPlayer::ExchangePlaying(bool playing)
{
    const std::lock_guard guard(playback_->lock);
    return std::exchange(playback_->playing, playing);
}

std::int64_t MusicPlayer::Position() const
{
    const std::lock_guard guard(playback_->lock);
    return playback_->decoder.Position();
}

std::int64_t MusicPlayer::Length() const
{
    const std::lock_guard guard(playback_->lock);
    return playback_->decoder.Length();
}

bool MusicPlayer::Playing() const
{
    const std::lock_guard guard(playback_->lock);
    return playback_->playing;
}

void MusicPlayer::ReleaseOutput()
{
    // The device is closed on its own thread, before the thread ends.
    output_.reset();
}

void MusicPlayer::Close()
{
    ReleaseOutput();
    const std::lock_guard guard(playback_->lock);
    playback_->playing = false;
    playback_->decoder.Close();
    open_ = false;
}

void MusicPlayer::QueueNotice(PlayOutcome kind)
{
    QMetaObject::invokeMethod(
        this,
        [this, kind] {
            outcome_ = kind;
            emit PlayEnded();
        },
        Qt::QueuedConnection);
}
