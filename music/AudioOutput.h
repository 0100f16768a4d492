#pragma once

#include "Playback.h"
#include "SoundDevices.h"

#include <QAudioDevice>
#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QAudioSink;
class QIODevice;

// The sound device, fed on a thread of its own: it finds the default device
// without holding up any other thread, and while a play is under way it
// keeps the device's buffer filled from the decoder, so the music goes on
// whatever the GUI thread is busy with. When the device goes (the sound
// server ends or restarts), it asks for the default device again and again,
// a while apart, until one takes the music, which goes on where it was. When the decoder has handed out the
// last frame it says so at once, while the device still holds the music's
// last moments, so that a play that follows at once joins without a gap.
class AudioOutput : public QObject {
    Q_OBJECT

public:
    // `ended` is called on the audio thread when a play has handed out its
    // last frame, `noDevice` when there is no device that takes the music.
    AudioOutput(std::shared_ptr<Playback> playback, std::function<void()> ended, std::function<void()> noDevice);
    ~AudioOutput() override;

    // Asks for the default device and, once it is known, opens it for the
    // decoder's format; returns at once.
    void Connect();

    // Tops the device's buffer up at once, for a play that has just
    // started, so that a file shorter than the timer's interval still joins
    // without a gap. Between two ticks of the timer it does so a limited
    // number of times: a file of a few samples then loops with gaps instead
    // of keeping two threads busy.
    void FeedNow();

    // How long the device's buffer holds, and how often it is topped up,
    // in milliseconds: the thread wakes 25 times a second.
    static constexpr int BufferMilliseconds = 250;
    static constexpr int FeedMilliseconds = 40;
    static constexpr int FeedsBetweenTicks = 16;
    // How long it waits before it asks again for a device after one went.
    static constexpr int ReconnectMilliseconds = 1000;

private:
    // Opens the device for the decoder's format; false when it refuses.
    bool Start(const QAudioDevice& device);
    void Tick();
    // Whether the device has gone from under the sink.
    bool Lost() const;
    // Lets go of a device that went, and asks again a while later.
    void Reconnect();
    void AskAgain();
    void Feed();

    std::shared_ptr<Playback> playback_;
    std::function<void()> ended_;
    std::function<void()> noDevice_;
    std::shared_ptr<SoundDevices::Question> question_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* device_ = nullptr;
    QTimer timer_{this}; // a child, so that it moves to the audio thread with us
    QTimer retry_{this};
    QByteArray buffer_;
    QByteArray pending_;
    int feedsSinceTick_ = 0;
};
