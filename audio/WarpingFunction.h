#pragma once

#include "audio/WarpRatios.h"

namespace brio
{

/** Decides how much of a speed time-stretching provides and how much resampling provides. Functions hold
    no state after construction, so one instance serves every thread. */
class WarpingFunction
{
public:
    constexpr WarpingFunction() noexcept = default;
    virtual ~WarpingFunction() = default;

    /** The ratios for a speed of at least 0, played forwards. Any thread. */
    virtual WarpRatios evaluate (float speed) const noexcept = 0;

protected:
    /** The record for speed with the given stretch and resample parts. */
    static constexpr WarpRatios makeRatios (float speed, float stretch, float resample) noexcept
    {
        return WarpRatios{false, stretch, 1.0f, resample, speed};
    }
};

} // namespace brio
