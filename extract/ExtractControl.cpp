#include "ExtractControl.h"

#include <algorithm>

double ExtractControl::Fraction() const
{
    const quint64 total = total_;
    if (total == 0)
        return 0;
    return std::min(1.0, double(done_) / double(total));
}
