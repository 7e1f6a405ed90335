#pragma once

#include "effects/TremoloParametersWrapper.h"
#include "effects/TremoloUnit.h"
#include "effects/UnitFx.h"

namespace fx
{

/** The tremolo: waveform, an LFO rate that can follow the tempo, depth and an invert switch.
    Bypass-aware. Built on the main thread; tweaks on callers' threads. */
class TremoloFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`. Main thread. */
    explicit TremoloFx (audio::TremoloUnit* unit);

    int getNumEffectTweaks() const override { return 4; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

private:
    audio::TremoloUnit* tremoloUnit;
    TremoloParametersWrapper* parameters;
};

} // namespace fx
