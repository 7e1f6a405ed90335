/*
 * Translates six knob positions into settings of the filter unit and back. The unit holds the real
 * state: a write converts the position, stores it in the unit and then notifies, while a read or a
 * text asks the unit again. The wrapper supplies the cutoff ranges and the resonance span, so both
 * directions must use the same members to stay inverse. Audio goes straight to the unit.
 */
#include "effects/BiFilterFx.h"

#include "effects/DefaultTweakCombinator.h"
#include "effects/EnumerableTweakCombinator.h"
#include "effects/TweakTextFormat.h"

namespace fx
{

// The wrapper is built from the argument because filterUnit is not yet set while the base is
// constructed. The cast back is valid since this constructor passed in that very type.
BiFilterFx::BiFilterFx (audio::BiFilterUnit* unitToOwn)
    : UnitFx ("BiFilter", unitToOwn, new BiFilterParametersWrapper (unitToOwn)), filterUnit (unitToOwn),
      parameters (static_cast<BiFilterParametersWrapper*> (getParametersWrapper()))
{
}

// The index is not checked and must be 0 to 5.
const TweakInfo& BiFilterFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[6] = {{"Wet/Dry", 1, 0, 3, 0.5, 1},
                                       {"Active filter", 1, 0, 3, 0.5, 1},
                                       {"Low filter cutoff", 1, 0, 3, 0.5, 1},
                                       {"Low filter reso", 1, 0, 3, 0.5, 1},
                                       {"High filter cutoff", 1, 0, 3, 0.5, 1},
                                       {"High filter reso", 1, 0, 3, 0.5, 1}};
    return infos[index];
}

// Linear over the span: position 0.5 gives about 0.707 + 0.5 × 4.293 = 2.85, and fromResonance
// turns that back into 0.5.
double BiFilterFx::toResonance (double x) const noexcept
{
    return parameters->resonanceMin + x * parameters->resonanceSpan;
}

double BiFilterFx::fromResonance (double q) const noexcept
{
    return (q - parameters->resonanceMin) / parameters->resonanceSpan;
}

// Returns the effect's own tweak, refreshed from the unit, so the next call for the same index
// rewrites what an earlier reference shows.
const Tweak& BiFilterFx::getEffectTweak (int index) const
{
    auto& tweak = tweakAt (index);
    switch (index)
    {
    case 0:
        tweak.setValue (filterUnit->getLevel());
        break;
    case 1:
    {
        const int mode = filterUnit->getMode();
        // The mode comes back as one of three fixed positions, not as the position that was set:
        // 0.3 selects mode 1 and reads back as 0.0.
        tweak.setValue (mode == 0 ? 0.5 : (mode == 2 ? 1.0 : 0.0));
        break;
    }
    case 2:
        tweak.setValue (parameters->lowCutoffRange.toNormalised (filterUnit->getLowPassCutoff()));
        break;
    case 3:
        tweak.setValue (fromResonance (filterUnit->getLowPassResonance()));
        break;
    case 4:
        tweak.setValue (parameters->highCutoffRange.toNormalised (filterUnit->getHighPassCutoff()));
        break;
    case 5:
        tweak.setValue (fromResonance (filterUnit->getHighPassResonance()));
        break;
    default:
        break;
    }
    return tweak;
}

void BiFilterFx::setEffectTweak (int index, const Tweak& value)
{
    const double x = value.getValue (0);
    switch (index)
    {
    case 0:
        filterUnit->setLevel (x);
        break;
    case 1:
        // Both ends of the dead band belong to it: 0.49 and 0.51 give mode 0, 0.48 gives the
        // low-pass and 0.52 the high-pass.
        filterUnit->setMode (x < 0.49 ? 1 : (x > 0.51 ? 2 : 0));
        break;
    case 2:
        filterUnit->setLowPassCutoff (parameters->lowCutoffRange.fromNormalised (x));
        break;
    case 3:
        filterUnit->setLowPassResonance (toResonance (x));
        break;
    case 4:
        filterUnit->setHighPassCutoff (parameters->highCutoffRange.fromNormalised (x));
        break;
    case 5:
        filterUnit->setHighPassResonance (toResonance (x));
        break;
    default:
        break;
    }
    tweakAt (index).assign (value);
    // Comes last, so a listener that reads back finds the unit already changed.
    notifyTweakableChanged();
}

juce::String BiFilterFx::getEffectTweakText (int index, int) const
{
    switch (index)
    {
    case 0:
        return TweakTextFormat::percent (filterUnit->getLevel());
    case 1:
    {
        static const char* const names[3] = {"None", "LPF", "HPF"};
        const int mode = filterUnit->getMode();
        // The unit accepts any integer as its mode; the check keeps the table lookup in bounds.
        return mode >= 0 && mode <= 2 ? juce::String (names[mode]) : juce::String();
    }
    case 2:
        return TweakTextFormat::hertz (filterUnit->getLowPassCutoff());
    case 3:
        // Shows the place within the span, not the Q itself: a Q of 2.85 is formatted from about
        // 0.5.
        return TweakTextFormat::wholePercent (fromResonance (filterUnit->getLowPassResonance()));
    case 4:
        return TweakTextFormat::hertz (filterUnit->getHighPassCutoff());
    case 5:
        return TweakTextFormat::wholePercent (fromResonance (filterUnit->getHighPassResonance()));
    default:
        return {};
    }
}

core::Ref<CombinableTweak::Combinator> BiFilterFx::createCombinator (int index) const
{
    if (index == 0)
        return core::Ref<CombinableTweak::Combinator> (new EnumerableTweakCombinator (2));
    if (index == 3 || index == 5)
        return core::Ref<CombinableTweak::Combinator> (new DefaultTweakCombinator());
    // The filter switch and both cutoffs, indices 1, 2 and 4, take the base class's choice.
    return UnitFx::createCombinator (index);
}

void BiFilterFx::doProcess (juce::AudioBuffer<float>& block)
{
    getUnit()->process (block);
}

} // namespace fx
