/*
 * Tests the flanger through its wrapper and then looks inside the current instance at the delay
 * and the sine oscillator. Parameters are set by visible index and take effect in process, so even
 * a check on a parameter needs at least one processed frame. Audio is interleaved stereo, so two
 * floats make one frame.
 */
#include "effects/FlangerBlock.h"
#include "effects/FlangerDsp.h"
#include "effects/tests/support/BlockSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace flanger_block_test
{

// Visible indexes of the flanger wrapper: 0 Level, 1 Time, 2 Sweep, 3 Feedback, 4 LFO, 5 Depth, 6 Speed.
constexpr int kLevel = 0, kTime = 1, kSweep = 2, kFeedback = 3, kSpeed = 6;

// The cast is unchecked, so this may only be given a flanger wrapper. It is called afresh for each
// reading, because the current instance depends on the sample rate.
const xfx::FlangerBlock& blockOf (xfx::Dsp& dsp)
{
    return static_cast<const xfx::FlangerBlock&> (dsp.getInstance());
}

TEST (FlangerBlock, FeedbackZeroAddsNoWetSignalAndAHundredIsNearlyOne)
{
    xfx::FlangerDsp dsp;
    dsp.setParameter (kFeedback, 0.0f);
    dsp.setParameter (kLevel, 1.0f);
    auto frames = fx_test::stereoSine (4096, 440.0, 44100.0);
    const auto original = frames;
    dsp.process (frames.data(), 4096);
    // The index counts floats, so 2048 skips 1024 frames, about 23 ms, before the output must
    // equal the input.
    for (size_t i = 2048; i < frames.size(); ++i)
        ASSERT_FLOAT_EQ (frames[i], original[i]);

    dsp.setParameter (kFeedback, 100.0f);
    {
        testing_support::ScopedRealtimeCheck realtime;
        dsp.process (frames.data(), 4096);
    }
    EXPECT_FLOAT_EQ (blockOf (dsp).getDelay().feedback, 0.999f);
}

TEST (FlangerBlock, TheSweepNeverTakesTheDelayBelowOneSample)
{
    xfx::FlangerDsp dsp;
    std::vector<float> frame = {0.0f, 0.0f};
    // Half the sweep is taken off the time, and at least one sample, 1000/44100 = 0.0227 ms, must
    // remain. Whichever of the two was set last is kept and the other one moves.
    dsp.setParameter (kTime, 1.0f);
    dsp.process (frame.data(), 1);
    EXPECT_NEAR (dsp.getParameter (kSweep), 1.9546, 1e-4); // cut to 2 × (1 − 1000/44100)
    dsp.setParameter (kSweep, 5.0f);
    dsp.process (frame.data(), 1);
    EXPECT_NEAR (dsp.getParameter (kTime), 2.5227, 1e-4); // moved up to 2.5 + 1000/44100
}

TEST (FlangerBlock, SpeedIsTheLfoPeriodAndAChangeGlidesWithAContinuousPhase)
{
    xfx::FlangerDsp dsp;
    auto frames = fx_test::stereoConstant (512, 0.0f);
    dsp.process (frames.data(), 512);
    // The default period of 5000 ms gives 0.2 Hz.
    EXPECT_NEAR (blockOf (dsp).getSine().frequency, 0.2, 1e-9);

    dsp.setParameter (kSpeed, 1000.0f);
    double previous = blockOf (dsp).getSine().position (blockOf (dsp).getNow());
    // 441 frames are 10 ms at 44.1 kHz, the length of the glide. Processing one frame at a time
    // lets the phase be read after each sample. At 1 Hz it advances by 1/44100, about 0.000023 of
    // a cycle, so the limit of 1e-4 leaves room for the motion but not for a jump.
    for (int i = 0; i < 441; ++i)
    {
        std::vector<float> frame = {0.0f, 0.0f};
        dsp.process (frame.data(), 1);
        const double now = blockOf (dsp).getSine().position (blockOf (dsp).getNow());
        EXPECT_LT (std::abs (now - previous), 1e-4); // no jump in phase
        previous = now;
    }
    EXPECT_NEAR (blockOf (dsp).getSine().frequency, 1.0, 1e-6); // 10 ms later: there
}

TEST (FlangerBlock, FiveMillisecondsAre240SamplesAt48k)
{
    xfx::FlangerDsp dsp;
    dsp.setSampleRate (48000);
    dsp.setParameter (kSweep, 1.0f);
    dsp.setParameter (5, 0.0f); // no depth: the delay is "Time"
    auto frames = fx_test::stereoConstant (256, 0.0f);
    dsp.process (frames.data(), 256);
    // The default time of 5 ms times 48 samples per millisecond is 240. Any depth left on would
    // move the delay away from it.
    EXPECT_FLOAT_EQ (blockOf (dsp).getDelay().delaySamples, 240.0f);
}

} // namespace flanger_block_test
