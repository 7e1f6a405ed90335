/*
 * Connects five normalised tweaks to a phaser unit and switches that unit on and off with the
 * effect's state. Setting a tweak converts it to the unit's scale and writes it there; reading
 * converts the unit's current value back, so the unit holds the reference value and the stored
 * tweak is refreshed from it.
 */
#include "effects/PhaserFx.h"

#include "effects/TweakTextFormat.h"

namespace fx
{

// The base receives the unit and a new wrapper first; the two members are plain typed pointers to
// those same objects.
PhaserFx::PhaserFx (audio::PhaserUnit* unitToOwn)
    : UnitFx ("Phaser", unitToOwn, new PhaserParametersWrapper (unitToOwn)), phaserUnit (unitToOwn),
      parameters (static_cast<PhaserParametersWrapper*> (getParametersWrapper()))
{
}

const TweakInfo& PhaserFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[5] = {{"Feedback", 1, 0, 3, 0.5, 1},
                                       {"Depth", 1, 0, 3, 0.5, 1},
                                       {"Min frequency", 1, 0, 3, 0.5, 1},
                                       {"Max frequency", 1, 0, 3, 0.5, 1},
                                       {"Rate", 1, 1, 3, 0.5, 1}};
    // The index is not checked here, so callers must stay within 0 to 4.
    return infos[index];
}

const Tweak& PhaserFx::getEffectTweak (int index) const
{
    auto& tweak = tweakAt (index);
    switch (index)
    {
    case 0:
        tweak.setValue (phaserUnit->getFeedback());
        break;
    case 1:
        tweak.setValue (phaserUnit->getMix());
        break;
    case 2:
        tweak.setValue (parameters->frequencyRange.toNormalised (phaserUnit->getMinFrequency()));
        break;
    case 3:
        tweak.setValue (parameters->frequencyRange.toNormalised (phaserUnit->getMaxFrequency()));
        break;
    case 4:
        // Picks up rates set through the wrapper's setTimeValue as well: a period of 40 ms sets 25
        // Hz, which reads back as about 0.833.
        tweak.setValue ((phaserUnit->getRate() - parameters->rateMin) / parameters->rateSpan);
        break;
    default:
        break;
    }
    return tweak;
}

void PhaserFx::setEffectTweak (int index, const Tweak& value)
{
    const double x = value.getValue (0);
    switch (index)
    {
    case 0:
        phaserUnit->setFeedback (x);
        break;
    case 1:
        phaserUnit->setMix (x);
        break;
    case 2:
        phaserUnit->setMinFrequency (parameters->frequencyRange.fromNormalised (x));
        break;
    case 3:
        phaserUnit->setMaxFrequency (parameters->frequencyRange.fromNormalised (x));
        break;
    case 4:
        // Linear in rate: x = 0.5 gives about 15.005 Hz, and x = 1 about 30 Hz.
        phaserUnit->setRate (parameters->rateMin + parameters->rateSpan * x);
        break;
    default:
        break;
    }
    // Follows the unit's update, so whoever reacts to the notification already reads the new value
    // from the unit.
    tweakAt (index).assign (value);
    notifyTweakableChanged();
}

juce::String PhaserFx::getEffectTweakText (int index, int) const
{
    switch (index)
    {
    case 0:
        return TweakTextFormat::percent (phaserUnit->getFeedback());
    case 1:
        return TweakTextFormat::percent (phaserUnit->getMix());
    case 2:
        return TweakTextFormat::hertz (phaserUnit->getMinFrequency());
    case 3:
        return TweakTextFormat::hertz (phaserUnit->getMaxFrequency());
    case 4:
        return TweakTextFormat::hertz (phaserUnit->getRate());
    default:
        return {};
    }
}

void PhaserFx::doProcess (juce::AudioBuffer<float>& block)
{
    // The switch comes before the base processing, so the unit is already enabled when the
    // starting block reaches it and already disabled for the stopping block. In other states the
    // unit keeps its setting.
    const int32_t activation = getState();
    if (activation == stopping)
        phaserUnit->disable();
    else if (activation == starting)
        phaserUnit->enable();
    UnitFx::doProcess (block);
}

} // namespace fx
