/*
 * Moves a playback speed towards its target in steps: setSpeed fixes both ends of the ramp, and
 * stepRamp, called once per chunk, advances it.
 */
#include "audio/Scratch.h"

#include <algorithm>
#include <cmath>

namespace brio
{

void Scratch::setSpeed (float target, float rampTimeMs) noexcept
{
    // Below 0 the scratch would read its history backwards; its owner reverses the input instead.
    targetSpeed = std::clamp (target, 0.0f, kMaxSpeed);
    // NaN passes through std::clamp unchanged, so it is turned into standstill here.
    if (std::isnan (target))
        targetSpeed = 0.0f;
    rampTime = rampTimeMs;
    if (std::abs (rampTimeMs) <= kStandstill)
    {
        startSpeed = targetSpeed;
        currentSpeed = targetSpeed;
    }
    else
    {
        startSpeed = currentSpeed;
    }
    rampPosition = 0;
}

double Scratch::linearRampShape (double progress) noexcept
{
    return std::clamp (progress, 0.0, 1.0);
}

void Scratch::stepRamp (int frames) noexcept
{
    previousSpeed = currentSpeed;
    if (startSpeed == targetSpeed)
    {
        rampPosition = 0;
        currentSpeed = targetSpeed;
        return;
    }

    // Ties to even: the default rounding mode.
    const auto rampLength = (int64_t)std::nearbyint ((double)sampleRate * (double)rampTime / 1000.0);
    if (rampPosition >= rampLength)
    {
        startSpeed = targetSpeed;
        currentSpeed = targetSpeed;
        rampPosition = 0;
        return;
    }

    // The last step lands on the target: 256 ramp frames in chunks of 64 give progress 0, 1/3, 2/3
    // and 1. A ramp of exactly one chunk would divide 0 by 0.
    const double progress =
        rampLength == frames ? 1.0 : (double)rampPosition / (double)(rampLength - (int64_t)frames);
    const double weight = rampShape (progress);
    currentSpeed = (float)(startSpeed + (targetSpeed - startSpeed) * weight);
    rampPosition += frames;
}

} // namespace brio
