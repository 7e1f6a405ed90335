#include "effects/LoopRollUnit.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace loop_roll_unit_test
{

/** A distinct value for every frame, so a copied frame can be told where it came from. */
float inputAt (int64_t t)
{
    return static_cast<float> (std::sin (0.001 * static_cast<double> (t)) * 0.5 +
                               1e-6 * static_cast<double> (t % 1000));
}

/** Feeds the unit blocks of a running input and keeps what comes out (channel 0; channel 1 is the
    negated input). */
struct Roll
{
    audio::LoopRollUnit unit;
    int blockSize;
    std::vector<float> in, out;
    juce::AudioBuffer<float> block;

    Roll (bool slip, double rate, int frames = 512) : unit (2, slip), blockSize (frames), block (2, frames)
    {
        unit.prepare ({rate, frames});
    }

    void run (int64_t frames, int size = 0)
    {
        size = size > 0 ? size : blockSize;
        for (int64_t done = 0; done < frames; done += size)
        {
            const int n = static_cast<int> (std::min<int64_t> (size, frames - done));
            juce::AudioBuffer<float> piece (block.getArrayOfWritePointers(), 2, n);
            for (int i = 0; i < n; ++i)
            {
                const float v = inputAt (static_cast<int64_t> (in.size()) + i);
                piece.setSample (0, i, v);
                piece.setSample (1, i, -v);
            }
            {
                testing_support::ScopedRealtimeCheck realtime;
                unit.process (piece);
            }
            for (int i = 0; i < n; ++i)
            {
                in.push_back (inputAt (static_cast<int64_t> (in.size())));
                out.push_back (piece.getSample (0, i));
                ASSERT_EQ (piece.getSample (1, i), -out.back());
            }
        }
    }

    /** True when the output repeats with `period` over [from, to). */
    bool repeats (size_t from, size_t to, size_t period) const
    {
        for (size_t t = from; t + period < to; ++t)
            if (out[t] != out[t + period])
                return false;
        return true;
    }
};

TEST (LoopRollUnit, TheLoopLengthIsTheRequestedFramesRoundedToTheFrameAndAtLeast32)
{
    struct Case
    {
        double rate, ms;
        int requested, loop;
    };
    for (const auto& c : {Case{48000.0, 250.0, 12000, 12000}, Case{44100.0, 250.0, 11025, 11025},
                          Case{44100.0, 0.5, 22, 32}, Case{44100.0, 0.0, 0, 32}, Case{44100.0, -5.0, 0, 32}})
    {
        SCOPED_TRACE (c.ms);
        Roll roll (false, c.rate);
        roll.unit.setLengthMs (c.ms);
        roll.unit.startRoll();
        roll.run (2048); // returns: a loop without frames would never leave its render loop
        EXPECT_EQ (roll.unit.getRoller().getRequestedLength(), c.requested);
        EXPECT_EQ (roll.unit.getRoller().getLoopLength(), c.loop);
    }
}

TEST (LoopRollUnit, EveryRepeatBeginsOnTheBeatGridToTheFrameAtEveryRate)
{
    // A roll of a beat's division at 120 and 128 BPM: the k-th repeat must begin k lengths after the roll's
    // start, rounded to the frame, however the length falls against the rate (no drift over the repeats).
    struct Case
    {
        double rate, ms;
    };
    for (const auto& c : {Case{48000.0, 500.0}, Case{44100.0, 500.0}, Case{44100.0, 125.0},
                          Case{44100.0, 62.5}, Case{22050.0, 250.0}, Case{22050.0, 62.5},
                          Case{96000.0, 117.1875}, Case{48000.0, 117.1875}, Case{44100.0, 468.75}})
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.ms) + " ms");
        Roll roll (false, c.rate, 500);
        roll.run (700);
        roll.unit.setLengthMs (c.ms);
        roll.unit.startRoll();
        const auto exact = c.rate * c.ms / 1000.0;
        roll.run ((int64_t)(exact * 9.0) + 1000);
        const size_t s = 700; // where the roll started
        for (int k = 1; k <= 8; ++k)
        {
            // After the boundary's blend the repeat plays the recording's frame 256 on.
            const auto boundary = s + (size_t)std::llround (k * exact);
            EXPECT_EQ (roll.out[boundary + 256], roll.in[s + 256]) << "repeat " << k;
            EXPECT_EQ (roll.out[boundary - 1],
                       roll.in[s + (size_t)(std::llround (k * exact) - std::llround ((k - 1) * exact)) - 1])
                << "the frame before repeat " << k;
        }
    }
}

TEST (LoopRollUnit, TheFirstPassIsLiveThenEveryCycleBlendsTheLoopStartIn)
{
    Roll roll (false, 44100.0);
    roll.run (1000);
    roll.unit.startRoll();
    roll.run (11025 * 4);
    const size_t s = 1000; // where the roll started
    for (size_t t = 0; t < s + 11025; ++t)
        ASSERT_EQ (roll.out[t], roll.in[t]) << t;

    const float* fadeIn = roll.unit.getRoller().getFadeIn();
    for (size_t i = 0; i < 256; ++i)
    {
        const float curve = std::pow (static_cast<float> (i) / 256.0f, 0.4f);
        ASSERT_EQ (fadeIn[i], curve);
        const float expected = curve * roll.in[s + i] + (1.0f - curve) * roll.in[s + 11025 + i];
        ASSERT_NEAR (roll.out[s + 11025 + i], expected, 1e-6f) << i;
    }
    for (size_t i = 256; i < 11025; ++i)
        ASSERT_EQ (roll.out[s + 11025 + i], roll.in[s + i]) << i;
    EXPECT_TRUE (roll.repeats (s + 11025, roll.out.size(), 11025));
    EXPECT_TRUE (roll.unit.getRoller().isLooping());
}

