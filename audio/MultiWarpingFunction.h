#pragma once

#include "audio/HybridWarpingFunction.h"
#include "audio/ResampleWarpingFunction.h"
#include "audio/StretchWarpingFunction.h"

namespace brio
{

/** One of the three process-wide warping functions, selected by index, that also takes negative speeds:
    they give the ratios of their magnitude, reversed. */
class MultiWarpingFunction : public WarpingFunction
{
public:
    static constexpr int kResample = 0;
    static constexpr int kStretch = 1;
    static constexpr int kHybrid = 2;
    static constexpr int kNone = 3;

    /** A function with none selected; it then resamples. Any thread. */
    constexpr MultiWarpingFunction() noexcept = default;

    /** Selects kResample, kStretch or kHybrid; any other index selects none. The owner's thread. */
    void select (int index) noexcept;

    /** The selected index, kNone when none is selected. The owner's thread. */
    int getSelection() const noexcept;

    /** The selected function's ratios of the speed's magnitude, reversed when the speed's sign bit is set
        (negative speeds and -0). The owner's thread. */
    WarpRatios evaluate (float speed) const noexcept override;

    /** The process-wide resampling function. Any thread. */
    static const ResampleWarpingFunction& getResampleFunction() noexcept;

    /** The process-wide stretching function, stretching from 0.1 to 2. Any thread. */
    static const StretchWarpingFunction& getStretchFunction() noexcept;

    /** The process-wide hybrid function: resampling below 1/3 and above 5/3, stretching from 2/3 to 4/3.
        Any thread. */
    static const HybridWarpingFunction& getHybridFunction() noexcept;

private:
    const WarpingFunction* selected = nullptr;
};

} // namespace brio
