/*
 * Drives the high-pass through its wrapper and looks at the block inside for the stage count, Q
 * and section frequencies. The block takes up new parameters while it processes, so the tests run
 * some frames between setting and checking. Audio is interleaved stereo.
 */
#include "effects/CascadedHighPass.h"
#include "effects/HiPassDsp.h"
#include "effects/tests/support/BlockSignals.h"

#include <gtest/gtest.h>

namespace cascaded_high_pass_test
{

// Visible indexes of the high-pass wrapper: 0 mix, 1 Frequency, 2 Resonance, 3 Stages, 4 Spread.
constexpr int kMix = 0, kFreq = 1, kRez = 2, kStages = 3, kSpread = 4;

const xfx::CascadedHighPass& blockOf (xfx::Dsp& dsp)
{
    return static_cast<const xfx::CascadedHighPass&> (dsp.getInstance());
}

void settle (xfx::Dsp& dsp)
{
    std::vector<float> frame = {0.0f, 0.0f};
    dsp.process (frame.data(), 1);
}

TEST (CascadedHighPass, StagesResonanceAndSpreadPlaceTheSections)
{
    xfx::HiPassDsp dsp;
    dsp.setParameter (kStages, 1.0f);
    dsp.setParameter (kRez, 0.5f);
    settle (dsp);
    EXPECT_EQ (blockOf (dsp).getStageCount(), 1);
    EXPECT_DOUBLE_EQ (blockOf (dsp).getQ(), 6.0);

    dsp.setParameter (kStages, 4.0f);
    dsp.setParameter (kSpread, 50.0f);
    settle (dsp);
    // The values fit 65 Hz moved by +1/8, -2/8, +3/8 and -4/8 in turn; the last would be 32.5 and
    // is held at 35.
    const double expected[] = {73.125, 48.75, 89.375, 35.0};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR (blockOf (dsp).getSectionFrequency (i), expected[i], 1e-9);

    // A fractional stage count is cut, not rounded, so 2.9 gives 2; further down, 40 is held at
    // 10.
    dsp.setParameter (kStages, 2.9f);
    settle (dsp);
    EXPECT_EQ (blockOf (dsp).getStageCount(), 2);
    dsp.setParameter (kStages, 40.0f);
    settle (dsp);
    EXPECT_EQ (blockOf (dsp).getStageCount(), 10);
}

TEST (CascadedHighPass, CutsLowsAndOffPassesTheInputEvenFullyWet)
{
    constexpr double fs = 44100.0;
    xfx::HiPassDsp dsp;
    dsp.setParameter (kFreq, 1000.0f);
    auto warm = fx_test::stereoConstant (4096, 0.0f);
    dsp.process (warm.data(), 4096);
    auto low = fx_test::stereoSine (8192, 100.0, fs);
    dsp.process (low.data(), 8192);
    // Measuring from frame 4096 leaves out the transient at the start of the tone.
    EXPECT_LT (fx_test::goertzel (low, 1, 4096, 8192, 100.0, fs), 1e-4);

    dsp.deactivate();
    auto again = fx_test::stereoSine (512, 100.0, fs);
    const auto original = again;
    dsp.process (again.data(), 512);
    EXPECT_EQ (again, original);
    (void)kMix;
}

TEST (CascadedHighPass, SwitchingOnStartsEverySectionFromSilence)
{
    xfx::HiPassDsp fresh, reused;
    // Both instances process 2048 frames, so whatever moves with time stands at the same point in
    // each. What differs is the signal left in the sections, and the restart must wipe it for the
    // outputs to be exactly equal.
    auto silence = fx_test::stereoConstant (2048, 0.0f);
    fresh.process (silence.data(), 2048);
    auto noise = fx_test::stereoSine (2048, 3333.0, 44100.0);
    reused.process (noise.data(), 2048);
    reused.deactivate();
    reused.activate();
    auto a = fx_test::stereoSine (256, 440.0, 44100.0);
    auto b = a;
    fresh.process (a.data(), 256);
    reused.process (b.data(), 256);
    EXPECT_EQ (a, b);
}

TEST (CascadedHighPass, AFreqSetWhileProcessingStaysTheTarget)
{
    xfx::HiPassDsp dsp;
    dsp.setParameter (kFreq, 2000.0f);
    auto frames = fx_test::stereoConstant (64, 0.0f);
    dsp.process (frames.data(), 64);
    EXPECT_EQ (dsp.getParameter (kFreq), 2000.0f);
    EXPECT_EQ (blockOf (dsp).getGlideFrequency(), 2000.0f);
    // Index 2 of the block is the parameter the wrapper shows as 1. If process wrote back a copy
    // taken earlier, the 300 would be lost.
    dsp.getInstance().setValue (2, 300.0f); // as a set landing in the middle of a call would
    dsp.process (frames.data(), 32);
    EXPECT_EQ (dsp.getInstance().getValue (2), 300.0f);
    EXPECT_EQ (blockOf (dsp).getGlideFrequency(), 300.0f);
}

} // namespace cascaded_high_pass_test
