#pragma once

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
};

} // namespace video
