/*
 * Puts shared checks around each system's connecting and closing.
 */
#include "SoundOutput.h"

SoundOutput::SoundOutput()
    : state_(NewState())
{
}

SoundOutput::~SoundOutput()
{
    Close();
}

bool SoundOutput::Open(const PcmFormat& format)
{
    Close();
    if (cancelled_ || format.FrameBytes() <= 0)
        return false;
    format_ = format;
    return Connect();
}

void SoundOutput::Cancel()
{
    // Set before the wake, so that a woken wait finds it.
    cancelled_ = true;
    WakeWaiters();
}
