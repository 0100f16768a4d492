#pragma once

#include <stdexcept>

// The silent kind of error: a handler that throws it ends at once, and the
// default error handler shows nothing for it.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};
