/*
 * Connects the limiter core to the effect interface. Setting one of the first three tweaks maps
 * its normalised value linearly onto a range and passes new targets to the core, which picks them
 * up at its next block. Processing stores the block's deepest gain, which comes back out as tweak
 * 3.
 */
#include "effects/W1LimiterFx.h"

#include "effects/NonFiniteGuard.h"
#include "effects/TweakTextFormat.h"
#include "effects/UnitFx.h"

#include <cmath>

namespace fx
{

W1LimiterFx::W1LimiterFx (bool pollLimitAmount)
    : Fx ("W1Limiter", new W1LimiterParametersWrapper()), limiter (std::make_unique<W1LimiterState>())
{
    if (pollLimitAmount)
        addPolledTweak (3, 10.0);
}

const TweakInfo& W1LimiterFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[4] = {{"Threshold", 1, 0, 3, 0.0, 1},
                                       {"Ceiling", 1, 0, 3, 0.0, 1},
                                       {"Release", 1, 0, 3, 0.0, 1},
                                       {"LimitAmount", 1, 0, 1, 0.0, 1}};
    return infos[index];
}

const Tweak& W1LimiterFx::getEffectTweak (int index) const
{
    auto& tweak = tweaks[static_cast<size_t> (index)];
    if (index >= 0 && index < 3)
    {
        // Inverse of the mapping in setEffectTweak: a ceiling gain of 1.0 in the range 0.0316 to
        // 2.0 reads as about 0.492.
        const auto& range = limiter->ranges[static_cast<size_t> (index)];
        tweak.setValue ((range.get() - range.min) / (range.max - range.min));
    }
    else if (index == 3)
    {
        tweak.setValue (static_cast<double> (getLimitAmount()));
    }
    return tweak;
}

void W1LimiterFx::setEffectTweak (int index, const Tweak& value)
{
    if (index >= 0 && index < 3)
    {
        auto& range = limiter->ranges[static_cast<size_t> (index)];
        range.set (range.min + (range.max - range.min) * value.getValue (0));
        // All three are applied together because the output gain target depends on both ceiling
        // and threshold.
        limiter->applyParameters();
    }
    // For index 3 this is the only effect of a write, and the next getEffectTweak replaces it with
    // the measured gain.
    tweaks[static_cast<size_t> (index)].assign (value);
}

juce::String W1LimiterFx::getEffectTweakText (int index, int) const
{
    switch (index)
    {
    case 0:
    case 1:
    {
        // One decimal rounded half away from zero; a small negative level keeps its sign (-0.0).
        const double db = 20.0 * std::log10 (limiter->ranges[static_cast<size_t> (index)].get());
        // A gain of 0.5 is -6.0206 dB: scaled to -60.206, rounded to -60 and shown as -6.0dB.
        return TweakTextFormat::print ("%.1f", std::round (db * 10.0) / 10.0) + "dB";
    }
    case 2:
    {
        // Rounding comes before the truncation, so 0.1996 s shows as 200ms and not 199ms.
        const double ms = std::nearbyint (limiter->ranges[W1LimiterState::release].get() * 1000.0);
        return TweakTextFormat::printInt ("%d", TweakTextFormat::truncateToInt (ms)) + "ms";
    }
    case 3:
        return TweakTextFormat::print ("%g", static_cast<double> (getLimitAmount()));
    default:
        return {};
    }
}

core::Ref<CombinableTweak::Combinator> W1LimiterFx::createCombinator (int index) const
{
    return UnitFx::combinatorForKind (getTweakInfo (index).kind);
}

void W1LimiterFx::doDeclarePorts (audio::PortsDescription& ports)
{
    ports.addInputPair ("w1In_0", "w1In_1");
    ports.addOutputPair ("w1Out_0", "w1Out_1");
}

void W1LimiterFx::doPrepare (const audio::ProcessSetup& setup)
{
    if (setup.sampleRate > 0.0)
        limiter->sampleRate.store (setup.sampleRate, std::memory_order_relaxed);
    // Must precede the reset, which jumps the smoothed gains to the targets set here; the other
    // way round they would start from the old targets and glide.
    limiter->applyParameters();
    limiter->core->reset();
}

void W1LimiterFx::doProcess (juce::AudioBuffer<float>& block)
{
    rested = false;
    const int channels = block.getNumChannels();
    if (channels < 1)
        return;
    auto& core = *limiter->core;
    const int n = block.getNumSamples();
    // Silence of +0.0 through a limiter at rest comes out as +0.0: such a block is left as it is, flagged
    // clear or not.
    const bool silent = holdsOnlyPositiveZeros (block, 2);
    float deepest = 1.0f;
    // With 512-frame blocks, the first silent block that finds the gains still fills the settle
    // count to 256, the second measures the cycle's deepest gain and the third can rest. A refusal
    // changes nothing, so the block can still go through processSilence below.
    if (silent && restsAtSilence && core.restOnSilence (n, deepest))
    {
        rested = true;
        limiter->limitAmount.store (deepest, std::memory_order_relaxed);
        return;
    }
    block.setNotClear();
    float* left = block.getWritePointer (0);
    float* right = channels > 1 ? block.getWritePointer (1) : left;
    deepest = silent ? core.processSilence (left, right, n, 1) : core.process (left, right, n, 1);
    limiter->limitAmount.store (deepest, std::memory_order_relaxed);
}

} // namespace fx
