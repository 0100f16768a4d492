#pragma once

#include <QString>
#include <QStringList>

// A sine tone as an MP3 file: made by sox and encoded by lame with the
// options given (a bitrate, VBR, no tag...).
namespace ToneFile {

// `duration` as sox reads it: seconds, or samples with an "s" after them.
bool Make(const QString& mp3, const QString& duration, int rate, int channels, int hertz,
          const QStringList& lameOptions);

} // namespace ToneFile
