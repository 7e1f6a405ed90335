/*
 * Turns a speed into a level and fades audio towards it. The apply methods go through beginRamp,
 * which looks up the target on the selected curve and works out the slope, then scale the samples,
 * then call endRamp to make that target the starting gain of the next block. The curves hold no
 * state and are shared by all instances; the choice of curve and the current gain belong to each
 * ScratchGain.
 */
#include "audio/ScratchGain.h"

#include <cmath>

namespace brio
{

namespace
{
    const double kScratchGainLn10 = std::log (10.0);

    // Curve 4 is continuous at 1.5 and grows slowly above it. Computed at start-up rather than on first
    // use, so the audio thread never waits on a static initialisation guard.
    const double kHiSqrtA = M_E - 1.5;
    const double kHiSqrtB = std::log (1.6);
    // Offset that makes the curve meet the straight line: at 1.5 the logarithm is ln(e) = 1, so
    // the root is about 1.459 and the offset about 0.041. It needs the two constants above to be
    // initialised first.
    const double kHiSqrtC = 1.5 - std::sqrt (std::log (kHiSqrtA + 1.5) / kHiSqrtB);

    class PhonoSpeedGainFunction final : public ScratchGain::SpeedGainFunction
    {
    public:
        float gainFor (double s) const noexcept override
        {
            // The two lines meet at speed 1, as 0.3238 + 0.6762 = 1; speed 2 gives 1.3238.
            return (float)(s <= 1.0 ? s : 0.3238 * s + 0.6762);
        }
    };

    class QuickSpeedGainFunction final : public ScratchGain::SpeedGainFunction
    {
    public:
        float gainFor (double s) const noexcept override { return (float)(s <= 0.1 ? s / 0.1 : 1.0); }
    };

    class LogSpeedGainFunction final : public ScratchGain::SpeedGainFunction
    {
    public:
        float gainFor (double s) const noexcept override
        {
            // Base-10 logarithm of 9s + 1: 0 at standstill, 1 at speed 1 and about 2.26 at speed
            // 20.
            return (float)(std::log (9.0 * s + 1.0) / kScratchGainLn10);
        }
    };

    class LowSpeedDownGainFunction final : public ScratchGain::SpeedGainFunction
    {
    public:
        float gainFor (double s) const noexcept override
        {
            // Cubic up to a tenth of normal speed: 0.05 gives 0.125, where the quick curve gives
            // 0.5.
            return (float)(s <= 0.1 ? (s * s * s) / (0.1 * 0.1 * 0.1) : 1.0);
        }
    };

    class HiSqrtLogLowLinSpeedGainFunction final : public ScratchGain::SpeedGainFunction
    {
    public:
        float gainFor (double s) const noexcept override
        {
            if (s <= 1.5)
                return (float)s;
            return (float)(std::sqrt (std::log (s + kHiSqrtA) / kHiSqrtB) + kHiSqrtC);
        }
    };

    const PhonoSpeedGainFunction phonoSpeedGain;
    const QuickSpeedGainFunction quickSpeedGain;
    const LogSpeedGainFunction logSpeedGain;
    const LowSpeedDownGainFunction lowSpeedDownGain;
    const HiSqrtLogLowLinSpeedGainFunction hiSqrtLogLowLinSpeedGain;

    const ScratchGain::SpeedGainFunction* const scratchGainFunctions[ScratchGain::kNumFunctions] = {
        &phonoSpeedGain, &quickSpeedGain, &logSpeedGain, &lowSpeedDownGain, &hiSqrtLogLowLinSpeedGain};
} // namespace

ScratchGain::ScratchGain() noexcept : function (scratchGainFunctions[0]) {}

void ScratchGain::setFunction (int index) noexcept
{
    jassert (index >= 0 && index < kNumFunctions);
    if (index >= 0 && index < kNumFunctions)
        function = scratchGainFunctions[index];
}

const ScratchGain::SpeedGainFunction& ScratchGain::getFunction (int index) noexcept
{
    jassert (index >= 0 && index < kNumFunctions);
    return *scratchGainFunctions[juce::jlimit (0, kNumFunctions - 1, index)];
}

bool ScratchGain::beginRamp (double newSpeed, float& start, float& step, int frames) noexcept
{
    previousSpeed = speed;
    speed = newSpeed;
    target = function->gainFor (newSpeed);
    // Only a steady gain of 1 can skip the samples; a steady gain of 0.5 still has to scale them.
    if (gain == target && gain == 1.0f)
        return false;
    start = gain;
    step = frames > 0 ? (target - gain) / (float)frames : 0.0f;
    return true;
}

void ScratchGain::endRamp() noexcept
{
    gain = target;
    if (gain > -kGainFloor && gain < kGainFloor)
        gain = 0.0f;
}

void ScratchGain::applyInterleaved (float* samples, int frames, int channels, double newSpeed) noexcept
{
    float g = 1.0f;
    float step = 0.0f;
    if (!beginRamp (newSpeed, g, step, frames))
        return;
    // From gain 1 to 0.5 over 64 frames, the last frame is scaled by 0.5078125, one step short;
    // endRamp stores the target itself, so the next block starts at 0.5 without accumulated
    // rounding.
    for (int f = 0; f < frames; ++f, g += step)
        for (int c = 0; c < channels; ++c)
            samples[f * channels + c] *= g;
    endRamp();
}

void ScratchGain::apply (float* interleavedStereo, int frames, double newSpeed) noexcept
{
    applyInterleaved (interleavedStereo, frames, 2, newSpeed);
}

void ScratchGain::applyMono (float* samples, int frames, double newSpeed) noexcept
{
    applyInterleaved (samples, frames, 1, newSpeed);
}

void ScratchGain::apply (const juce::AudioSourceChannelInfo& region, double newSpeed) noexcept
{
    float g = 1.0f;
    float step = 0.0f;
    if (!beginRamp (newSpeed, g, step, region.numSamples))
        return;
    for (int c = 0; c < region.buffer->getNumChannels(); ++c)
        region.buffer->applyGainRamp (c, region.startSample, region.numSamples, g, target);
    endRamp();
}

} // namespace brio
