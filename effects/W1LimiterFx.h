#pragma once

#include "effects/Fx.h"
#include "effects/MultiTweak.h"
#include "effects/W1LimiterParametersWrapper.h"
#include "effects/W1LimiterState.h"

#include <array>
#include <memory>

namespace fx
{

/** A stereo look-ahead brick-wall limiter with threshold, ceiling and release, reporting each block's
    deepest gain reduction as the read-only "LimitAmount" (polled every 10 ms when asked). Always
    processes in place. Built on the main thread; tweaks on callers' threads. */
class W1LimiterFx final : public Fx
{
public:
    /** Builds the limiter at 44,100 Hz settings; with `pollLimitAmount` the limit amount's listeners
        are told on the message thread every 10 ms of audio. Main thread. */
    explicit W1LimiterFx (bool pollLimitAmount);

    /** The deepest gain of the last block. Any thread. */
    float getLimitAmount() const noexcept { return limiter->limitAmount.load (std::memory_order_relaxed); }

    /** The limiter state. Any thread. */
    const W1LimiterState& getLimiterState() const noexcept { return *limiter; }

    /** Whether a block of exact silence through a limiter at rest leaves out its work (on by default; see
        W1LimiterCore::restOnSilence). Off, every block is limited: the reference a resting limiter sounds
        the same as. Before processing. */
    void setRestsAtSilence (bool rest) noexcept { restsAtSilence = rest; }

    /** Whether the last block left out the limiter's work. Audio thread, between blocks. */
    bool restedLastBlock() const noexcept { return rested; }

    /** Mean combinators for the numeric tweaks. Caller's thread. */
    core::Ref<CombinableTweak::Combinator> createCombinator (int index) const override;

    int getNumEffectTweaks() const override { return 4; }
    const TweakInfo& getEffectTweakInfo (int index) const override;
    const Tweak& getEffectTweak (int index) const override;
    void setEffectTweak (int index, const Tweak& value) override;
    juce::String getEffectTweakText (int index, int valueIndex) const override;

protected:
    void doDeclarePorts (audio::PortsDescription& ports) override;
    /** Takes the rate, applies the parameters and resets the core. Audio thread or stopped. */
    void doPrepare (const audio::ProcessSetup& setup) override;
    /** Limits channels 0 and 1 in place (one channel as mono; channels past 1 pass). A block of +0.0
        through a limiter at rest stays as it is. Audio thread. */
    void doProcess (juce::AudioBuffer<float>& block) override;
    void doRelease() override {}

private:
    std::unique_ptr<W1LimiterState> limiter;
    mutable std::array<MultiTweak<1u>, 4> tweaks;
    bool restsAtSilence = true;
    bool rested = false;
};

} // namespace fx
