/*
 * Converts block lengths to milliseconds; each tick restarts the interval at the block end that
 * reported it.
 */
#include "audio/SampleClockTicker.h"

namespace brio
{

bool SampleClockTicker::advance (int numSamples) noexcept
{
    if (!isRunning())
        return false;

    elapsed += numSamples / (sampleRate / 1000.0);

    if (elapsed - lastTick >= interval)
    {
        lastTick = elapsed;
        return true;
    }

    return false;
}

} // namespace brio
