#include "MusicCheck.h"

#include "Mp3Decoder.h"

#include <QByteArray>

MusicCheck::Result MusicCheck::Check(const QString& path)
{
    Result result;
    Mp3Decoder decoder;
    if (!decoder.Open(path, result.why)) {
        if (result.why.isEmpty())
            result.why = QStringLiteral("it cannot be decoded");
        return result;
    }
    result.rate = decoder.SampleRate();
    result.channels = decoder.Channels();
    // The length at the open is the one the encoder's header claims, or,
    // for a file without such a header, the frames counted to its end.
    const std::int64_t claimed = decoder.Length();
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    bool ended = false;
    while (!ended)
        decoder.Read(buffer.data(), buffer.size(), ended);
    const std::int64_t decoded = decoder.Position();
    result.seconds = double(decoded) / result.rate;
    // A tenth of a second lets the last frame be short of a few samples;
    // a file cut short misses far more.
    if (decoded == 0) {
        result.why = QStringLiteral("it holds no music that decodes");
        return result;
    }
    if (decoded + result.rate / 10 < claimed) {
        result.why = QStringLiteral("it ends after %1 s, where its header says %2 s: the file is cut short or damaged")
                         .arg(result.seconds, 0, 'f', 2)
                         .arg(double(claimed) / result.rate, 0, 'f', 2);
        return result;
    }
    result.plays = true;
    return result;
}
