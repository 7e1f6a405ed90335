/*
 * Maps four normalised tweaks onto the tremolo unit's shape, rate, depth and inversion, and back.
 * Reads recompute the value from the unit, so a rate set by tempo synchronisation shows up in the
 * "Rate" tweak as well. A write goes to the unit first, then into the stored tweak, and then
 * notifies.
 */
#include "effects/TremoloFx.h"

#include "effects/TweakTextFormat.h"

namespace fx
{

// The downcast holds because the base class, initialised before the members, received exactly this
// wrapper type.
TremoloFx::TremoloFx (audio::TremoloUnit* unitToOwn)
    : UnitFx ("Tremolo", unitToOwn, new TremoloParametersWrapper (unitToOwn)), tremoloUnit (unitToOwn),
      parameters (static_cast<TremoloParametersWrapper*> (getParametersWrapper()))
{
}

const TweakInfo& TremoloFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[4] = {{"Kind", 1, 0, 3, 0.0, 1},
                                       {"Rate", 1, 0, 3, 0.5, 1},
                                       {"Depth", 1, 0, 3, 0.5, 1},
                                       {"Invert", 0, 0, 3, 0.0, 1}};
    // The index must be 0 to 3; the array is read directly.
    return infos[index];
}

const Tweak& TremoloFx::getEffectTweak (int index) const
{
    auto& tweak = tweakAt (index);
    switch (index)
    {
    case 0:
        tweak.setValue (tremoloUnit->getShape() / 3.0);
        break;
    case 1:
        // Inverse of the mapping in setEffectTweak: 2 Hz gives (2 - 0.01) / 49.99, about 0.04.
        tweak.setValue ((tremoloUnit->getRate() - parameters->rateMin) / parameters->rateSpan);
        break;
    case 2:
        tweak.setValue (tremoloUnit->getDepth());
        break;
    case 3:
        tweak.setOn (tremoloUnit->isInverted());
        break;
    default:
        break;
    }
    return tweak;
}

void TremoloFx::setEffectTweak (int index, const Tweak& value)
{
    const double x = value.getValue (0);
    switch (index)
    {
    case 0:
        // Truncation gives each shape a third of the range, except sawtooth, which needs the full
        // 1.0: 0.5 becomes 1.5 and selects 1, sine.
        tremoloUnit->setShape (TweakTextFormat::truncateToInt (3.0 * x));
        break;
    case 1:
        tremoloUnit->setRate (parameters->rateMin + parameters->rateSpan * x);
        break;
    case 2:
        tremoloUnit->setDepth (x);
        break;
    case 3:
        tremoloUnit->setInverted (value.isOn (0));
        break;
    default:
        break;
    }
    // Stored before the notification, so a listener that reads the tweak finds the new value.
    tweakAt (index).assign (value);
    notifyTweakableChanged();
}

juce::String TremoloFx::getEffectTweakText (int index, int) const
{
    switch (index)
    {
    case 0:
    {
        static const char* const names[4] = {"square", "sine", "triangle", "sawtooth"};
        const int shape = tremoloUnit->getShape();
        return shape >= 0 && shape <= 3 ? juce::String (names[shape]) : juce::String();
    }
    case 1:
        return TweakTextFormat::hertz (tremoloUnit->getRate());
    case 2:
        return TweakTextFormat::percent (tremoloUnit->getDepth());
    case 3:
        return TweakTextFormat::logical (tremoloUnit->isInverted() ? 1.0 : 0.0);
    default:
        return {};
    }
}

} // namespace fx
