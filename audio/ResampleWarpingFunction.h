#pragma once

#include "audio/WarpingFunction.h"

namespace brio
{

/** Obtains every speed by resampling alone, like a turntable: the pitch follows the speed. */
class ResampleWarpingFunction : public WarpingFunction
{
public:
    constexpr ResampleWarpingFunction() noexcept = default;

    /** Stretch 1, resample the speed. Any thread. */
    WarpRatios evaluate (float speed) const noexcept override { return makeRatios (speed, 1.0f, speed); }
};

} // namespace brio
