#include "effects/DelayBlock.h"
#include "effects/DelayDsp.h"
#include "effects/tests/support/BlockSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace delay_block_test
{

// Visible indexes of the delay wrapper: 0 WetDry, 1 Time, 2 Feedback, 3 LowPassFrequency, 4 Q,
// 5 TimeEnvelop, 6 BandPassWetDry, 7 BandPassFrequency, 8 BandPassQ.
constexpr int kWetDry = 0, kTime = 1, kFeedback = 2, kQ = 4, kEnvelop = 5;
constexpr double kRate = 44100.0;

const xfx::DelayBlock& blockOf (xfx::Dsp& dsp)
{
    return static_cast<const xfx::DelayBlock&> (dsp.getInstance());
}

/** A click at frame 0 followed by silence. */
std::vector<float> click (int n)
{
    auto frames = fx_test::stereoConstant (n, 0.0f);
    frames[0] = frames[1] = 0.5f;
    return frames;
}

TEST (DelayBlock, LinesHoldMoreThan12Point8SecondsAndTheLimiterIsFixed)
{
    xfx::DelayDsp dsp;
    const auto& line = blockOf (dsp).getLine (0, 0);
    EXPECT_EQ (line.length, 564481);
    EXPECT_GE (line.getCapacity(), line.length + 1);
    const auto& limiter = blockOf (dsp).getLimiter();
    EXPECT_FLOAT_EQ (limiter.threshold, 1.0f);
    EXPECT_FLOAT_EQ (limiter.trim, 1.0f);
    EXPECT_FLOAT_EQ (limiter.attack, 0.5011872f);
    EXPECT_FLOAT_EQ (limiter.release, 0.0050118723f);
}

TEST (DelayBlock, TimeZeroPassesTheInputAndLongTimesAreHeldAt12800)
{
    xfx::DelayDsp dsp;
    dsp.setParameter (kTime, 0.0f);
    dsp.setParameter (kQ, 0.0f);
    auto warm = fx_test::stereoConstant (4096, 0.0f);
    dsp.process (warm.data(), 4096);
    EXPECT_EQ (blockOf (dsp).getLine (0, 0).delaySamples, 0.0f);
    EXPECT_EQ (blockOf (dsp).getLine (1, 1).feedback, 0.0f);

    dsp.setParameter (kTime, 20000.0f);
    dsp.process (warm.data(), 16);
    EXPECT_EQ (dsp.getInstance().getValue (2), 12800.0f);

    dsp.setParameter (kFeedback, 1.0f);
    dsp.process (warm.data(), 16);
    for (int pair = 0; pair < 2; ++pair)
        for (int i = 0; i < 2; ++i)
            EXPECT_FLOAT_EQ (blockOf (dsp).getLine (pair, i).feedbackSetting, 0.999f);

    dsp.setParameter (kEnvelop, 400.0f);
    dsp.process (warm.data(), 16);
    EXPECT_EQ (dsp.getParameter (kEnvelop), 25.0f);
}

TEST (DelayBlock, EchoesComeAtTheDelayTimeAndANewTimeFadesThemInAgain)
{
    xfx::DelayDsp dsp;
    dsp.setParameter (kTime, 100.0f);
    dsp.setParameter (kFeedback, 0.0f);
    dsp.setParameter (kWetDry, 0.5f);
    dsp.setParameter (kQ, 0.0f); // the low-pass passes its input
    auto warm = fx_test::stereoConstant (8192, 0.0f);
    dsp.process (warm.data(), 8192);

    // A click and its echo 100 ms later, at the wet gain of mix 0.5 (wet 1, dry 1).
    auto frames = click (8192);
    {
        testing_support::ScopedRealtimeCheck realtime;
        dsp.process (frames.data(), 8192);
    }
    EXPECT_NEAR (frames[0], 0.5f, 1e-6);
    EXPECT_NEAR (fx_test::rms (frames, 0, 100, 4400), 0.0, 1e-6);
    EXPECT_NEAR (frames[2 * 4410], 0.5f, 1e-3);

    // A new time: for the first 25 ms the wet path carries the undelayed input.
    dsp.setParameter (kTime, 50.0f);
    auto tone = fx_test::stereoConstant (4410, 0.25f);
    dsp.process (tone.data(), 4410);
    EXPECT_NEAR (tone[2 * 100], 0.5f, 1e-3); // dry 0.25 + the undelayed 0.25 on the wet side
    EXPECT_GT (tone[2 * 2000], 0.26f);       // 45 ms: the echoes of the silence before fade in
    EXPECT_LT (tone[2 * 2000], 0.35f);
    EXPECT_NEAR (tone[2 * 3000], 0.5f, 1e-3); // 68 ms: the echo of the constant, fully faded in
}

TEST (DelayBlock, OffItGlidesTheMixToAHalfWhileTheEchoesDecay)
{
    xfx::DelayDsp dsp;
    dsp.setParameter (kTime, 50.0f);
    dsp.setParameter (kFeedback, 0.5f);
    dsp.setParameter (kWetDry, 1.0f);
    dsp.setParameter (kQ, 0.0f);
    auto frames = fx_test::stereoSine (8820, 440.0, kRate);
    dsp.process (frames.data(), 8820);
    // Fully wet: the dry signal is gone.
    auto tone = fx_test::stereoSine (8820, 440.0, kRate);
    dsp.process (tone.data(), 8820);

    dsp.deactivate();
    auto after = fx_test::stereoSine (8820, 440.0, kRate);
    dsp.process (after.data(), 8820);
    auto later = fx_test::stereoSine (44100, 440.0, kRate);
    dsp.process (later.data(), 44100);
    const auto dry = fx_test::stereoSine (44100, 440.0, kRate);
    // Mix 0.5: the dry signal at full level again, the echoes fading out under it.
    double diff = 0.0;
    for (int i = 40000; i < 44100; ++i)
        diff = std::max (diff, double (std::abs (later[2 * i] - dry[2 * i])));
    EXPECT_LT (diff, 1e-3);
}

} // namespace delay_block_test
