/*
 * Scales a stereo frame by one gain that follows the level of the channels' average. Call update
 * after changing a setting, since step reads only the derived values.
 */
#include "effects/Limiter.h"

#include <cmath>

namespace xfx
{

void Limiter::update() noexcept
{
    threshold = std::pow (10.0f, 2.0f * thresholdSetting - 2.0f);
    trim = std::pow (10.0f, 2.0f * outputSetting - 1.0f);
    attack = std::pow (10.0f, -2.0f * attackSetting);
    release = std::pow (10.0f, -3.0f * releaseSetting - 2.0f);
}

void Limiter::step (float& left, float& right) noexcept
{
    // The level includes the current gain: at gain 1, two samples of 1.5 over a threshold of 1
    // with attack 0.5 lower it to 0.75.
    const float level = gain * 0.5f * std::abs (left + right);
    if (level > threshold)
        gain -= (level - threshold) * attack;
    else
        gain += (1.0f - gain) * release;
    left *= trim * gain;
    right *= trim * gain;
}

} // namespace xfx
