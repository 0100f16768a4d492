#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

class AudioOutput;
struct Playback;

// The window's media player for one MP3 file, without anything to see. Open
// reads the file synchronously and fails with a describable error; Play
// starts from the current position and returns at once, and exactly one
// notice follows on the GUI thread when that play ends; a play asked for at
// the end of the file first rewinds to the start. Position and length are in
// sample frames. Stop halts the play; what the sound device already holds
// plays out. The sound itself runs on a thread of its own, which also finds
// the sound device: a play asked for before the device is known starts when
// it is, and one that finds no device waits, without a notice, until a sound
// server answers, as it waits for one that went away to come back; until
// then Error says NoDevice.
class MusicPlayer : public QObject {
    Q_OBJECT

public:
    enum class PlayOutcome { Finished, Superseded, Aborted, Failed };
    // The result of the last command.
    enum class Result { Ok, NotOpen, NoDevice };

    explicit MusicPlayer(QObject* owner);
    ~MusicPlayer() override;

    QString FileName;
    bool AutoRewind = true;

    void Open();
    void Play();
    void Stop();
    std::int64_t Position() const;
    std::int64_t Length() const;
    // Ends the music and releases the sound device before it returns.
    void Close();

    Result Error() const { return error_; }
    // How the last play ended.
    PlayOutcome Outcome() const { return outcome_; }
    bool DeviceOpen() const { return open_; }
    bool Playing() const;

signals:
    void PlayEnded();

private:
    // Posts the notice of a play's end to the GUI thread; safe from any thread.
    void QueueNotice(PlayOutcome kind);
    // Sets whether the device plays; returns whether it played before.
    bool ExchangePlaying(bool playing);
    void ReleaseOutput();
    // On the GUI thread, once the audio thread found no device, and once it
    // found one after that.
    void DeviceMissing();
    void DeviceFound();

    std::shared_ptr<Playback> playback_;
    std::unique_ptr<AudioOutput> output_;
    bool open_ = false;
    bool deviceMissing_ = false;
    Result error_ = Result::Ok;
    PlayOutcome outcome_ = PlayOutcome::Finished;
};
