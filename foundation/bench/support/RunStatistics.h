#pragma once

// The statistics our benchmarks report beside the mean, for ComputeStatistics: the 99th percentile and the
// worst of the repeated runs.

#include <algorithm>
#include <vector>

namespace bench_support
{

/** The 99th percentile of the runs (the nearest rank at or below it). */
inline double percentile99 (const std::vector<double>& runs)
{
    std::vector<double> sorted (runs);
    std::sort (sorted.begin(), sorted.end());
    return sorted[std::min (sorted.size() - 1, static_cast<size_t> (0.99 * static_cast<double> (sorted.size())))];
}

/** The slowest run. */
inline double worst (const std::vector<double>& runs)
{
    return *std::max_element (runs.begin(), runs.end());
}

} // namespace bench_support