TEST (LoopRollUnit, AStopReturnsTheLiveBlockInTheBlockItIsSeen)
{
    Roll roll (false, 44100.0);
    roll.unit.startRoll();
    roll.run (30000);
    roll.unit.stopRoll();
    const size_t stoppedAt = roll.out.size();
    roll.run (512);
    for (size_t t = stoppedAt; t < roll.out.size(); ++t)
        ASSERT_EQ (roll.out[t], roll.in[t]);
    EXPECT_FALSE (roll.unit.isRolling());
    EXPECT_EQ (roll.unit.getCapture().getWriteCursor().index, 0);

    // A new roll records afresh: live again for its first loop.
    roll.unit.startRoll();
    const size_t restart = roll.out.size();
    roll.run (11025);
    for (size_t t = restart; t < roll.out.size(); ++t)
        ASSERT_EQ (roll.out[t], roll.in[t]);
}

TEST (LoopRollUnit, InSlipModeAShorterLengthAppliesAtOnceAndReCutsTheLoopFromTheLiveInput)
{
    Roll roll (true, 44100.0);
    roll.unit.startRoll();
    roll.run (11025 + 1024);
    ASSERT_TRUE (roll.unit.getRoller().isLooping());

    roll.unit.setLengthMs (100.0);
    EXPECT_EQ (roll.unit.getLengthMs(), 100.0);
    EXPECT_TRUE (roll.unit.isLengthPending());
    const size_t changedAt = roll.out.size();
    roll.run (11025 * 3);
    EXPECT_FALSE (roll.unit.isLengthPending());
    EXPECT_EQ (roll.unit.getRoller().getLoopLength(), 4410);

    // Find the cut: from there (after the blend) the new loop plays the live input once.
    size_t cut = changedAt;
    while (cut + 6000 < roll.out.size() &&
           !std::equal (roll.out.begin() + static_cast<ptrdiff_t> (cut + 256),
                        roll.out.begin() + static_cast<ptrdiff_t> (cut + 4410),
                        roll.in.begin() + static_cast<ptrdiff_t> (cut + 256)))
        ++cut;
    ASSERT_LT (cut + 6000, roll.out.size()) << "no re-cut from the live input";
    EXPECT_LE (cut, changedAt + 11025);
    EXPECT_TRUE (roll.repeats (cut + 4410, roll.out.size(), 4410));
}

TEST (LoopRollUnit, InSlipModeALongerLengthWaitsForTheBoundary)
{
    Roll roll (true, 44100.0);
    roll.unit.startRoll();
    roll.run (11025 + 1024);
    roll.unit.setLengthMs (500.0);
    EXPECT_EQ (roll.unit.getLengthMs(), 250.0);
    EXPECT_TRUE (roll.unit.isLengthPending());
    roll.run (11025);
    EXPECT_EQ (roll.unit.getLengthMs(), 500.0);
    EXPECT_FALSE (roll.unit.isLengthPending());

    // Before a loop runs a longer length applies at once, and not a number changes nothing.
    Roll fresh (true, 44100.0);
    fresh.unit.setLengthMs (500.0);
    EXPECT_EQ (fresh.unit.getLengthMs(), 500.0);
    fresh.unit.setLengthMs (std::nan (""));
    EXPECT_EQ (fresh.unit.getLengthMs(), 500.0);
    EXPECT_FALSE (fresh.unit.isLengthPending());
}

TEST (LoopRollUnit, ALengthIsLimitedTo12800MsAndNotANumberIsIgnored)
{
    audio::LoopRollUnit unit (2, false);
    unit.setLengthMs (std::nan (""));
    EXPECT_EQ (unit.getLengthMs(), 250.0);
    unit.setLengthMs (13700.0);
    EXPECT_EQ (unit.getLengthMs(), 12800.0);
}

TEST (LoopRollUnit, ALoopShorterThanABlendReSeeksInsideIt)
{
    Roll roll (false, 44100.0);
    roll.unit.setLengthMs (2.0); // 88.2 frames: passes of 88 and 89
    roll.unit.startRoll();
    roll.run (4096, 100);
    EXPECT_GE (roll.unit.getRoller().getLoopLength(), 88);
    EXPECT_LE (roll.unit.getRoller().getLoopLength(), 89);
    // Every boundary blend is cut short by the next boundary: no blend ever completes.
    EXPECT_FALSE (roll.unit.getRoller().isLooping());
    EXPECT_EQ (roll.unit.getRoller().getState(), audio::LoopRoller::blendingIn);
    for (size_t t = 0; t < 88; ++t)
        ASSERT_EQ (roll.out[t], roll.in[t]);
    const float curve = std::pow (1.0f / 256.0f, 0.4f);
    EXPECT_NEAR (roll.out[89], curve * roll.in[1] + (1.0f - curve) * roll.in[89], 1e-6f);
    for (float v : roll.out)
        ASSERT_LE (std::fabs (v), 1.01f);
}

TEST (LoopRollUnit, PreparedAtRateZeroItPassesBlocksUnchanged)
{
    Roll roll (false, 0.0);
    roll.unit.startRoll();
    roll.run (2048);
    EXPECT_EQ (roll.out, roll.in);
    EXPECT_EQ (roll.unit.getCapture().getFrames(), 0);
}

} // namespace loop_roll_unit_test
