#include "audio/QuantizeCountdown.h"

#include <algorithm>
#include <cmath>

namespace brio
{

void QuantizeCountdown::setSampleRate (double rate) noexcept
{
    sampleRate = rate;
    reset();
    toleranceMs = rate != 0.0 ? 1000.0 / rate : 0.0;
}

void QuantizeCountdown::setRemainingMs (double ms) noexcept
{
    countingSamples = false;
    remainingMs = ms;
}

void QuantizeCountdown::setRemainingSamples (int numSamples) noexcept
{
    countingSamples = true;
    remainingSamples = numSamples;
}

void QuantizeCountdown::reset() noexcept
{
    remainingSamples = 0;
    remainingMs = 0.0;
}

bool QuantizeCountdown::advance (double& blockMs) noexcept
{
    if (!isRunning())
        return false;

    // A grid point within one sample of the block's end belongs to this block: waiting for the next one
    // would make the action a whole block late.
    if (blockMs > remainingMs || std::abs (blockMs - remainingMs) <= toleranceMs)
    {
        blockMs = std::min (remainingMs, blockMs);
        remainingMs = 0.0;
        return true;
    }

    remainingMs -= blockMs;
    return false;
}

bool QuantizeCountdown::advanceSamples (int& blockSamples) noexcept
{
    if (!isRunning())
        return false;

    if (remainingSamples - blockSamples > 0)
    {
        remainingSamples -= blockSamples;
        return false;
    }

    blockSamples = remainingSamples;
    remainingSamples = 0;
    return true;
}

} // namespace brio
