/*
 * Exposes a reverb unit's nine parameters as tweaks addressed by index. The unit holds the live
 * values: reads refresh the tweak from it, and writes go to the unit first, then to the tweak,
 * then out as a notification. The index order is shared by the info table, unitValue,
 * setEffectTweak and the wrapper's descriptions, so a change to one has to be made in all of them.
 */
#include "effects/ReverbFx.h"

#include "effects/TweakTextFormat.h"

namespace fx
{

// The base is initialised before the members, so the wrapper created for it exists by the time it
// is fetched back. The cast relies on the base returning that same wrapper.
ReverbFx::ReverbFx (audio::ReverbUnit* unitToOwn)
    : UnitFx ("Reverb", unitToOwn, new ReverbParametersWrapper (unitToOwn)), reverbUnit (unitToOwn),
      parameters (static_cast<ReverbParametersWrapper*> (getParametersWrapper()))
{
}

void ReverbFx::setBypassed (bool shouldBeBypassed)
{
    // Only the change from bypassed to active releases a freeze, so isBypassed has to be read
    // before the base class updates it.
    if (!shouldBeBypassed && isBypassed())
        reverbUnit->unfreeze();
    UnitFx::setBypassed (shouldBeBypassed);
}

const TweakInfo& ReverbFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[9] = {
        {"Dry level", 1, 0, 3, 0.5, 1}, {"Wet level", 1, 0, 3, 0.5, 1},     {"Duration", 1, 0, 3, 0.75, 1},
        {"Damping", 1, 0, 3, 0.25, 1},  {"Stereo Spread", 1, 0, 3, 1.0, 1}, {"Freeze", 1, 0, 3, 0.0, 1},
        {"Room Size", 1, 0, 3, 0.5, 1}, {"LP Cutoff", 1, 0, 3, 1.0, 1},     {"HP Cutoff", 1, 0, 3, 0.0, 1}};
    // The index is used unchecked, so callers must pass 0 to 8.
    return infos[index];
}

double ReverbFx::unitValue (int index) const noexcept
{
    switch (index)
    {
    case 0:
        return reverbUnit->getDryLevel();
    case 1:
        return reverbUnit->getWetLevel();
    case 2:
        return reverbUnit->getDuration();
    case 3:
        return reverbUnit->getDamping();
    case 4:
        return reverbUnit->getStereoSpread();
    case 5:
        return reverbUnit->getFreeze();
    case 6:
        return reverbUnit->getRoomSize();
    case 7:
        return reverbUnit->getLowPassCutoff();
    case 8:
        return reverbUnit->getHighPassCutoff();
    default:
        return 0.0;
    }
}

const Tweak& ReverbFx::getEffectTweak (int index) const
{
    auto& tweak = tweakAt (index);
    // Brings the tweak up to date on each read, which is why a const getter writes to it.
    if (index >= 0 && index < 9)
        tweak.setValue (unitValue (index));
    return tweak;
}

void ReverbFx::setEffectTweak (int index, const Tweak& value)
{
    const double x = value.getValue (0);
    switch (index)
    {
    case 0:
        reverbUnit->setDryLevel (x);
        break;
    case 1:
        reverbUnit->setWetLevel (x);
        break;
    case 2:
        reverbUnit->setDuration (x);
        break;
    case 3:
        reverbUnit->setDamping (x);
        break;
    case 4:
        reverbUnit->setStereoSpread (x);
        break;
    case 5:
        reverbUnit->setFreeze (x);
        break;
    case 6:
        reverbUnit->setRoomSize (x);
        break;
    case 7:
        reverbUnit->setLowPassCutoff (x);
        break;
    case 8:
        reverbUnit->setHighPassCutoff (x);
        break;
    default:
        break;
    }
    tweakAt (index).assign (value);
    notifyTweakableChanged();
}

juce::String ReverbFx::getEffectTweakText (int index, int) const
{
    if (index < 0 || index >= 9)
        return {};
    return TweakTextFormat::plain (unitValue (index));
}

void ReverbFx::doDeclarePorts (audio::PortsDescription& ports)
{
    UnitFx::doDeclarePorts (ports);
    // Comes after the base call so that 0 replaces the tail declared there.
    ports.setTailMs (0);
}

} // namespace fx
