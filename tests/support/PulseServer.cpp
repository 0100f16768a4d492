/*
 * Runs a private PulseAudio daemon, records what is played into its null sink and measures the
 * sound in a recording. Start changes this process's environment and the child processes copy it,
 * so pactl and parec reach the private daemon only after Start. The samples from StopRecording can
 * go to Listening::To, which finds the first and last loud sample and the longest gap between
 * them.
 */
#include "PulseServer.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdlib>

#include <signal.h>

PulseServer::~PulseServer()
{
    // The recorder ends first, while the daemon it reads from still runs; the folder goes last,
    // when runtime_ is destroyed.
    if (recorder_.state() != QProcess::NotRunning) {
        recorder_.kill();
        recorder_.waitForFinished(3000);
    }
    Stop();
}

void PulseServer::Stop()
{
    if (started_) {
        // Cleared at once, so that a second Stop, such as the destructor's after a test's own,
        // does nothing.
        started_ = false;
        // The daemon is told to go and goes in its own time; its folder is
        // removed only once it is gone, or it makes the folder again.
        QFile pidFile(runtime_.filePath("pulse/pid"));
        // The pid is read before the daemon is told to go, while its pid file is still there.
        const QString pid =
            pidFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(pidFile.readAll()).trimmed() : QString();
        QProcess kill;
        kill.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        kill.start("pulseaudio", {"--kill"});
        kill.waitForFinished(5000);
        // On a loaded machine it may take its time; one that does not go is
        // made to.
        for (int i = 0; i < 400 && !pid.isEmpty() && QFile::exists("/proc/" + pid); ++i)
            QThread::msleep(50);
        // By now the daemon has had up to 400 waits of 50 ms, 20 seconds in all; after SIGKILL it
        // gets up to 5 more. Without a pid neither wait takes place.
        if (!pid.isEmpty() && QFile::exists("/proc/" + pid)) {
            ::kill(pid_t(pid.toLongLong()), SIGKILL);
            for (int i = 0; i < 100 && QFile::exists("/proc/" + pid); ++i)
                QThread::msleep(50);
        }
    }
}

bool PulseServer::Start()
{
    if (!runtime_.isValid()) {
        error_ = "no temporary folder";
        return false;
    }
    // A runtime folder must belong to its owner alone, as XDG_RUNTIME_DIR demands.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString pulse = runtime_.filePath("pulse");
    QDir().mkpath(pulse);
    const QString server = "unix:" + pulse + "/native";
    // Everything that follows, Qt's sound devices included, finds this one.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(pulse));
    qputenv("PULSE_STATE_PATH", QFile::encodeName(runtime_.filePath("state")));
    qputenv("PULSE_SERVER", server.toUtf8());
    qputenv("HOME", QFile::encodeName(runtime_.path()));

    QProcess daemon;
    daemon.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    daemon.setProcessChannelMode(QProcess::MergedChannels);
    // With -D the started process ends once the daemon is up or has failed, so waiting for its end
    // waits for the startup, and its exit code tells the outcome. The idle time of -1 keeps the
    // daemon alive while nobody plays.
    daemon.start("pulseaudio", {"-D", "-n", "--exit-idle-time=-1", "--disallow-exit", "--system=false",
                                "--load=module-null-sink sink_name=nullsink rate=44100 channels=2",
                                "--load=module-native-protocol-unix", "--log-target=stderr"});
    if (!daemon.waitForFinished(20000) || daemon.exitCode() != 0) {
        error_ = "pulseaudio does not start: " + QString::fromLocal8Bit(daemon.readAll());
        return false;
    }
    // Set before the daemon has answered, so that Stop also ends one that runs but never replies.
    started_ = true;
    for (int i = 0; i < 100; ++i) {
        if (Pactl({"info"}).contains("Server Name"))
            return true;
        QThread::msleep(50);
    }
    error_ = "pulseaudio does not answer";
    return false;
}

QString PulseServer::Pactl(const QStringList& arguments) const
{
    QProcess pactl;
    pactl.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    pactl.start("pactl", arguments);
    pactl.waitForFinished(10000);
    return QString::fromLocal8Bit(pactl.readAllStandardOutput());
}

qint64 PulseServer::Pid() const
{
    QFile pidFile(runtime_.filePath("pulse/pid"));
    return pidFile.open(QIODevice::ReadOnly) ? QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong() : 0;
}

int PulseServer::Streams() const
{
    // pactl prints one line per stream. A pactl that fails prints none, which also counts as 0.
    return Pactl({"list", "short", "sink-inputs"}).split('\n', Qt::SkipEmptyParts).size();
}

bool PulseServer::StartRecording()
{
    recording_ = runtime_.filePath(QStringLiteral("recording-%1.raw").arg(std::rand()));
    recorder_.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    recorder_.setStandardOutputFile(recording_);
    // StopRecording relies on this format: two interleaved channels of 16-bit samples.
    recorder_.start("parec", {"-d", "nullsink.monitor", "--latency-msec=20", "--format=s16le", "--rate=44100",
                              "--channels=2"});
    if (!recorder_.waitForStarted(5000))
        return false;
    // The recorder needs a moment before it hears anything.
    QThread::msleep(1500);
    return recorder_.state() == QProcess::Running;
}

std::vector<short> PulseServer::StopRecording()
{
    recorder_.terminate();
    recorder_.waitForFinished(5000);
    // Opened only after the wait for the recorder's end, so that its last writes are in the file.
    QFile file(recording_);
    std::vector<short> left;
    if (!file.open(QIODevice::ReadOnly))
        return left;
    const QByteArray raw = file.readAll();
    const auto* samples = reinterpret_cast<const short*>(raw.constData());
    // A frame is two channels of two bytes. The division drops a frame cut off at the end: 10
    // bytes give 2 frames, whose left samples are at 0 and 2.
    const qsizetype frames = raw.size() / 4;
    left.reserve(size_t(frames));
    for (qsizetype i = 0; i < frames; ++i)
        left.push_back(samples[2 * i]);
    return left;
}

Listening Listening::To(const std::vector<short>& samples, int from, int until)
{
    constexpr int Floor = 600; // about -35 dB below full scale
    Listening heard;
    // A negative or too large `until` means the end of the recording. `from` is not adjusted and
    // must not be negative.
    if (until < 0 || until > int(samples.size()))
        until = int(samples.size());
    for (int i = from; i < until; ++i) {
        if (std::abs(int(samples[size_t(i)])) > Floor) {
            if (heard.heardFrom < 0)
                heard.heardFrom = i;
            heard.heardUntil = i;
        }
    }
    int run = 0;
    // Skipped when nothing was heard. The last sample visited is loud, so each quiet run is closed
    // inside the loop: with loud samples at 10 and 15 and quiet between, longestQuiet is 4 and
    // longestQuietAt is 15, the loud sample after the run. Of equally long runs the first is kept.
    for (int i = heard.heardFrom; heard.heardFrom >= 0 && i <= heard.heardUntil; ++i) {
        if (std::abs(int(samples[size_t(i)])) <= Floor) {
            ++run;
        } else {
            if (run > heard.longestQuiet) {
                heard.longestQuiet = run;
                heard.longestQuietAt = i;
            }
            run = 0;
        }
    }
    return heard;
}
