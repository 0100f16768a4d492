/*
 * Computes sizes in whole frames.
 */
#include "PcmFormat.h"

PcmFormat::PcmFormat(int rate, int channels)
    : rate_(rate)
    , channels_(channels)
{
}

std::int64_t PcmFormat::BytesFor(std::int64_t milliseconds) const
{
    // Dividing before multiplying drops a partial frame: 11025 Hz stereo for 250 ms gives 2756
    // frames, 11024 bytes.
    return std::int64_t(rate_) * milliseconds / 1000 * FrameBytes();
}

std::int64_t PcmFormat::WholeFrames(std::int64_t bytes) const
{
    const int frame = FrameBytes();
    return frame > 0 ? bytes - bytes % frame : 0;
}
