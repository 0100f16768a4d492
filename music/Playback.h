#pragma once

#include "Mp3Decoder.h"

#include <cstdint>
#include <mutex>

// What the media player and its audio thread share: the decoder and whether
// a play is under way. Whoever touches it holds `lock`.
struct Playback {
    std::mutex lock;
    Mp3Decoder decoder;
    bool playing = false;
    std::uint64_t play = 0; // the number of the latest play, for its notice
};
