#include "audio/QuantizeCountdown.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    // Left when a grid point falls on a block's end: still running, and due at the next block's frame 0.
    constexpr double kDueAtNextBlockMs = 1.0e-9;
} // namespace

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
    tempo = 0.0;
}

void QuantizeCountdown::followTempo (double bpm) noexcept
{
    if (!(bpm > 0.0))
        return; // a clock that stands holds its place: the time left is kept for its next tempo
    // The time left is a distance on the clock's grid, which a tempo change keeps: only its length in
    // milliseconds changes.
    if (tempo > 0.0 && bpm != tempo && !countingSamples && remainingMs > 0.0)
        remainingMs *= tempo / bpm;
    tempo = bpm;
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

    // The grid point belongs to the block that holds its frame: one on the block's end is the first frame
    // of the next block, never the first of this one.
    if (remainingMs < blockMs - toleranceMs * 0.5)
    {
        blockMs = std::max (remainingMs, 0.0);
        remainingMs = 0.0;
        return true;
    }

    remainingMs = std::max (remainingMs - blockMs, kDueAtNextBlockMs);
    return false;
}

bool QuantizeCountdown::advanceFrames (double stepMs, int numFrames, int& offsetFrames) noexcept
{
    if (!isRunning())
        return false;

    const double msPerFrame = sampleRate > 0.0 ? 1000.0 / sampleRate : 0.0;
    const double frame = msPerFrame > 0.0 ? std::nearbyint (remainingMs / msPerFrame) : 0.0;
    if (frame < (double)numFrames)
    {
        offsetFrames = (int)std::max (frame, 0.0);
        remainingMs = 0.0;
        return true;
    }

    remainingMs = std::max (remainingMs - stepMs, kDueAtNextBlockMs);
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
