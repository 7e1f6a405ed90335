/*
 * Exercises an effect that places an input gain and an output gain around an inner effect. The
 * inner test effect records how many blocks it got, where they lay and what they held, so a test
 * can check what reached it as well as what came out. While bypassed, the inner effect is fed from
 * the shared bypass scratch and the caller's block stays as it was. The scratch must therefore be
 * prepared before a bypassed block is processed.
 */
#include "effects/BypassScratch.h"
#include "effects/LevellerFx.h"
#include "effects/MultiCombinableTweak.h"
#include "effects/ReverbFx.h"
#include "effects/tests/support/TestUnits.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace leveller_fx_test
{

using fx_test::GainTestFx;

// The scratch is shared state, so it is released in the destructor, which also runs when a failed
// ASSERT leaves the test early.
struct LevellerScratch
{
    explicit LevellerScratch (int frames) { fx::prepareBypassScratch (frames); }
    ~LevellerScratch() { fx::releaseBypassScratch(); }
};

// The order of the members matters: the leveller is built from inner, which must exist first.
struct Levelled
{
    core::Ref<GainTestFx> inner{new GainTestFx()};
    core::Ref<fx::LevellerFx> leveller{new fx::LevellerFx (inner.get())};
};

// Starts at 0.001 rather than 0 and rises with each frame, so silence, a shift or a gain change is
// visible.
void rampInto (juce::AudioBuffer<float>& block)
{
    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < block.getNumSamples(); ++i)
            block.setSample (c, i, 0.001f * static_cast<float> (i + 1));
}

// Compares bits, not values, so even 0 and −0 count as different. The sizes come from a, and b
// must have at least as many channels and frames.
bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        if (std::memcmp (a.getReadPointer (c), b.getReadPointer (c),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples())) != 0)
            return false;
    return true;
}

TEST (LevellerFx, ItIsNamedAfterItsInnerEffectAndMapsGainsInDecibels)
{
    core::Ref<fx::ReverbFx> reverb (new fx::ReverbFx (new audio::ReverbUnit (2)));
    core::Ref<fx::LevellerFx> leveller (new fx::LevellerFx (reverb.get()));
    EXPECT_EQ (leveller->getName(), "ReverbModulator");
    EXPECT_EQ (leveller->getNumTweaks(), 2);
    EXPECT_EQ (leveller->getTweakInfo (0).name, "Input gain");
    EXPECT_EQ (leveller->getTweakInfo (1).defaultValue, 1.0);

    // A tweak spans −9 to +6 dB in a straight line, so 0.6 gives 0.6 × 15 − 9 = 0 dB, a gain of 1.
    // The ends are 10^(−9/20) = 0.355 and 10^(6/20) = 1.995.
    leveller->setTweak (0, fx::MultiTweak<1u> (0.6));
    EXPECT_EQ (leveller->getInputGain().getGain(), 1.0);
    EXPECT_EQ (leveller->getTweakText (0, 0), "0.0dB");
    EXPECT_DOUBLE_EQ (leveller->getTweak (0).getValue(), 0.6);
    leveller->setTweak (0, fx::MultiTweak<1u> (0.0));
    EXPECT_NEAR (leveller->getInputGain().getGain(), 0.355, 1e-3);
    leveller->setTweak (1, fx::MultiTweak<1u> (1.0));
    EXPECT_NEAR (leveller->getOutputGain().getGain(), 1.995, 1e-3);
    EXPECT_EQ (leveller->getTweakText (1, 0), "6.0dB");
    // A gain of 0 has no finite decibel value, so the tweak and its text stop at the lower end.
    leveller->getOutputGain().setGain (0.0);
    EXPECT_EQ (leveller->getTweak (1).getValue(), 0.0);
    EXPECT_EQ (leveller->getTweakText (1, 0), "-9.0dB");

    fx::MultiCombinableTweak<2u> sources;
    sources.setContribution (0, 0.3);
    sources.setContribution (1, 0.4);
    double out = 0.0;
    ASSERT_TRUE (leveller->createCombinator (1)->combine (sources, &out));
    // This equals the root mean square of the contributions, √((0.09 + 0.16) / 2) = 0.354. Their
    // plain mean, 0.35, would fall outside the tolerance.
    EXPECT_NEAR (out, 0.354, 1e-3);
}

