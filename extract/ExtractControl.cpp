#include "ExtractControl.h"

#include <algorithm>

namespace {

double Part(quint64 done, quint64 total)
{
    return total == 0 ? 0 : std::min(1.0, double(done) / double(total));
}

} // namespace

double ExtractControl::Fraction() const
{
    // The check is over before the extraction counts anything, so the sum
    // only grows from one part to the next.
    const double share = std::clamp(double(checkShare_), 0.0, 1.0);
    return share * Part(checked_, checkTotal_) + (1 - share) * Part(done_, total_);
}
