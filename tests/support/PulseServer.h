#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <vector>

// A PulseAudio daemon of the test's own, with a null sink, in a private
// runtime folder; the test process is pointed at it before Qt looks for a
// sound device. A recorder taps the sink's monitor, so what the program
// plays can be read back as samples.
class PulseServer {
public:
    PulseServer() = default;
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool Start();
    QString Error() const { return error_; }
    // Ends the daemon and waits until it is gone; Start brings it back at
    // the same place.
    void Stop();

    // Records the sink from now until StopRecording.
    bool StartRecording();
    // The left channel of what was recorded, as 16-bit samples at 44.1 kHz.
    std::vector<short> StopRecording();

    // How many streams play into the sink right now.
    int Streams() const;

    // The daemon's process, for a test that stops and continues it; 0 when
    // it is not known.
    qint64 Pid() const;

private:
    QString Pactl(const QStringList& arguments) const;

    QTemporaryDir runtime_;
    QString error_;
    bool started_ = false;
    QProcess recorder_;
    QString recording_;
};

// What a recording shows of the music in it.
struct Listening {
    int heardFrom = -1;      // first sample above the noise floor
    int heardUntil = -1;     // last one
    int longestQuiet = 0;    // longest run of quiet samples between them
    int longestQuietAt = -1; // where that run ends
    double HeardSeconds() const { return heardFrom < 0 ? 0.0 : (heardUntil - heardFrom) / 44100.0; }
    double LongestQuietMs() const { return longestQuiet / 44.1; }

    static Listening To(const std::vector<short>& samples, int from = 0, int until = -1);
};
