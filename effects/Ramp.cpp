/*
 * Steps a value towards its target by a fixed increment, worked out once per glide from the step
 * count.
 */
#include "effects/Ramp.h"

namespace xfx
{

void Ramp::setDurationMs (float ms) noexcept
{
    const float product = rate * 0.001f * ms;
    const auto n = static_cast<int32_t> (product);
    // Keeps the division in rampTo away from zero.
    steps = n == 0 ? 1 : n;
}

void Ramp::jumpTo (float v) noexcept
{
    current = target = v;
    increment = 0.0f;
    remaining = 0;
}

void Ramp::rampTo (float v) noexcept
{
    if (v == target)
        return;
    target = v;
    increment = (v - current) / static_cast<float> (steps);
    remaining = steps;
}

float Ramp::tick() noexcept
{
    if (!(current == target))
    {
        current += increment;
        if (--remaining <= 0)
        {
            increment = 0.0f;
            // Repeated float additions drift, so the last step assigns the target.
            current = target;
        }
    }
    return current;
}

} // namespace xfx
