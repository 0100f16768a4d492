/*
 * Has sox write a 16-bit WAV and lame encode it, and succeeds only when both exit with 0.
 */
#include "ToneFile.h"

#include <QProcess>

bool ToneFile::Make(const QString& mp3, const QString& duration, int rate, int channels, int hertz,
                    const QStringList& lameOptions)
{
    // The WAV stays beside the MP3 afterwards, as in tone.mp3.wav.
    const QString wav = mp3 + ".wav";
    QProcess sox;
    sox.start("sox", {"-n", "-r", QString::number(rate), "-c", QString::number(channels), "-b", "16", wav, "synth",
                      duration, "sine", QString::number(hertz), "vol", "0.5"});
    // A sox that is not installed fails here too, since waitForFinished is false for a process
    // that never started.
    if (!sox.waitForFinished(30000) || sox.exitCode() != 0)
        return false;
    QProcess lame;
    lame.start("lame", QStringList{"--quiet"} + lameOptions + QStringList{wav, mp3});
    return lame.waitForFinished(30000) && lame.exitCode() == 0;
}
