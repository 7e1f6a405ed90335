/*
 * Covers the loop roll effect from its length tweak to its use by an audio thread and a control
 * thread. Lengths and start or stop requests go to the effect, and process acts on them with the
 * next block. The effect stays bypassed throughout and rolls all the same, so the shared bypass
 * scratch is prepared before blocks are processed and released afterwards.
 */
#include "effects/BypassScratch.h"
#include "effects/LoopRollFx.h"

#include "effects/tests/support/TestUnits.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace loop_roll_fx_test
{

using fx_test::CountingListener;

core::Ref<fx::LoopRollFx> makeRoll (bool slip = false)
{
    return core::Ref<fx::LoopRollFx> (new fx::LoopRollFx (new audio::LoopRollUnit (2, slip)));
}

TEST (LoopRollFx, LengthMapsTenTo6000MsAndIsTempoCapable)
{
    auto roll = makeRoll();
    EXPECT_EQ (roll->getName(), "LoopRoll");
    EXPECT_EQ (makeRoll (true)->getName(), "SlipRoll");
    EXPECT_TRUE (roll->hasTimeTweaks());
    EXPECT_EQ (roll->getEffectTweakInfo (0).isTime, 1);

    CountingListener listener;
    roll->addListener (&listener);
    struct Case
    {
        double x, ms;
    };
    // The length is 10 + x × 5990 ms, so 0.5 gives 3005. The reverse for 500 ms is 490 / 5990 =
    // 0.0818.
    for (const auto& c : {Case{0.0, 10.0}, Case{1.0, 6000.0}, Case{0.5, 3005.0}})
    {
        SCOPED_TRACE (c.x);
        roll->setEffectTweak (0, fx::MultiTweak<1u> (c.x));
        EXPECT_DOUBLE_EQ (roll->getRollUnit().getLengthMs(), c.ms);
        EXPECT_DOUBLE_EQ (roll->getEffectTweak (0).getValue(), c.x);
    }
    EXPECT_EQ (roll->getEffectTweakText (0, 0), "3005.00ms");
    // One notice for each of the three sets; the reads in between send none.
    EXPECT_EQ (listener.changes, 3);
    EXPECT_NEAR (fx::LoopRollFx::normaliseLength (500.0), 0.0818, 1e-4);
    // The listener is destroyed before the roll, which was declared earlier, so it must be
    // detached.
    roll->removeListener (&listener);

    double lo = 0.0, hi = 0.0;
    ASSERT_TRUE (roll->getParametersWrapper()->getTimeRange (0, &lo, &hi));
    EXPECT_EQ (lo, 10.0);
    EXPECT_EQ (hi, 6000.0);
    roll->getParametersWrapper()->setTimeValue (0, false, 250.0);
    EXPECT_EQ (roll->getRollUnit().getLengthMs(), 250.0);
}

TEST (LoopRollFx, TheEngineDrivesItFromTheAudioThreadWhateverTheBypass)
{
    fx::prepareBypassScratch (512);
    auto roll = makeRoll();
    roll->prepare ({44100.0, 512});
    ASSERT_TRUE (roll->isBypassed());

    fx::MultiTweak<1u> length (fx::LoopRollFx::normaliseLength (250.0));
    juce::AudioBuffer<float> block (2, 512);
    std::vector<float> out;
    for (int b = 0; b < 60; ++b)
    {
        // The ramp runs on across blocks: frame t holds t × 1e-5, so an output sample tells which
        // input frame it came from.
        for (int i = 0; i < 512; ++i)
            block.setSample (0, i, static_cast<float> (b * 512 + i) * 1e-5f);
        {
            testing_support::ScopedRealtimeCheck realtime;
            // The requests are made inside the check because here the audio thread itself sends
            // them, just before the block that must act on them.
            if (b == 2)
            {
                roll->setEffectTweak (0, length);
                roll->setActivation (2);
            }
            if (b == 50)
                roll->requestStop();
            roll->process (block);
        }
        for (int i = 0; i < 512; ++i)
            out.push_back (block.getSample (0, i));
    }
    EXPECT_EQ (roll->getState(), fx::Fx::off);
    const size_t start = 2 * 512;
    // 250 ms at 44100 Hz is 11025 frames. The first pass is live and the next 256 frames blend
    // into the loop, so exact repeats begin only after both.
    for (size_t t = start + 11025 + 256; t < 50 * 512; ++t)
        ASSERT_EQ (out[t], out[t - 11025]) << t; // looping, not the live ramp
    // The stop is requested before block 50 is processed, so that block is already live from its
    // first frame, 25600.
    for (size_t t = 50 * 512; t < out.size(); ++t)
        ASSERT_EQ (out[t], static_cast<float> (t) * 1e-5f) << t; // live again in the stop's block
    fx::releaseBypassScratch();
}

// Makes no comparison of its own; a race would show as a crash or in a tool such as
// ThreadSanitizer.
TEST (LoopRollFx, LengthsAndRequestsFromAnotherThreadRaceNothing)
{
    fx::prepareBypassScratch (512);
    for (const bool slip : {false, true})
    {
        SCOPED_TRACE (slip);
        auto roll = makeRoll (slip);
        roll->prepare ({44100.0, 512});
        std::atomic<bool> done{false};
        std::thread control (
            [&]
            {
                for (int i = 0; !done.load(); ++i)
                {
                    // Runs through 0 to 0.098, which is 10 to about 597 ms. The 300 blocks last
                    // about 3.5 s, long enough for loops to form and change length.
                    roll->setEffectTweak (0, fx::MultiTweak<1u> ((i % 50) / 500.0));
                    if (i % 7 == 0)
                        roll->setActivation (2);
                    // 7 and 11 share no factor, so the two requests fall in varying order, and at
                    // multiples of 77 a stop directly follows a start.
                    if (i % 11 == 0)
                        roll->requestStop();
                    (void)roll->getEffectTweak (0);
                }
            });
        juce::AudioBuffer<float> block (2, 512);
        for (int b = 0; b < 300; ++b)
        {
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (block.getWritePointer (c),
                                                   0.1f * static_cast<float> (b % 10), 512);
            roll->process (block);
        }
        // The flag must be set before the join, or the control thread would never end. The join
        // must come before release, because that thread still uses the roll.
        done = true;
        control.join();
        roll->release();
    }
    fx::releaseBypassScratch();
}

} // namespace loop_roll_fx_test
