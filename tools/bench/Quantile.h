#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The value below which the fraction `q` of the samples lie (0.5: the
// median), taken as a sample itself, not between two, so that every figure
// a bench prints was measured.
template <typename T>
T Quantile(std::vector<T> samples, double q)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? T() : samples[std::size_t(q * double(samples.size() - 1) + 0.5)];
}
