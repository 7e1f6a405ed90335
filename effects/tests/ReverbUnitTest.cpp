/*
 * Runs the reverb unit on constant, sine and noise blocks and checks both its output and the state
 * of its reverberator. Settings made before prepare apply from the first sample, while later ones
 * glide as frames are processed, so the tests count frames to observe a change before, during and
 * after its glide. The last test follows a long tail down to exact zeros.
 */
#include "effects/ReverbUnit.h"
#include "effects/tests/support/UnitSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace reverb_unit_test
{

constexpr double kFs = 44100.0;
// Comb delays in frames at 44100 Hz with the default room size; the second channel's combs are 23
// frames longer.
const int32_t kTunings[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};

void run (audio::ReverbUnit& unit, int frames, float v = 0.0f)
{
    auto block = fx_test::constantBlock (2, frames, v);
    unit.process (block);
}

TEST (ReverbUnit, RoomSizeScalesTheCombsAndGlidesOver4410Frames)
{
    audio::ReverbUnit unit (2);
    unit.prepare ({kFs, 512});
    run (unit, 16);
    // The reference stays valid through the later process calls, so the same object shows the
    // delays as they glide.
    const auto& r = unit.getReverberator();
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (r.getCombDelay (k, false), kTunings[k]);
        EXPECT_EQ (r.getCombDelay (k, true), kTunings[k] + 23);
    }

    unit.setRoomSize (0.0);
    {
        // The block is declared before the check, so its memory is allocated before the check
        // begins and freed after it ends. Its 2205 frames are half the glide and also exceed the
        // 512 frames given to prepare.
        auto block = fx_test::constantBlock (2, 2205, 0.0f);
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    // Halfway through, the longest comb must lie strictly between its target, 1617 × 0.1 cut to
    // 161, and its starting length of 1617.
    EXPECT_GT (r.getCombDelay (7, false), 161);
    EXPECT_LT (r.getCombDelay (7, false), 1617);
    run (unit, 2205);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (r.getCombDelay (k, false), static_cast<int32_t> (static_cast<float> (kTunings[k]) * 0.1f));

    unit.setRoomSize (1.0);
    {
        auto block = fx_test::constantBlock (2, 4410, 0.0f);
        testing_support::ScopedRealtimeCheck realtime;
        unit.process (block);
    }
    // The largest room scales by 1.9: 1617 × 1.9 is cut to 3072, and the 23 extra frames are added
    // unscaled, giving 3095.
    EXPECT_EQ (r.getCombDelay (7, true), static_cast<int32_t> (1617.0f * 1.9f) + 23);
}

TEST (ReverbUnit, FreezeEngagesOnceItsGlidePassesAHalfAndTheTailRingsOn)
{
    audio::ReverbUnit unit (2);
    unit.prepare ({kFs, 512});
    // Fills the combs with signal first, because a freeze on an empty reverb would leave no tail
    // to measure.
    run (unit, 4410, 0.5f);
    unit.setFreeze (1.0);
    run (unit, 1536); // 35 ms
    EXPECT_FALSE (unit.getReverberator().isFrozen());
    // 1536 + 1024 = 2560 frames in all, so the halfway point of the freeze glide lies between
    // these two checks.
    run (unit, 1024); // 58 ms
    EXPECT_TRUE (unit.getReverberator().isFrozen());

    auto tail = fx_test::constantBlock (2, 8192, 0.0f);
    unit.process (tail);
    auto later = fx_test::constantBlock (2, 8192, 0.0f);
    unit.process (later);
    // The mean is only an output the helper needs; the two RMS values are what is compared.
    double mean = 0.0, before = 0.0, after = 0.0;
    fx_test::meanAndRms (tail, 0, mean, before);
    fx_test::meanAndRms (later, 0, mean, after);
    EXPECT_GT (before, 1e-4);
    EXPECT_NEAR (after / before, 1.0, 0.15); // unfrozen, it would fall to about half
}

TEST (ReverbUnit, AFirstSettingOfZeroIsHeard)
{
    audio::ReverbUnit unit (2);
    // Set before prepare, a wet level of 0 must count as a real setting and not as one still
    // missing, or the default reverb would be heard.
    unit.setWetLevel (0.0);
    unit.setDryLevel (0.5);
    EXPECT_EQ (unit.getWetLevel(), 0.0);
    unit.prepare ({kFs, 512});
    auto block = fx_test::sineBlock (2, 512, 440.0, kFs);
    const juce::AudioBuffer<float> original (block);
    unit.process (block);
    // Sample 10 is checked as well as later ones, because a glide from the default levels would
    // show at the start of the block.
    for (int i : {10, 300, 511})
        EXPECT_FLOAT_EQ (block.getSample (0, i), original.getSample (0, i) * 0.5f);
}

TEST (ReverbUnit, OneChannelTakesTheMonoPathAndThreePass)
{
    audio::ReverbUnit unit (2);
    unit.prepare ({kFs, 512});
    auto three = fx_test::sineBlock (3, 512, 440.0, kFs);
    const juce::AudioBuffer<float> original (three);
    unit.process (three);
    // With three channels on a two-channel unit the block passes unchanged; even the dry level is
    // not applied to channel 0.
    EXPECT_EQ (three.getSample (2, 100), original.getSample (2, 100));
    EXPECT_EQ (three.getSample (0, 100), original.getSample (0, 100));

    auto mono = fx_test::sineBlock (1, 512, 440.0, kFs);
    const juce::AudioBuffer<float> monoOriginal (mono);
    unit.process (mono);
    // The shortest comb holds 1116 frames, so sample 100 can contain only the dry signal at its
    // default level of 0.5.
    EXPECT_FLOAT_EQ (mono.getSample (0, 100), monoOriginal.getSample (0, 100) * 0.5f); // dry, no echo yet

    audio::PortsDescription ports;
    unit.declarePorts (ports);
    EXPECT_EQ (ports.getTailMs(), 100);
}

/** The hall's settings (its dry level, its wet level at the top of its range) with a duration. */
void setUpTheHall (audio::ReverbUnit& unit, double duration)
{
    unit.setDryLevel (1.0);
    unit.setWetLevel (0.7846153846153846);
    unit.setDuration (duration);
    unit.setDamping (0.279209421641791);
    unit.setStereoSpread (0.24615384615384617);
    unit.setRoomSize (0.9763779640197754);
}

TEST (ReverbUnit, TheHallsTailFallsToRestAndThenToExactSilenceWithoutPassingThroughDenormals)
{
    struct Case
    {
        const char* name;
        int channels;
        double duration;
        double restWithinSeconds;   // every block's magnitude under 1e-6 from here on
        double silentWithinSeconds; // every sample exactly 0 from here on
    };
    const Case cases[] = {
        {"the hall as set", 2, 0.28486473880597013, 5.0, 15.0},
        {"the hall with its duration up", 2, 0.785, 12.0, 30.0},
        {"the hall on one channel", 1, 0.785, 12.0, 30.0},
    };
    constexpr int kBlock = 512;
    constexpr int kInputFrames = 44100;
    constexpr double kRestingMagnitude = 1.0e-6;
    // Subnormal samples can only be counted if the processor does not flush them to zero, so this
    // must stay in scope for the whole loop.
    const fx_test::ScopedDenormalsAllowed denormals;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        audio::ReverbUnit unit (2);
        setUpTheHall (unit, c.duration);
        unit.prepare ({kFs, kBlock});
        // The fixed seed gives the same noise in each case and on each run.
        juce::Random random (7);
        juce::AudioBuffer<float> block (c.channels, kBlock);
        // Runs two seconds past the silence limit, so a tail that is late shows up as a failure.
        // The first case has (15 + 2) × 44100 + 44100 = 793800 frames.
        const auto total = static_cast<int64_t> ((c.silentWithinSeconds + 2.0) * kFs) + kInputFrames;
        int64_t lastAboveRest = -1, lastNonZero = -1, denormalSamples = 0;
        float inputPeak = 0.0f;
        for (int64_t frame = 0; frame < total; frame += kBlock)
        {
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < kBlock; ++i)
                    block.setSample (ch, i, frame + i < kInputFrames ? random.nextFloat() - 0.5f : 0.0f);
            unit.process (block);
            // Blocks that start while the input plays only feed the peak. That includes the one
            // starting at frame 44032, which still holds 68 frames of noise.
            if (frame < kInputFrames)
            {
                inputPeak = std::max (inputPeak, block.getMagnitude (0, kBlock));
                continue;
            }
            // Keeps the latest loud block, not the first quiet one, so a tail that dips under the
            // level and rises again counts as still sounding.
            if (block.getMagnitude (0, kBlock) >= kRestingMagnitude)
                lastAboveRest = frame;
            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < kBlock; ++i)
                {
                    const float v = block.getSample (ch, i);
                    lastNonZero = v != 0.0f ? frame + i : lastNonZero;
                    denormalSamples += std::fpclassify (v) == FP_SUBNORMAL ? 1 : 0;
                }
        }
        ASSERT_GT (inputPeak, 0.1f) << "the reverb sounded while its input played";
        ASSERT_GT (lastAboveRest, kInputFrames) << "a tail rang after the input stopped";
        EXPECT_LT (static_cast<double> (lastAboveRest - kInputFrames) / kFs, c.restWithinSeconds)
            << "the tail must stay under the resting level once it has fallen there";
        EXPECT_GE (lastNonZero, 0);
        EXPECT_LT (static_cast<double> (lastNonZero - kInputFrames) / kFs, c.silentWithinSeconds)
            << "the tail must reach exact silence, not hold a floor";
        EXPECT_EQ (denormalSamples, 0);
    }
}

} // namespace reverb_unit_test
