#pragma once

#include "effects/PhaserParametersWrapper.h"
#include "effects/PhaserUnit.h"
#include "effects/UnitFx.h"

namespace fx
{

/** The phaser: feedback, depth, the sweep's frequency range and an LFO rate that can follow the tempo.
    Enabled on every start and disabled on every stop. Bypass-aware. Built on the main thread; tweaks on
    callers' threads. */
class PhaserFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`. Main thread. */
    explicit PhaserFx (audio::PhaserUnit* unit);

    int getNumEffectTweaks() const override { return 5; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

protected:
    /** Enables or disables the unit on the starting and stopping blocks, then bypass-aware processing.
        Audio thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;

private:
    audio::PhaserUnit* phaserUnit;
    PhaserParametersWrapper* parameters;
};

} // namespace fx
