#pragma once

#include "audio/SampleClockTicker.h"

namespace brio
{

/** A small periodic clock counted in processed audio: it fires at most once per period of audio time, and
    never while it has no sample rate. The level meter's name for the sample-clock ticker. Used on its owner's
    audio thread only. */
class BlockTimer : public SampleClockTicker
{
public:
    /** A clock with the given period in milliseconds and no sample rate yet. */
    explicit BlockTimer (double periodMilliseconds) noexcept : SampleClockTicker (periodMilliseconds) {}

    /** Sets the period in milliseconds. */
    void setPeriod (double milliseconds) noexcept { setIntervalMs (milliseconds); }
};

} // namespace brio
