#pragma once

#include "Mp3Decoder.h"

#include <mutex>

// What the media player and its audio thread share: the decoder and whether
// a play is under way. Whoever touches it holds `lock`.
struct Playback {
    std::mutex lock;
    Mp3Decoder decoder;
    bool playing = false;
};
