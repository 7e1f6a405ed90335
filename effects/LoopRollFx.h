#pragma once

#include "effects/LoopRollParametersWrapper.h"
#include "effects/LoopRollUnit.h"
#include "effects/UnitFx.h"

namespace fx
{

/** Repeats the last slice of audio while started: a start request begins the roll at the next block, a
    stop request ends it in the block it is taken. Its "Length" can follow the tempo. Processes in place
    whatever the bypass. The engine sets the length and requests from the audio thread, between
    blocks; the tweak then notifies on that thread. */
class LoopRollFx final : public UnitFx
{
public:
    /** Takes ownership of `unit`; named "SlipRoll" over a slip-mode unit, else "LoopRoll". Main thread. */
    explicit LoopRollFx (audio::LoopRollUnit* unit);

    /** A length in ms as the "Length" tweak's normalised value: (ms - 10) / 5990. Any thread. */
    static double normaliseLength (double ms) noexcept;

    /** The roll unit. Any thread. */
    audio::LoopRollUnit& getRollUnit() const noexcept { return *rollUnit; }

    int getNumEffectTweaks() const override { return 1; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

protected:
    /** Starts or stops the roll on the starting and stopping blocks, then processes in place. Audio
        thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;

private:
    audio::LoopRollUnit* rollUnit;
    LoopRollParametersWrapper* parameters;
};

} // namespace fx
