#pragma once

#include <stdexcept>

// The silent kind of error: a handler that throws it ends at once, and the
// default error handler shows nothing for it.
class SilentAbort : public std::runtime_error {
public:
    SilentAbort() : std::runtime_error("Operation aborted") {}
};
