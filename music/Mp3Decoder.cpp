#include "Mp3Decoder.h"

#include "Mp3FileName.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <mpg123.h>

namespace {

void InitialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// The decoder's words for its last failure, without the code number that
// it appends for developers.
QString Describe(mpg123_handle* handle, int result)
{
    const char* text = handle ? mpg123_strerror(handle) : mpg123_plain_strerror(result);
    QString words = text ? QString::fromUtf8(text).trimmed() : QString();
    // Compared by hand: a regular expression would leave its matcher's
    // state on whichever thread asked, to be cleaned up when it ends.
    const qsizetype open = words.lastIndexOf(u"(code ");
    if (open >= 0 && words.endsWith(u')')) {
        const QStringView number = QStringView(words).mid(open + 6, words.size() - open - 7);
        if (!number.isEmpty() && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit(); }))
            words = words.left(open).trimmed();
    }
    if (words.endsWith(u'.'))
        words.chop(1);
    return words;
}

} // namespace

Mp3Decoder::Mp3Decoder()
{
    InitialiseOnce();
}

Mp3Decoder::~Mp3Decoder()
{
    Close();
}

bool Mp3Decoder::Open(const QString& path, QString& why)
{
    Close();
    why.clear();
    // A pipe or a device would block the open, or never end.
    if (!QFileInfo(path).isFile()) {
        why = QFileInfo::exists(path) ? QStringLiteral("It is not a regular file")
                                      : QString::fromLocal8Bit(std::strerror(ENOENT));
        return false;
    }
    // The first look finds the format the file starts with; the music is
    // then decoded in that format throughout, resampled and remixed where a
    // later part of the file has another.
    long rate = 0;
    int channels = 0;
    if (!OpenHandle(path, 0, 0, why) || !ReadFormat(rate, channels, why)) {
        Close();
        return false;
    }
    if (!OpenHandle(path, rate, channels, why) || !ReadFormat(rate, channels, why) || !MeasureLength(why)) {
        Close();
        return false;
    }
    const off_t length = mpg123_length(handle_);
    if (length <= 0) {
        Close();
        why = QStringLiteral("The file holds no MPEG audio");
        return false;
    }
    format_ = PcmFormat(int(rate), channels);
    length_ = length;
    position_ = 0;
    return true;
}

bool Mp3Decoder::OpenHandle(const QString& path, long rate, int channels, QString& why)
{
    Close();
    int result = MPG123_OK;
    handle_ = mpg123_new(nullptr, &result);
    if (!handle_) {
        why = Describe(nullptr, result);
        return false;
    }
    long flags = MPG123_GAPLESS | MPG123_QUIET;
    if (channels == 2)
        flags |= MPG123_FORCE_STEREO;
    else if (channels == 1)
        flags |= MPG123_MONO_MIX;
    mpg123_param(handle_, MPG123_FLAGS, flags, 0);
    if (rate > 0)
        mpg123_param(handle_, MPG123_FORCE_RATE, rate, 0);
    // Whatever the file's rate and channels, the samples come as 16 bits.
    mpg123_format_none(handle_);
    if (rate > 0) {
        mpg123_format(handle_, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
    } else {
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    }
    errno = 0;
    if (mpg123_open(handle_, Mp3FileName(path).constData()) != MPG123_OK) {
        // The file itself could not be read: the system says best why.
        const int cause = errno;
        why = cause != 0 ? QString::fromLocal8Bit(std::strerror(cause)) : Describe(handle_, MPG123_ERR);
        return false;
    }
    return true;
}

bool Mp3Decoder::ReadFormat(long& rate, int& channels, QString& why)
{
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK) {
        why = Describe(handle_, MPG123_ERR);
        return false;
    }
    return true;
}

bool Mp3Decoder::MeasureLength(QString& why)
{
    // The encoder's header at the start tells the exact length; only a file
    // without one is read through to its end to count its frames.
    long accurate = 0;
    if (mpg123_getstate(handle_, MPG123_ACCURATE, &accurate, nullptr) == MPG123_OK && accurate)
        return true;
    if (mpg123_scan(handle_) != MPG123_OK) {
        why = Describe(handle_, MPG123_ERR);
        return false;
    }
    return true;
}

void Mp3Decoder::Close()
{
    if (handle_) {
        mpg123_close(handle_);
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    format_ = PcmFormat();
    length_ = position_ = 0;
    atEnd_ = false;
}

bool Mp3Decoder::SeekToStart()
{
    if (!handle_ || mpg123_seek(handle_, 0, SEEK_SET) < 0)
        return false;
    position_ = 0;
    atEnd_ = false;
    return true;
}

std::int64_t Mp3Decoder::Read(char* out, std::int64_t bytes, bool& ended)
{
    ended = false;
    if (!handle_ || atEnd_) {
        ended = true;
        return 0;
    }
    bytes = format_.WholeFrames(bytes);
    size_t done = 0;
    const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out), size_t(bytes), &done);
    position_ += std::int64_t(done) / format_.FrameBytes();
    if (result == MPG123_DONE) {
        // The end as decoded: the length measured beforehand may be off
        // where the file changes its rate on the way.
        ended = true;
        atEnd_ = true;
        length_ = position_;
    } else if (result != MPG123_OK && result != MPG123_NEW_FORMAT) {
        // A stream that breaks off (a file cut short while it plays, or
        // damaged) ends there, and what was decoded up to it is the music
        // that loops.
        ended = true;
        atEnd_ = true;
        length_ = position_;
    }
    return std::int64_t(done);
}
