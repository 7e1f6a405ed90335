/*
 * Connects the roll unit to the effect's tweak and activation interfaces. Length writes go through
 * the parameters wrapper, reads come back from the unit, and activation states become start and
 * stop calls just before processing.
 */
#include "effects/LoopRollFx.h"

#include "effects/TweakTextFormat.h"

namespace fx
{

namespace
{
    constexpr double kLengthSpanMs = LoopRollParametersWrapper::kMaxMs - LoopRollParametersWrapper::kMinMs;
} // namespace

// The base is handed the unit and the wrapper; the two members are plain pointers to the same
// objects, and the cast holds because the wrapper is created right here.
LoopRollFx::LoopRollFx (audio::LoopRollUnit* unitToOwn)
    : UnitFx (unitToOwn->isSlipMode() ? "SlipRoll" : "LoopRoll", unitToOwn,
              new LoopRollParametersWrapper (unitToOwn)),
      rollUnit (unitToOwn), parameters (static_cast<LoopRollParametersWrapper*> (getParametersWrapper()))
{
}

double LoopRollFx::normaliseLength (double ms) noexcept
{
    // Inverse of the wrapper's mapping and not clamped: 10 ms gives 0, 3005 ms gives 0.5.
    return (ms - LoopRollParametersWrapper::kMinMs) / kLengthSpanMs;
}

const TweakInfo& LoopRollFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[1] = {{"Length", 1, 1, 3, 0.5, 1}};
    return infos[index];
}

const Tweak& LoopRollFx::getEffectTweak (int index) const
{
    auto& tweak = tweakAt (index);
    if (index == 0)
        tweak.setValue (normaliseLength (rollUnit->getLengthMs()));
    return tweak;
}

void LoopRollFx::setEffectTweak (int index, const Tweak& value)
{
    if (index == 0)
        parameters->setTimeValue (0, true, value.getValue (0));
    tweakAt (index).assign (value);
    notifyTweakableChanged();
}

juce::String LoopRollFx::getEffectTweakText (int index, int) const
{
    return index == 0 ? TweakTextFormat::milliseconds (rollUnit->getLengthMs()) : juce::String();
}

void LoopRollFx::doProcess (juce::AudioBuffer<float>& block)
{
    const int32_t activation = getState();
    // The call comes before process so that the unit can act on the request within this same
    // block.
    if (activation == stopping)
        rollUnit->stopRoll();
    else if (activation == starting)
        rollUnit->startRoll();
    getUnit()->process (block);
}

} // namespace fx
