/*
 * Drives the ladder low-pass through its wrapper and reads the inner filter to see what the
 * visible parameters became. The tests process at least one frame between setting a parameter and
 * reading its effect. Blocks are interleaved stereo, so frame n has its right sample at 2n + 1.
 * The ladder numbers its values differently from the wrapper: the wrapper's 1, Freq, is read back
 * as the ladder's 2.
 */
#include "effects/LadderLowPass.h"
#include "effects/LowPassDsp.h"
#include "effects/tests/support/BlockSignals.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace ladder_low_pass_test
{

// Visible indexes of the low-pass wrapper: 0 mix, 1 Freq, 2 Rez, 3 Sat Color, 4 Sat Amount.
constexpr int kMix = 0, kFreq = 1, kRez = 2, kColor = 3, kAmount = 4;

// The cast is unchecked, so the wrapper passed in must hold a ladder.
xfx::LadderLowPass& ladderOf (xfx::Dsp& dsp)
{
    return static_cast<xfx::LadderLowPass&> (dsp.getInstance());
}

TEST (LadderLowPass, ResonanceSpansPointFourToTwo)
{
    xfx::LowPassDsp dsp;
    std::vector<float> frame = {0.0f, 0.0f};
    dsp.setParameter (kRez, 0.0f);
    dsp.process (frame.data(), 1);
    EXPECT_FLOAT_EQ (ladderOf (dsp).getResonance(), 0.4f);
    EXPECT_FLOAT_EQ (5.0f - ladderOf (dsp).getResonance(), 4.6f); // × k: 1.84
    dsp.setParameter (kRez, 1.0f);
    dsp.process (frame.data(), 1);
    EXPECT_FLOAT_EQ (ladderOf (dsp).getResonance(), 2.0f); // (5 − 2) × 2 = 6
}

TEST (LadderLowPass, ZeroSaturationIsTheIdentityAndColourSetsTheCurve)
{
    EXPECT_EQ (xfx::LadderLowPass::saturate (0.8, 0.0, 1.2f), 0.8);
    // At full amount the curve is x − x³ / c, here 0.5 − 0.125 / 1.2 ≈ 0.396. A larger c bends
    // less, so colour 1 (c = 1.2) saturates far more than colour 0 (c = 30).
    EXPECT_NEAR (xfx::LadderLowPass::saturate (0.5, 1.0, 1.2f), 0.5 - 0.125 / 1.2, 1e-6);

    xfx::LowPassDsp dsp;
    std::vector<float> frame = {0.0f, 0.0f};
    dsp.setParameter (kColor, 1.0f);
    dsp.process (frame.data(), 1);
    EXPECT_FLOAT_EQ (ladderOf (dsp).getSaturation(), 1.2f);
    dsp.setParameter (kColor, 0.0f);
    dsp.process (frame.data(), 1);
    EXPECT_FLOAT_EQ (ladderOf (dsp).getSaturation(), 30.0f);
}

TEST (LadderLowPass, WetDryZeroPassesTheInputAndOnlyTheLadderIsLimited)
{
    xfx::LowPassDsp dsp;
    dsp.setParameter (kMix, 0.0f);
    auto frames = fx_test::stereoConstant (2048, 0.0f);
    dsp.process (frames.data(), 2048); // the mix glides to 0
    auto loud = fx_test::stereoConstant (64, 3.0f);
    dsp.process (loud.data(), 64);
    // Index 127 is the right sample of the last of 64 frames. The dry path keeps 3.0, above full
    // scale, without limiting.
    EXPECT_EQ (loud[127], 3.0f);

    dsp.setParameter (kMix, 1.0f);
    frames = fx_test::stereoConstant (4096, 3.0f);
    {
        testing_support::ScopedRealtimeCheck realtime;
        dsp.process (frames.data(), 4096);
    }
    EXPECT_LE (std::abs (frames[8191]), 1.0f); // the wet path sees at most full scale
}

TEST (LadderLowPass, AFreqChangeActsAtTheNextSampleAndPassesLowsNotHighs)
{
    constexpr double fs = 44100.0;
    xfx::LowPassDsp dsp;
    dsp.setParameter (kMix, 1.0f);
    // The cut-off lies between the two test tones, 100 Hz and 5000 Hz. The level is taken over
    // 4096 to 8192 so that the start-up does not count.
    dsp.setParameter (kFreq, 400.0f);
    auto low = fx_test::stereoSine (8192, 100.0, fs);
    dsp.process (low.data(), 8192);
    auto high = fx_test::stereoSine (8192, 5000.0, fs);
    dsp.process (high.data(), 8192);
    EXPECT_GT (fx_test::goertzel (low, 0, 4096, 8192, 100.0, fs), 0.2);
    EXPECT_LT (fx_test::goertzel (high, 0, 4096, 8192, 5000.0, fs), 0.005);

    std::vector<float> frame = {0.0f, 0.0f};
    dsp.process (frame.data(), 1);
    dsp.setParameter (kFreq, 8000.0f);
    dsp.process (frame.data(), 1);
    EXPECT_EQ (ladderOf (dsp).getValue (2), 8000.0f);
}

TEST (LadderLowPass, SwitchingOffAndOnRestoresRezAndSatColor)
{
    xfx::LowPassDsp dsp;
    std::vector<float> frame = {0.0f, 0.0f};
    // Both values differ from the defaults, otherwise the reset could not be seen.
    dsp.setParameter (kRez, 0.9f);
    dsp.setParameter (kColor, 0.7f);
    dsp.process (frame.data(), 1);
    dsp.deactivate();
    dsp.activate();
    // Resonance is 0.4 + 1.6 × Rez, so 0.88 means Rez is back at 0.3.
    EXPECT_FLOAT_EQ (ladderOf (dsp).getResonance(), 0.88f);
    EXPECT_FLOAT_EQ (ladderOf (dsp).getValue (3), 0.3f);
    EXPECT_FLOAT_EQ (ladderOf (dsp).getValue (4), 0.2f);
    EXPECT_FLOAT_EQ (dsp.getParameter (kRez), 0.3f);
    (void)kAmount;
}

} // namespace ladder_low_pass_test
