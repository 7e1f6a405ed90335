/*
 * Drives ScratchMethod straight from a counting test source and compares both the output and the
 * number of input frames pulled. The method fetches input ahead of what it plays, five frames at
 * speed 1 and 100 at speed 20, and the tests follow what becomes of that stock when the speed, the
 * source or the gain changes. Sources whose samples equal their frame index expose the position
 * being played, and sines expose phase, pitch and level. Speeds are mostly set with a ramp time of
 * 0 so that positions can be worked out exactly.
 */
#include "audio/ScratchMethod.h"

#include "audio/tests/support/StretchTestSignals.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

/** Renders frames stereo frames from the method and returns the left channel. */
std::vector<float> renderScratch (brio::ScratchMethod& method, int frames)
{
    std::vector<float> interleaved ((size_t)frames * 2);
    // This is an EXPECT because gtest's ASSERT macros return without a value, which doesn't
    // compile in a function that returns a vector.
    EXPECT_EQ (method.process (interleaved.data(), frames), frames);
    std::vector<float> left ((size_t)frames);
    for (int f = 0; f < frames; ++f)
        left[(size_t)f] = interleaved[(size_t)(2 * f)];
    return left;
}

// Makes each output value readable as an input position; a float holds whole numbers exactly up to
// 2^24, far beyond the frames used here.
float frameIndexSample (long frame)
{
    return (float)frame;
}

} // namespace

TEST (ScratchMethod, ReproducesTheInputAtSpeedOnePullingEachPieceOnceWithItsLookAhead)
{
    stretch_test::FunctionSource source (stretch_test::sine (440.0, 44100.0));
    brio::ScratchMethod method (2);
    method.setSource (&source, true);

    std::vector<float> interleaved (2 * 1000);
    ASSERT_EQ (method.process (interleaved.data(), 1000), 1000);
    const auto input = stretch_test::sine (440.0, 44100.0);
    for (int f = 0; f < 1000; ++f)
    {
        ASSERT_NEAR (interleaved[(size_t)(2 * f)], input (f), 1e-6) << f;
        ASSERT_NEAR (interleaved[(size_t)(2 * f + 1)], input (f), 1e-6) << f;
    }

    // One pull for the whole call: its frames and the kernel's five frames ahead.
    EXPECT_EQ (source.requests, (std::vector<int>{1000 + 5}));
}

TEST (ScratchMethod, HoldsSpeedsAboveTwentyAtTwenty)
{
    stretch_test::FunctionSource source (frameIndexSample);
    brio::ScratchMethod method (2);
    method.setSource (&source, true);
    method.setSpeed (25.0f, 0.0f);
    EXPECT_EQ (method.getSpeed(), 20.0f);

    // The first render also builds up the look-ahead, so it is kept out of the measurement. After
    // it the stock is full, and 80 frames pull just the 80 * 20 = 1600 they step over.
    renderScratch (method, 8);
    const long afterFirst = source.position;
    renderScratch (method, 80);
    EXPECT_EQ (source.position - afterFirst, 80 * 20) << "every output frame steps over 20 input frames";
}

TEST (ScratchMethod, CountsTheInputFramesItFetchedUntilAsked)
{
    stretch_test::FunctionSource source (frameIndexSample);
    brio::ScratchMethod method (2);
    method.setSource (&source, true);
    EXPECT_EQ (method.takeConsumedInputFrames(), 0);

    renderScratch (method, 100);
    // Compared with the source's own position rather than with 100, because frames fetched ahead
    // count as consumed too.
    EXPECT_EQ (method.takeConsumedInputFrames(), (int)source.position);
    EXPECT_EQ (method.takeConsumedInputFrames(), 0) << "taking the count clears it";

    // Across speed changes and a reset the count stays what the input gave.
    const long before = source.position;
    method.setSpeed (7.5f, 0.0f);
    renderScratch (method, 64);
    // A reset must not touch the count, since the source has already moved past the frames it
    // gave.
    method.reset();
    method.setSpeed (0.5f, 0.0f);
    renderScratch (method, 64);
    EXPECT_EQ (method.takeConsumedInputFrames(), (int)(source.position - before));
}

