#pragma once

// The yardstick of our document benchmarks: xmllint --noout on the same file, in the same run, as a
// process of its own (its time includes starting it).

#include "foundation/tests/support/RunTool.h"

#include <juce_core/juce_core.h>

#include <chrono>

namespace bench_support
{

/** The mean wall time in seconds of xmllint --noout on the file over the runs; 0 when it cannot run. */
inline double xmllintMeanSeconds (const juce::File& file, int runs)
{
    double total = 0.0;
    for (int i = 0; i < runs; ++i)
    {
        const auto started = std::chrono::steady_clock::now();
        if (!testing_support::runTool ({"xmllint", "--noout", file.getFullPathName()}))
            return 0.0;
        total += std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    }
    return total / runs;
}

} // namespace bench_support
