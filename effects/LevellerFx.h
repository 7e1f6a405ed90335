#pragma once

#include "effects/DecibelRange.h"
#include "effects/Fx.h"
#include "effects/GainUnit.h"
#include "effects/MultiTweak.h"

#include "foundation/core/Ref.h"

#include <memory>

namespace fx
{

/** Gain stages around another effect: "Input gain" before it and "Output gain" after it, each from -9 to
    +6 dB. Bypassing it bypasses both gains and the inner effect, which then runs on a copy of the block
    in the bypass scratch while the block passes. Start and stop requests reach the inner effect. Built on
    the main thread; tweaks on callers' threads (no notification). */
class LevellerFx final : public Fx
{
public:
    /** Holds `inner` and builds one gain per declared input and output. Main thread. */
    explicit LevellerFx (Fx* inner);

    /** Deletes the output gain, the input gain, then lets the inner effect go. Last holder's thread. */
    ~LevellerFx() override;

    /** Bypasses the input gain, the inner effect and the output gain, in that order. Preparing thread. */
    void setBypassed (bool shouldBeBypassed) override;

    /** The inner effect's bypass. Any thread. */
    bool isBypassed() const override;

    /** A root-mean-square combinator for every tweak. Caller's thread. */
    core::Ref<CombinableTweak::Combinator> createCombinator (int index) const override;

    /** The wrapped effect. Any thread. */
    Fx& getInner() const noexcept { return *inner; }

    /** The gain before the inner effect. Any thread. */
    audio::GainUnit& getInputGain() const noexcept { return *inputGain; }

    /** The gain after the inner effect. Any thread. */
    audio::GainUnit& getOutputGain() const noexcept { return *outputGain; }

    int getNumEffectTweaks() const override { return 2; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

protected:
    void doDeclarePorts (audio::PortsDescription& ports) override;
    void doPrepare (const audio::ProcessSetup& setup) override;
    /** Gains and inner effect in place, or while bypassed on the scratch copy; a bypassed block the
        scratch cannot hold passes and the stages skip it. Audio thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;
    void doRelease() override;
    /** Passes the start or stop request on to the inner effect. Caller's thread. */
    void activationRequested (int mode) override;

private:
    core::Ref<Fx> inner;
    const DecibelRange gainRange = DecibelRange::fromDecibels (-9.0, 6.0);
    mutable MultiTweak<1u> tweaks[2];
    std::unique_ptr<audio::GainUnit> inputGain;
    std::unique_ptr<audio::GainUnit> outputGain;

    audio::GainUnit& gainAt (int index) const noexcept { return index == 0 ? *inputGain : *outputGain; }
    void runStages (juce::AudioBuffer<float>& block);
};

} // namespace fx
