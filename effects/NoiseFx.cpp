/*
 * Presents a noise unit as five normalised tweaks. Setting one converts it to the unit's scale and
 * writes the unit; reading converts back from the unit's current state, so the unit and not the
 * stored tweak decides what callers see. Three of the conversions use ranges held by the
 * parameters wrapper, the resonance is scaled linearly here, and the mix level passes through
 * unchanged.
 */
#include "effects/NoiseFx.h"

#include "effects/DefaultTweakCombinator.h"
#include "effects/TweakTextFormat.h"

namespace fx
{

namespace
{
    constexpr double kNoiseQMin = 0.1;
} // namespace

// The base is constructed before the members, so the wrapper given to it can be fetched back here.
// The static_cast relies on that wrapper being the NoiseParametersWrapper created in this same
// call.
NoiseFx::NoiseFx (audio::NoiseUnit* unitToOwn)
    : UnitFx ("Noise", unitToOwn, new NoiseParametersWrapper (unitToOwn)), noiseUnit (unitToOwn),
      parameters (static_cast<NoiseParametersWrapper*> (getParametersWrapper()))
{
}

const TweakInfo& NoiseFx::getEffectTweakInfo (int index) const
{
    static const TweakInfo infos[5] = {{"Dry level", 1, 0, 3, 0.5, 1},
                                       {"Filter frequency", 1, 0, 3, 0.5, 1},
                                       {"Filter resonance", 1, 0, 3, 0.5, 1},
                                       {"Filter gain", 1, 0, 3, 0.5, 1},
                                       {"Mix level", 1, 0, 3, 0.5, 1}};
    // The index is not checked, so it must be 0 to 4.
    return infos[index];
}

const Tweak& NoiseFx::getEffectTweak (int index) const
{
    // The stored tweak is refreshed inside this const getter, so the returned reference can show
    // another value after a later call for the same index.
    auto& tweak = tweakAt (index);
    switch (index)
    {
    case 0:
        tweak.setValue (parameters->dryRange.toNormalised (noiseUnit->getDryGain()));
        break;
    case 1:
        tweak.setValue (parameters->frequencyRange.toNormalised (noiseUnit->getFrequency()));
        break;
    case 2:
        tweak.setValue ((noiseUnit->getQ() - kNoiseQMin) / parameters->qSpan);
        break;
    case 3:
        tweak.setValue (parameters->filterGainRange.toNormalised (noiseUnit->getNoiseGain()));
        break;
    case 4:
        tweak.setValue (noiseUnit->getLevel());
        break;
    default:
        break;
    }
    return tweak;
}

void NoiseFx::setEffectTweak (int index, const Tweak& value)
{
    const double x = value.getValue (0);
    switch (index)
    {
    case 0:
        noiseUnit->setDryGain (parameters->dryRange.fromNormalised (x));
        break;
    case 1:
        noiseUnit->setFrequency (parameters->frequencyRange.fromNormalised (x));
        break;
    case 2:
        // Exact counterpart of the read above: with a qSpan of 4, x = 0.5 sets Q to 2.1, and (2.1
        // - 0.1) / 4 reads back as 0.5.
        noiseUnit->setQ (kNoiseQMin + parameters->qSpan * x);
        break;
    case 3:
        noiseUnit->setNoiseGain (parameters->filterGainRange.fromNormalised (x));
        break;
    case 4:
        noiseUnit->setLevel (x);
        break;
    default:
        break;
    }
    tweakAt (index).assign (value);
    // Comes last, so a listener that reads the tweak finds the unit already updated.
    notifyTweakableChanged();
}

juce::String NoiseFx::getEffectTweakText (int index, int) const
{
    // The text is made from the unit's state, as in getEffectTweak, and an unknown index gives an
    // empty string.
    switch (index)
    {
    case 0:
        return parameters->dryRange.toText (noiseUnit->getDryGain());
    case 1:
        return TweakTextFormat::hertz (noiseUnit->getFrequency());
    case 2:
        return TweakTextFormat::wholePercent ((noiseUnit->getQ() - kNoiseQMin) / parameters->qSpan);
    case 3:
        return parameters->filterGainRange.toText (noiseUnit->getNoiseGain());
    case 4:
        return TweakTextFormat::percent (noiseUnit->getLevel());
    default:
        return {};
    }
}

core::Ref<CombinableTweak::Combinator> NoiseFx::createCombinator (int index) const
{
    // Only the dry level has its combinator chosen here; the other tweaks take the one UnitFx
    // provides.
    if (index == 0)
        return core::Ref<CombinableTweak::Combinator> (new DefaultTweakCombinator());
    return UnitFx::createCombinator (index);
}

} // namespace fx