TEST (ScratchMethod, FetchesNothingAtStandstillAndFadesOut)
{
    for (int curve = 0; curve < brio::ScratchGain::kNumFunctions; ++curve)
    {
        SCOPED_TRACE (curve);
        stretch_test::FunctionSource source (stretch_test::sine (440.0, 44100.0));
        brio::ScratchMethod method (2);
        method.getGain().setFunction (curve);
        method.setSource (&source, true);
        // Playing first gives the method a gain above zero to fade from and input to hold, so the
        // standstill below is entered from real playback.
        renderScratch (method, 256);

        method.setSpeed (0.0f, 0.0f);
        const long before = source.position;
        const auto output = renderScratch (method, 256);
        EXPECT_EQ (source.position, before);
        // The fade may take up the first eight frames; from then on the output must be exactly
        // zero, not merely quiet.
        for (size_t f = 8; f < output.size(); ++f)
            ASSERT_EQ (output[f], 0.0f) << f;
    }
}

TEST (ScratchMethod, KeepsTheInputFetchedAheadWhenTheSpeedDrops)
{
    // One chunk at speed 20 fetches 100 frames beyond where it stops; slowing to 1 plays them instead of
    // skipping to the next fresh input.
    stretch_test::FunctionSource source (frameIndexSample);
    brio::ScratchMethod method (2);
    method.setSource (&source, true);
    // Without this the curve would scale the samples, and they could no longer be read as input
    // positions.
    method.setGainOverride (1.0f); // unity gain at every speed
    method.setSpeed (20.0f, 0.0f);
    renderScratch (method, 8);
    // 8 frames * 20 = 160 stepped over, plus 100 held, makes 260.
    EXPECT_EQ (source.position, 260) << "160 frames stepped over and 100 ahead";

    method.setSpeed (1.0f, 0.0f);
    const auto slow = renderScratch (method, 400);
    // Playback resumes at input frame 160. The held stock covers 160 to 259, and fresh input
    // follows from 260 without a seam; dropping the stock would make the first value 260 instead.
    for (int f = 0; f < 400; ++f)
        ASSERT_NEAR (slow[(size_t)f], 160.0f + (float)f, 1e-3f) << f;
}

TEST (ScratchMethod, PlaysAtFullLevelWithAGainOverrideOfOne)
{
    stretch_test::FunctionSource source (stretch_test::sine (220.0, 44100.0));
    brio::ScratchMethod method (2);
    method.setSource (&source, true);
    method.setSpeed (0.5f, 0.0f);
    const auto quiet = renderScratch (method, 4096);
    // The sine peaks at 0.5 and the gain is 0.5, hence 0.25. Only the second half is measured,
    // after the level has settled.
    EXPECT_NEAR (stretch_test::peak (quiet, 2048, 4096), 0.25f, 0.01f)
        << "curve 0 at speed 0.5 halves the level";

    method.setGainOverride (1.0f);
    const auto full = renderScratch (method, 4096);
    EXPECT_NEAR (stretch_test::peak (full, 2048, 4096), 0.5f, 0.01f);
    // The override changes level alone: at speed 0.5 the 220 Hz tone still plays at 110 Hz.
    EXPECT_NEAR (stretch_test::zeroCrossingFrequency (full, 0, full.size(), 44100.0), 110.0, 0.5);

    method.clearGainOverride();
    const auto again = renderScratch (method, 4096);
    EXPECT_NEAR (stretch_test::peak (again, 2048, 4096), 0.25f, 0.01f);
}

TEST (ScratchMethod, ResetForgetsThePlayedInput)
{
    stretch_test::FunctionSource loud ([] (long) { return 0.8f; });
    stretch_test::FunctionSource silent ([] (long) { return 0.0f; });
    brio::ScratchMethod method (2);
    method.setSource (&loud, true);
    renderScratch (method, 100);

    method.setSource (&silent, true);
    EXPECT_EQ (method.getReadPosition(), 101.0);
    // The loud frames fetched ahead must go with the old source, or they would play before the
    // silence.
    EXPECT_EQ (method.getHeldLookAhead(), 0);
    const auto output = renderScratch (method, 64);
    // The bound lies far below any audible trace of the 0.8 input, yet doesn't insist on an exact
    // zero.
    EXPECT_LT (stretch_test::peak (output, 0, output.size()), 1e-15f);

    // The input needed is the frame count times the speed: 8 * 1 = 8, then 8 * 1.5 = 12.
    EXPECT_EQ (method.getNumInputSamples (8), 8);
    method.setSpeed (1.5f, 0.0f);
    EXPECT_EQ (method.getNumInputSamples (8), 12);
}

