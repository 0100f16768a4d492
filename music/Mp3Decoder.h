#pragma once

#include "PcmFormat.h"

#include <QString>

#include <cstdint>

struct mpg123_handle_struct;

// Decodes an MP3 file with libmpg123 into 16-bit PCM at the file's own rate.
// Decoding is gapless: the encoder's delay and padding are cut away, so the
// decoded length is the length of the music that was encoded, and playing
// it again from the start continues without a seam. It plays nothing.
class Mp3Decoder {
public:
    Mp3Decoder();
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    // Opens the file and finds its format and exact length. On failure
    // `why` says what went wrong, when the decoder can tell.
    bool Open(const QString& path, QString& why);
    void Close();

    const PcmFormat& Format() const { return format_; }
    int SampleRate() const { return format_.Rate(); }
    int Channels() const { return format_.Channels(); }

    // Length and position in sample frames. Once the last frame has been
    // read, the length is the one decoded, which for a file that changes
    // its rate on the way may differ from the one measured at the open.
    std::int64_t Length() const { return length_; }
    std::int64_t Position() const { return position_; }
    bool SeekToStart();

    // Decodes up to `bytes` (whole frames) into `out`; returns the bytes
    // written. `ended` turns true once the last frame has been handed out.
    std::int64_t Read(char* out, std::int64_t bytes, bool& ended);

private:
    // A new decoder on `path`; with a rate and channels it decodes into
    // just that format.
    bool OpenHandle(const QString& path, long rate, int channels, QString& why);
    bool ReadFormat(long& rate, int& channels, QString& why);
    bool MeasureLength(QString& why);

    mpg123_handle_struct* handle_ = nullptr;
    PcmFormat format_;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
    bool atEnd_ = false;
};
