#pragma once

#include "audio/WarpingFunction.h"

namespace brio
{

/** Obtains speeds by time-stretching within its range, keeping the pitch; beyond the range the stretch
    stays at the limit and resampling provides the rest. */
class StretchWarpingFunction : public WarpingFunction
{
public:
    static constexpr float kDefaultMinimumStretch = 0.1f;
    static constexpr float kDefaultMaximumStretch = 2.0f;

    /** A function stretching within [minimumStretch, maximumStretch]. Any thread. */
    constexpr explicit StretchWarpingFunction (float minimumStretch = kDefaultMinimumStretch,
                                               float maximumStretch = kDefaultMaximumStretch) noexcept
        : minimum (minimumStretch), maximum (maximumStretch)
    {
    }

    /** The speed as stretch within the range, else the limit and the rest as resampling. Any thread. */
    WarpRatios evaluate (float speed) const noexcept override;

    /** The smallest stretch. Any thread. */
    float getMinimumStretch() const noexcept { return minimum; }

    /** The largest stretch. Any thread. */
    float getMaximumStretch() const noexcept { return maximum; }

private:
    float minimum;
    float maximum;
};

} // namespace brio