TEST (ScratchMethod, ProducesNothingWithoutInput)
{
    brio::ScratchMethod method (2);
    std::vector<float> out (16, 1.0f);
    // Without a source the result is 0 frames rendered, so a caller must look at the return value
    // and not assume that its buffer was filled.
    EXPECT_EQ (method.process (out.data(), 8), 0);
    EXPECT_FALSE (method.hasSource());
}

TEST (ScratchMethod, RendersWithoutAllocating)
{
    stretch_test::FunctionSource source (stretch_test::sine (440.0, 44100.0));
    brio::ScratchMethod method (2);
    method.setSource (&source, true);
    method.setDefaultRampTime (20.0f);
    std::vector<float> out (2 * 512);
    // Created after the vector and the source are set up, so that their allocations fall outside
    // the checked scope, which lasts until the end of the test.
    const testing_support::ScopedRealtimeCheck check;
    for (int block = 0; block < 50; ++block)
    {
        // Cycles through 0, 3.5, 7 and so on up to 21, which covers standstill and a speed above
        // the limit of 20. At 44100 Hz the 20 ms ramp takes 882 frames, longer than a block, so
        // new speeds also arrive in the middle of a ramp.
        method.setSpeed ((float)(block % 7) * 3.5f);
        method.process (out.data(), 512);
    }
}

TEST (ScratchMethod, AtNormalSpeedCopiesItsInputBitForBit)
{
    // Noise with runs of silence and of values too small for the denormal guard to leave alone.
    const auto signal = [] (long frame) -> float
    {
        if ((frame / 300) % 3 == 1)
            return 0.0f;
        if ((frame / 300) % 3 == 2)
            return frame % 2 == 0 ? 1e-30f : -1e-25f;
        return (float)std::sin ((double)frame * 0.731) * 0.8f;
    };
    stretch_test::FunctionSource source (signal);
    brio::ScratchMethod method (2);
    method.setSource (&source, true);

    std::vector<float> interleaved (2 * 4000);
    // Blocks of 500 don't line up with the 300-frame sections, so block edges fall inside noise,
    // silence and tiny values alike.
    for (int done = 0; done < 4000; done += 500)
        ASSERT_EQ (method.process (interleaved.data() + 2 * done, 500), 500);

    int different = 0;
    for (int f = 0; f < 4000; ++f)
    {
        const float expected = signal (f);
        // Compares bytes because == treats 0.0 and -0.0 as equal. Mismatches are counted, so a
        // failure gives one message instead of up to 8000.
        for (int c = 0; c < 2; ++c)
            different += std::memcmp (&interleaved[(size_t)(2 * f + c)], &expected, sizeof (float)) != 0;
    }
    EXPECT_EQ (different, 0);
}

TEST (ScratchMethod, LeavingAndReturningToNormalSpeedNeitherRepeatsNorSkipsAFrame)
{
    // A tone played at full level whatever the speed: each output frame is the tone at the input position
    // it should play, so a repeated or skipped frame shows as a phase step of a whole frame.
    const auto tone = stretch_test::sine (440.0, 44100.0);
    stretch_test::FunctionSource source (tone);
    brio::ScratchMethod method (2);
    method.setSource (&source, true);
    method.setGainOverride (1.0f);

    std::vector<float> played;
    const auto render = [&] (int frames)
    {
        const auto left = renderScratch (method, frames);
        played.insert (played.end(), left.begin(), left.end());
    };

    render (1000);
    method.setSpeed (1.25f, 0.0f);
    render (800);
    method.setSpeed (1.0f, 0.0f);
    render (1000);

    // Input position for each output frame: 800 frames at 1.25 cover exactly 1000 input frames, so
    // normal speed resumes on whole frame 2000. Output frame 1400, for example, plays position
    // 1500. One input frame is about 0.063 radians of the tone, worth up to 0.03 in level, well
    // over the 2e-3 tolerance.
    const auto positionOf = [] (int f) {
        return f < 1000 ? (double)f : f < 1800 ? 1000.0 + (f - 1000) * 1.25 : 2000.0 + (f - 1800);
    };

    // Away from the start, where the kernel still sees the silence before it.
    for (int f = 200; f < (int)played.size(); ++f)
        ASSERT_NEAR (played[(size_t)f], 0.5 * std::sin (2.0 * M_PI * 440.0 * positionOf (f) / 44100.0), 2e-3)
            << "frame " << f;

    // Back at normal speed on a whole frame, the tone is copied through as it came.
    EXPECT_EQ (played[2799], tone (2999));
}
