#include "audio/LoopingAudioSource.h"
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/ReversibleAudioSourceConnector.h"
#include "audio/StutteringAudioSource.h"
#include "audio/tests/support/PositionValuedSource.h"
#include "audio/tests/support/RenderedSamples.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using brio::LoopingAudioSource;
using brio_test::PositionValuedSource;

struct LoopedMedia
{
    PositionValuedSource media{1000000};
    brio::ReversibleAudioSourceAdapter adapter{&media, false};
    LoopingAudioSource looping{&adapter, false};

    LoopedMedia (juce::int64 start, juce::int64 end, juce::int64 position)
    {
        looping.setLoopStart (start);
        looping.setLoopEnd (end);
        looping.setNextReadPosition (position);
    }

    /** Switches looping on and plays its first block away from the loop, so that the block under test
        gets the fade-in that only the first block after switching on leaves out. */
    void startLoopingPastTheFirstBlock()
    {
        const auto position = looping.getNextReadPosition();
        looping.startLooping();
        looping.setNextReadPosition (-100000);
        render (1);
        looping.setNextReadPosition (position);
    }

    std::vector<float> render (int numSamples) { return brio_test::renderLeftChannel (looping, numSamples); }
};

/** The seam envelope of a loop of `length` with fade `fade` at distance x from its beginning. */
double seamEnvelope (juce::int64 x, juce::int64 length, juce::int64 fade, bool fadeIn)
{
    auto weight = 1.0;
    if (fadeIn && x < fade)
        weight *= (double)x / (double)fade;
    if (x >= length - fade)
        weight *= (double)(length - x) / (double)fade;
    return weight;
}

TEST (LoopingAudioSource, BlockLongerThanTheLoopIsCutAtTheLoopEndIntoWholePasses)
{
    LoopedMedia looped (1000, 1100, 1050);
    looped.startLoopingPastTheFirstBlock();

    const auto values = looped.render (512);

    // 50 frames up to the loop end, four whole passes from the loop start, then 62 frames of a fifth.
    std::vector<juce::int64> positions;
    for (juce::int64 p = 1050; p < 1100; ++p)
        positions.push_back (p);
    for (int pass = 0; pass < 5; ++pass)
        for (juce::int64 p = 1000; p < 1100 && positions.size() < 512; ++p)
            positions.push_back (p);

    for (size_t i = 0; i < 512; ++i)
    {
        const auto position = positions[i];
        const auto expected = (double)position * seamEnvelope (position - 1000, 100, 50, true);
        ASSERT_NEAR (values[i], expected, 1.0e-3 * (double)position) << "frame " << i;
    }

    EXPECT_EQ (looped.looping.getNextReadPosition(), 1062);
}

TEST (LoopingAudioSource, StartingAtTheLoopStartKeepsTheAttackOnlyInTheFirstBlock)
{
    LoopedMedia looped (1000, 2000, 1000);
    EXPECT_TRUE (looped.looping.startLooping());
    EXPECT_FALSE (looped.looping.startLooping()); // already on: the next block still skips the fade-in

    EXPECT_EQ (looped.render (512)[0], 1000.0f);
    looped.looping.setNextReadPosition (1000);
    EXPECT_EQ (looped.render (512)[0], 0.0f);
}

TEST (LoopingAudioSource, BackwardsPlayWrapsFromTheLoopStartToTheLoopEnd)
{
    LoopedMedia looped (1000, 1100, 1030);
    looped.looping.setReversed (true);
    looped.startLoopingPastTheFirstBlock();

    const auto values = looped.render (130);

    EXPECT_NEAR (values[0], 1029.0f * 30.0f / 50.0f, 1.0e-3); // 70 into a backwards pass of 100
    EXPECT_NEAR (values[29], 1000.0f / 50.0f, 1.0e-3); // the last sample of a backwards pass gets 1 / L
    EXPECT_EQ (values[30], 0.0f);                      // the pass from the loop end begins silent...
    EXPECT_NEAR (values[31], 1098.0f / 50.0f, 1.0e-3); // ...and fades in
    EXPECT_NEAR (values[129], 1000.0f / 50.0f, 1.0e-3);
    EXPECT_EQ (looped.looping.getNextReadPosition(), 1000);
}