TEST (LevellerFx, BypassingItBypassesBothGainsAndTheInnerEffect)
{
    Levelled l;
    EXPECT_TRUE (l.leveller->isBypassed()); // a new unit effect is bypassed
    l.leveller->setBypassed (false);
    EXPECT_FALSE (l.inner->isBypassed());
    EXPECT_FALSE (l.leveller->isBypassed());
    l.inner->setBypassed (true);
    EXPECT_TRUE (l.leveller->isBypassed()); // the inner effect's switch

    LevellerScratch scratch (512);
    l.leveller->prepare ({44100.0, 512});
    l.leveller->setTweak (0, fx::MultiTweak<1u> (1.0)); // +6 dB, not heard while bypassed
    l.leveller->setBypassed (true);
    juce::AudioBuffer<float> block (2, 512);
    rampInto (block);
    // Processing works in place, so the input must be copied first.
    const juce::AudioBuffer<float> original (block);
    {
        testing_support::ScopedRealtimeCheck realtime;
        l.leveller->process (block);
    }
    EXPECT_TRUE (sameSamples (block, original));
    EXPECT_EQ (l.inner->unit->blocksSeen, 1);
    // The same address proves that the inner effect worked on the scratch and not on the caller's
    // block.
    EXPECT_EQ (l.inner->unit->lastData, fx::getBypassScratch().getChannel (0));
    EXPECT_EQ (l.inner->unit->lastSeen[9], original.getSample (0, 9)); // the gains stayed at unity

    l.leveller->setBypassed (false);
    // Puts the input gain back to 0 dB. The block still holds the ramp, because the bypassed pass
    // left it alone, so it can be compared with the original again.
    l.leveller->setTweak (0, fx::MultiTweak<1u> (0.6));
    {
        testing_support::ScopedRealtimeCheck realtime;
        l.leveller->process (block);
    }
    EXPECT_FLOAT_EQ (block.getSample (0, 9), original.getSample (0, 9) * 0.5f);
}

TEST (LevellerFx, ABypassedBlockTheScratchCannotHoldPassesAndTheInnerEffectSkipsIt)
{
    struct Case
    {
        const char* name;
        int scratchFrames, channels, frames;
    };
    // Each case breaks one limit: no scratch at all, too many channels, or 512 frames against room
    // for 256. No bypass call is needed, since a new leveller starts bypassed.
    for (const auto& c : {Case{"no scratch", 0, 2, 64}, Case{"five channels", 512, 5, 64},
                          Case{"more frames than the scratch", 256, 2, 512}})
    {
        SCOPED_TRACE (c.name);
        Levelled l;
        LevellerScratch scratch (c.scratchFrames);
        l.leveller->prepare ({44100.0, 512});
        juce::AudioBuffer<float> block (c.channels, c.frames);
        rampInto (block);
        const juce::AudioBuffer<float> original (block);
        l.leveller->process (block);
        EXPECT_TRUE (sameSamples (block, original));
        // Giving the inner effect the caller's own block instead would have altered the audio that
        // must pass.
        EXPECT_EQ (l.inner->unit->blocksSeen, 0);
    }
}

TEST (LevellerFx, AStartOrStopRequestReachesTheInnerEffectAtItsNextBlock)
{
    Levelled l;
    LevellerScratch scratch (512);
    l.leveller->prepare ({44100.0, 512});
    juce::AudioBuffer<float> block (2, 512);
    block.clear();

    // The call only leaves a request; the inner state changes inside process, so it is checked
    // before and after the block. 2 asks for a start and 0 for a stop.
    l.leveller->setActivation (2);
    EXPECT_EQ (l.inner->getState(), fx::Fx::off);
    l.leveller->process (block);
    EXPECT_EQ (l.inner->getState(), fx::Fx::on);

    l.leveller->setActivation (0);
    EXPECT_EQ (l.inner->getState(), fx::Fx::on);
    l.leveller->process (block);
    EXPECT_EQ (l.inner->getState(), fx::Fx::off);
    EXPECT_EQ (l.leveller->getState(), fx::Fx::off);
}

} // namespace leveller_fx_test
