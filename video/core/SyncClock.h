#pragma once

#include <utility>

namespace clocks
{
class BeatClock;
} // namespace clocks

namespace video
{

/** Media positions of the sampler slots' pads, asked once per polling pass. */
class SyncClock
{
public:
    /** Nothing to free here. */
    virtual ~SyncClock() = default;

    /** Position of the slot's pad media in milliseconds (0 without a pad). Render thread. */
    virtual double getPadMediaPosition (int slot) = 0;

    /** Play time of the slot's pad in milliseconds (0 without a pad). Render thread. */
    virtual double getPadMediaSecondPosition (int slot) = 0;

    /** The session's beat clock (null without one) and its value number 5. Render thread. */
    virtual std::pair<clocks::BeatClock*, double> getBeatClock() = 0;
};

} // namespace video
