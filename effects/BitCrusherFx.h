#pragma once

#include "effects/BitCrusherUnit.h"
#include "effects/DecibelRange.h"
#include "effects/MelRange.h"
#include "effects/UnitFx.h"

namespace fx
{

/** The bit crusher: wet/dry, the filter's resonance and gain, the down-sampling rate and a bit
    resolution stepped through seventeen counts. Bypass-aware. Built on the main thread; tweaks on
    callers' threads. */
class BitCrusherFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`. Main thread. */
    explicit BitCrusherFx (audio::BitCrusherUnit* unit);

    /** The bit count of entry trunc(16 × x) of the resolution table, x limited to 0..1. Any thread. */
    static int bitsFor (double x) noexcept;

    /** The table position of `bits` divided by 16; 0 for a count not in the table. Any thread. */
    static double normalisedBits (int bits) noexcept;

    int getNumEffectTweaks() const override { return 5; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

private:
    audio::BitCrusherUnit* crusherUnit;
    const MelRange downSamplingRange{200.0, 16000.0};
    const DecibelRange filterGainRange = DecibelRange::fromDecibels (-12.0, 12.0);
};

} // namespace fx
