#pragma once

#include "effects/BiFilterParametersWrapper.h"
#include "effects/BiFilterUnit.h"
#include "effects/UnitFx.h"

namespace fx
{

/** The column filter: one "Active filter" knob switches between low-pass, none and high-pass (with a
    dead band around the middle), each filter with its own cutoff and resonance, and a wet/dry level.
    Processes in place whatever the bypass. Built on the main thread; tweaks on callers' threads. */
class BiFilterFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`. Main thread. */
    explicit BiFilterFx (audio::BiFilterUnit* unit);

    /** The filter unit. Any thread. */
    audio::BiFilterUnit& getFilterUnit() const noexcept { return *filterUnit; }

    /** Two sources on "Wet/Dry" give twice their mean, on a resonance their product; the others by
        kind. Caller's thread. */
    core::Ref<CombinableTweak::Combinator> createCombinator (int index) const override;

    int getNumEffectTweaks() const override { return 6; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

protected:
    /** The unit processes the block in place, bypassed or not. Audio thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;

private:
    audio::BiFilterUnit* filterUnit;
    BiFilterParametersWrapper* parameters;

    double toResonance (double x) const noexcept;
    double fromResonance (double q) const noexcept;
};

} // namespace fx
