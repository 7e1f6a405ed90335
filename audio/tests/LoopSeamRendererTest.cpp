/*
 * Measures the gain curve that the renderer lays over audio near the ends of a loop. Each test
 * sets up a fade length, loop bounds and direction, renders a piece of ones at a chosen position
 * and reads the weights straight from the result. The fade is limited to half the loop, and the
 * position given to render decides which part of the curve a piece receives. Skipping a fade-in is
 * the one piece of state that a render call uses up.
 */
#include "audio/LoopSeamRenderer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using brio::LoopSeamRenderer;

/** The weights a piece of ones comes out with. */
std::vector<double> seamWeights (LoopSeamRenderer& renderer, int numSamples, juce::int64 position)
{
    std::vector<float> ones ((size_t)numSamples, 1.0f);
    std::vector<float> otherChannel ((size_t)numSamples, 1.0f);
    // render is given no channel count; the null pointer ends the list.
    float* channels[] = {ones.data(), otherChannel.data(), nullptr};
    renderer.render (channels, numSamples, position);
    // Both channels must get the same weights, which is why returning the first one is enough.
    EXPECT_EQ (ones, otherChannel);
    return {ones.begin(), ones.end()};
}

LoopSeamRenderer makeSeamRenderer (juce::int64 fade, juce::int64 start, juce::int64 end,
                                   bool reversed = false)
{
    LoopSeamRenderer renderer (fade);
    renderer.setLoopStart (start);
    renderer.setLoopEnd (end);
    renderer.setReversed (reversed);
    return renderer;
}

TEST (LoopSeamRenderer, ShortLoopFadesOverHalfItsLengthAtEachEnd)
{
    // The loop has 100 frames, so the 220 asked for is cut to 100 / 2 = 50.
    auto renderer = makeSeamRenderer (220, 1000, 1100);
    EXPECT_EQ (renderer.getFadeLength(), 50);

    const auto weights = seamWeights (renderer, 100, 1000);

    for (int i = 0; i < 100; ++i)
    {
        // The weight rises as i / 50 and falls as (100 - i) / 50: 0.5 at sample 25, 1 at sample 50
        // and 0.02 at sample 99. It starts at exactly 0 but does not reach 0 at the end.
        const auto expected = i < 50 ? i / 50.0 : (100 - i) / 50.0;
        ASSERT_NEAR (weights[(size_t)i], expected, 1.0e-6) << "sample " << i;
    }

    EXPECT_EQ (weights.front(), 0.0);
    EXPECT_NEAR (weights.back(), 1.0 / 50.0, 1.0e-7);
}

TEST (LoopSeamRenderer, LongLoopKeepsTheConfiguredFadeAndLeavesTheMiddleAlone)
{
    auto renderer = makeSeamRenderer (220, 0, 10000);
    EXPECT_EQ (renderer.getFadeLength(), 220);

    // A piece from inside the fade-in zone into the plain middle.
    const auto weights = seamWeights (renderer, 300, 100);
    EXPECT_NEAR (weights[0], 100.0 / 220.0, 1.0e-6);
    // The piece starts at frame 100, so index 119 is frame 219, the last one inside the fade.
    // Index 120 is frame 220, where the weight is exactly 1.
    EXPECT_NEAR (weights[119], 219.0 / 220.0, 1.0e-6);
    EXPECT_EQ (weights[120], 1.0);
    EXPECT_EQ (weights[299], 1.0);

    // A piece wholly in the middle is untouched.
    for (auto w : seamWeights (renderer, 1000, 3000))
        ASSERT_EQ (w, 1.0);
}

TEST (LoopSeamRenderer, BackwardsPlayFadesInFromTheLoopEndAndOutTowardsItsStart)
{
    auto renderer = makeSeamRenderer (220, 1000, 1100, true);
    // Backwards, a piece at position 1100 holds the samples just below it, played downwards.
    const auto weights = seamWeights (renderer, 100, 1100);

    EXPECT_EQ (weights.front(), 0.0);
    // Sample i is frame 1099 - i here, yet the weight still rises with i in playing order: 25 / 50
    // = 0.5.
    EXPECT_NEAR (weights[25], 0.5, 1.0e-6);
    EXPECT_NEAR (weights.back(), 1.0 / 50.0, 1.0e-7);
}

TEST (LoopSeamRenderer, SkippedFadeInAppliesToOneRenderOnly)
{
    auto renderer = makeSeamRenderer (220, 0, 1000);
    renderer.skipNextFadeIn();
    // The same piece is rendered twice: the first keeps its full attack, the second fades in from
    // 0 again.
    EXPECT_EQ (seamWeights (renderer, 10, 0)[0], 1.0);
    EXPECT_EQ (seamWeights (renderer, 10, 0)[0], 0.0);

    // The flag goes also when the call had nothing to weight.
    renderer.skipNextFadeIn();
    // Frames 500 to 509 lie between the two fades, which cover 0 to 220 and 780 to 1000. The
    // weights are discarded because the call is made just to use up the flag.
    seamWeights (renderer, 10, 500);
    EXPECT_EQ (seamWeights (renderer, 10, 0)[0], 0.0);
}

TEST (LoopSeamRenderer, PieceStartingBeforeTheLoopIsNotWeighted)
{
    // The piece covers frames 950 to 1149 and so spans the whole loop, but its start outside the
    // loop exempts all of it.
    auto renderer = makeSeamRenderer (220, 1000, 1100);
    for (auto w : seamWeights (renderer, 200, 950))
        ASSERT_EQ (w, 1.0);
}

TEST (LoopSeamRenderer, PiecePastTheLoopEndGoesOnAsTheNextPassInsteadOfGoingNegative)
{
    auto renderer = makeSeamRenderer (256, 0, 1000);
    // The loop end is 100 frames away, so the weights begin at 100 / 256. Sample 100 falls on the
    // end and counts as frame 0 of the next pass, with weight 0, and sample 255 has 155 / 256.
    const auto weights = seamWeights (renderer, 256, 900);

    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR (weights[(size_t)i], (100 - i) / 256.0, 1.0e-6) << "before the wrap, sample " << i;

    for (int i = 100; i < 256; ++i)
        ASSERT_NEAR (weights[(size_t)i], (i - 100) / 256.0, 1.0e-6) << "after the wrap, sample " << i;
}

TEST (LoopSeamRenderer, LoopsTooShortForAFadeAreLeftAlone)
{
    struct Case
    {
        const char* name;
        juce::int64 start, end;
    };

    // Half of a one-frame loop is 0 in whole frames, so it gets no fade, just like the empty and
    // inverted loops.
    for (const auto& c : {Case{"one frame", 500, 501}, Case{"empty", 500, 500}, Case{"inverted", 600, 500}})
    {
        SCOPED_TRACE (c.name);
        auto renderer = makeSeamRenderer (220, c.start, c.end);
        EXPECT_EQ (renderer.getFadeLength(), 0);

        for (auto w : seamWeights (renderer, 8, c.start))
            ASSERT_EQ (w, 1.0);
    }
}

} // namespace
