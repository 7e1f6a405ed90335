// The attack keeper on its own: input handed to it as a time-stretch engine takes it, the engine's output
// stood in for by a constant, so that what the keeper puts in is seen apart from it.

#include "audio/StretchAttackKeeper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace stretch_attack_keeper_test
{

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr float kEngine = 0.25f; // the stand-in for the engine's output

struct Feed
{
    double speed; // from input frame changeAt on, the speed is changedSpeed
    juce::int64 changeAt = -1;
    double changedSpeed = 0.0;
};

/** Plays frames output frames of the input through the keeper in blocks, the input taken 4096 frames ahead
    of what the output stands for, as the engine takes it; answers the output. */
std::vector<float> run (brio::StretchAttackKeeper& keeper, const std::function<float (juce::int64)>& input,
                        const Feed& feed, int frames, bool keepAttacks = true)
{
    keeper.prepare (kRate);
    juce::AudioBuffer<float> in (2, 8192), out (2, kBlock);
    juce::int64 taken = 0;
    double reached = 0.0;
    std::vector<float> heard;
    const auto take = [&] (juce::int64 upTo)
    {
        while (taken < upTo)
        {
            const bool changed = feed.changeAt >= 0 && taken >= feed.changeAt;
            const auto until = changed || feed.changeAt < 0 ? upTo : std::min (upTo, feed.changeAt);
            const int n = (int)std::min<juce::int64> (until - taken, in.getNumSamples());
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < 2; ++c)
                    in.setSample (c, i, input (taken + i));
            keeper.take (in, n, changed ? feed.changedSpeed : feed.speed, 0);
            taken += n;
        }
    };
    for (int played = 0; played < frames; played += kBlock)
    {
        take ((juce::int64)reached + 4096);
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), kEngine, kBlock);
        keeper.play (juce::AudioSourceChannelInfo (&out, 0, kBlock), keepAttacks);
        for (int i = 0; i < kBlock; ++i)
        {
            heard.push_back (out.getSample (0, i));
            EXPECT_EQ (out.getSample (0, i), out.getSample (1, i));
        }
        reached = keeper.getInputPosition();
    }
    return heard;
}

/** A four-frame click of 0.9 at each of the frames, silence elsewhere. */
std::function<float (juce::int64)> clicksAt (std::vector<juce::int64> frames)
{
    return [frames] (juce::int64 frame)
    {
        for (const auto at : frames)
            if (frame >= at && frame < at + 4)
                return 0.9f;
        return 0.0f;
    };
}

TEST (StretchAttackKeeper, PutsEachAttackOnTheOutputFrameThatStandsForItsInputFrame)
{
    struct Case
    {
        const char* what;
        Feed feed;
        juce::int64 expectedFirst, expectedSecond; // output frames of the clicks at input 6000 and 18000
    };
    const Case cases[] = {
        {"slowed", {0.8}, 7500, 22500},
        {"sped up", {1.25}, 4800, 14400},
        // 12000 input frames at 1.25 are 9600 output frames, the next 6000 at 0.8 are 7500.
        {"sped up, then slowed", {1.25, 12000, 0.8}, 4800, 17100},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        brio::StretchAttackKeeper keeper;
        const auto heard = run (keeper, clicksAt ({6000, 18000}), c.feed, 26000);
        for (const auto expected : {c.expectedFirst, c.expectedSecond})
        {
            // The click whole, on its frames, and the input's silence around it in place of the engine's
            // output; the engine's output again once the input has been faded out.
            for (juce::int64 j = expected - 600; j < expected + 600; ++j)
            {
                const float want = j >= expected && j < expected + 4 ? 0.9f : 0.0f;
                ASSERT_NEAR (heard[(size_t)j], want, 1.0e-6f) << "output frame " << j;
            }
            EXPECT_EQ (heard[(size_t)(expected + (juce::int64) (0.040 * kRate) + 200)], kEngine);
        }
        EXPECT_EQ (keeper.getKeptAttackCount(), 2);
    }
}

TEST (StretchAttackKeeper, LeavesTheEngineAloneWithoutSharpAttacksOrWhenNotAskedToKeepThem)
{
    // A tone whose level swells over a second, a tone that starts below the keeper's floor, and clicks
    // while the owner does not ask for keeping (a shifted pitch): the engine's output passes untouched.
    const auto swell = [] (juce::int64 frame)
    { return (float)(0.5 * std::min (1.0, (double)frame / kRate) * std::sin (0.06 * (double)frame)); };
    const auto faint = [] (juce::int64 frame) { return (float)(0.015 * std::sin (0.06 * (double)frame)); };
    struct Case
    {
        const char* what;
        std::function<float (juce::int64)> input;
        bool keepAttacks;
    };
    const Case cases[] = {{"a swell", swell, true},
                          {"a faint tone", faint, true},
                          {"clicks, not kept", clicksAt ({6000, 18000}), false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        brio::StretchAttackKeeper keeper;
        const auto heard = run (keeper, c.input, {0.8}, 48000, c.keepAttacks);
        for (size_t j = 0; j < heard.size(); ++j)
            ASSERT_EQ (heard[j], kEngine) << "output frame " << j;
        EXPECT_EQ (keeper.getKeptAttackCount(), 0);
    }
}

} // namespace stretch_attack_keeper_test
