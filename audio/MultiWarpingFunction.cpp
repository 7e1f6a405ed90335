/*
 * Holds one shared, stateless-by-const instance of each warping function and lets an object point
 * at one of them by index. Selecting stores only an address, so nothing is allocated or owned, and
 * evaluation forwards the speed's magnitude through that pointer and then marks the direction.
 */
#include "audio/MultiWarpingFunction.h"

#include <cmath>

namespace brio
{

namespace warping_detail
{
    // Constant-initialised before any code runs, so the audio thread never meets an initialisation guard.
    constinit const ResampleWarpingFunction processResampleFunction;
    constinit const StretchWarpingFunction processStretchFunction;
    constinit const HybridWarpingFunction processHybridFunction (0.3333333333333333, 0.6666666666666666,
                                                                 1.3333333333333333, 1.6666666666666665);
} // namespace warping_detail

const ResampleWarpingFunction& MultiWarpingFunction::getResampleFunction() noexcept
{
    return warping_detail::processResampleFunction;
}

const StretchWarpingFunction& MultiWarpingFunction::getStretchFunction() noexcept
{
    return warping_detail::processStretchFunction;
}

const HybridWarpingFunction& MultiWarpingFunction::getHybridFunction() noexcept
{
    return warping_detail::processHybridFunction;
}

void MultiWarpingFunction::select (int index) noexcept
{
    switch (index)
    {
    case kResample:
        selected = &getResampleFunction();
        break;
    case kStretch:
        selected = &getStretchFunction();
        break;
    case kHybrid:
        selected = &getHybridFunction();
        break;
    default:
        selected = nullptr;
        break;
    }
}

// Recovers the index by comparing addresses, which works because select() stores only pointers to
// these shared instances.
int MultiWarpingFunction::getSelection() const noexcept
{
    if (selected == &getResampleFunction())
        return kResample;
    if (selected == &getStretchFunction())
        return kStretch;
    if (selected == &getHybridFunction())
        return kHybrid;
    return kNone;
}

WarpRatios MultiWarpingFunction::evaluate (float speed) const noexcept
{
    // With nothing selected the resampling function answers, though getSelection() still reports
    // kNone.
    const WarpingFunction& function = selected != nullptr ? *selected : getResampleFunction();
    // The sign bit is tested because -0.0f < 0 is false, which would lose the direction at
    // standstill.
    if (!std::signbit (speed))
        return function.evaluate (speed);
    // For example, -1.5 is evaluated as 1.5 and the result flagged reversed.
    auto ratios = function.evaluate (-speed);
    ratios.reversed = true;
    return ratios;
}

} // namespace brio
