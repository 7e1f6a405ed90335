#pragma once

#include "effects/NoiseParametersWrapper.h"
#include "effects/NoiseUnit.h"
#include "effects/UnitFx.h"

namespace fx
{

/** Filtered noise mixed into the signal: dry level, filter frequency, resonance and gain, and the mix
    level. Bypass-aware. Built on the main thread; tweaks on callers' threads. */
class NoiseFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`. Main thread. */
    explicit NoiseFx (audio::NoiseUnit* unit);

    /** A product for "Dry level", by kind for the others. Caller's thread. */
    core::Ref<CombinableTweak::Combinator> createCombinator (int index) const override;

    int getNumEffectTweaks() const override { return 5; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

private:
    audio::NoiseUnit* noiseUnit;
    NoiseParametersWrapper* parameters;
};

} // namespace fx