TEST (LoopingAudioSource, BlockReachingTheLoopFromBeforeItsStartIsTakenIn)
{
    LoopedMedia looped (1000, 1100, 700);
    looped.startLoopingPastTheFirstBlock();

    const auto values = looped.render (512);

    // The first pass, entered from before the loop start, keeps its level from 700 on and fades out
    // into the first wrap; the pass after the wrap fades in.
    for (int i = 0; i < 400; ++i)
    {
        const auto position = 700 + i;
        const auto expected = (double)position * seamEnvelope (position - 1000, 100, 50, false);
        ASSERT_NEAR (values[(size_t)i], expected, 1.0e-3 * (double)position) << "frame " << i;
    }
    EXPECT_EQ (values[400], 0.0f);
    EXPECT_NEAR (values[425], 1025.0f * 0.5f, 1.0e-2);
}

TEST (LoopingAudioSource, AFirstPassThatStartsWithoutASeamIsNotFadedInOverLaterBlocks)
{
    struct Case
    {
        const char* name;
        juce::int64 start;
        bool reversed;
        bool justSwitchedOn;
        int blockSize;
    };

    // Loop 1000..2000: entering from before its beginning (forwards and backwards), and starting at its
    // beginning in blocks shorter than the 220-sample fade.
    const Case cases[] = {{"forwards from before the start", 700, false, false, 512},
                          {"backwards from past the end", 2300, true, false, 512},
                          {"at the loop start, short blocks", 1000, false, true, 64},
                          {"backwards at the loop end, short blocks", 2000, true, true, 64}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LoopedMedia looped (1000, 2000, c.start);
        looped.looping.setReversed (c.reversed);

        if (c.justSwitchedOn)
            looped.looping.startLooping();
        else
            looped.startLoopingPastTheFirstBlock();

        // 768 samples, which stay clear of the fade-out: every sample at full level.
        for (int done = 0; done < 768; done += c.blockSize)
        {
            const auto first = looped.looping.getNextReadPosition();
            const auto values = looped.render (c.blockSize);

            for (int i = 0; i < c.blockSize; ++i)
            {
                const auto position = c.reversed ? first - 1 - i : first + i;
                ASSERT_EQ (values[(size_t)i], (float)position) << "sample " << done + i;
            }
        }
    }
}

TEST (LoopingAudioSource, OutsideTheLoopOrWithLoopingOffPlaysStraightThrough)
{
    LoopedMedia off (1000, 1100, 1050);
    const auto straight = off.render (200);
    EXPECT_EQ (straight[199], 1249.0f);
    EXPECT_FALSE (off.looping.isLooping());

    LoopedMedia farAhead (5000, 6000, 1000);
    farAhead.looping.startLooping();
    EXPECT_EQ (farAhead.render (512)[511], 1511.0f);
    EXPECT_TRUE (farAhead.looping.isLooping());
}

TEST (LoopingAudioSource, EmptyOrInvertedLoopHoldsSilent)
{
    LoopedMedia empty (500, 500, 500);
    empty.looping.startLooping();
    for (int block = 0; block < 3; ++block)
        for (auto v : empty.render (256))
            ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (empty.looping.getNextReadPosition(), 500);

    LoopedMedia inverted (1000, 900, 800);
    inverted.looping.startLooping();
    for (auto v : inverted.render (256))
        ASSERT_EQ (v, 0.0f);
}

TEST (LoopingAudioSource, LoopingThroughStutterAndConnectorAllocatesNothingOnTheAudioThread)
{
    LoopedMedia looped (1000, 1100, 1000);
    brio::StutteringAudioSource stutter (&looped.looping, false);
    brio::ReversibleAudioSourceConnector connector;
    connector.prepareToPlay (512, 44100.0);
    connector.setSource (&stutter, true);
    looped.looping.startLooping();

    juce::AudioBuffer<float> block (2, 512);
    for (int i = 0; i < 20; ++i)
    {
        if (i == 10)
            stutter.startStuttering();
        if (i == 15)
            connector.setReversed (true);

        testing_support::ScopedRealtimeCheck realtime;
        connector.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    }

    connector.setSource (nullptr, false);
}

TEST (LoopingAudioSource, WithoutASourceItIsSilentAndEmpty)
{
    LoopingAudioSource looping (nullptr, false);
    juce::AudioBuffer<float> block (2, 64);
    block.setSample (0, 5, 1.0f);
    looping.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    EXPECT_EQ (block.getMagnitude (0, 64), 0.0f);
    EXPECT_EQ (looping.getTotalLength(), 0);
    EXPECT_FALSE (looping.isReversed());
}

} // namespace
