#pragma once

#include <cstdint>

// The music's sound as the decoder hands it out and the output takes it:
// 16-bit samples, interleaved, at one rate. It knows the sizes of its frames
// and of a stretch of time in whole frames; it holds no sound.
class PcmFormat {
public:
    static constexpr int SampleBytes = 2;

    PcmFormat() = default;
    PcmFormat(int rate, int channels);

    int Rate() const { return rate_; }
    int Channels() const { return channels_; }
    // One sample of each channel; 0 for the format of no music.
    int FrameBytes() const { return SampleBytes * channels_; }
    // The bytes of `milliseconds` of sound, cut down to whole frames.
    std::int64_t BytesFor(std::int64_t milliseconds) const;
    // `bytes` cut down to whole frames.
    std::int64_t WholeFrames(std::int64_t bytes) const;

private:
    int rate_ = 0;
    int channels_ = 0;
};
