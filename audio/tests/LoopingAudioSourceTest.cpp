#include "audio/LoopingAudioSource.h"
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/ReversibleAudioSourceConnector.h"
#include "audio/StutteringAudioSource.h"
#include "audio/tests/support/PositionValuedSource.h"
#include "audio/tests/support/RenderedSamples.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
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

    std::vector<float> render (int numSamples) { return brio_test::renderLeftChannel (looping, numSamples); }
};

/** A sine of the given period in frames, of amplitude 1, from frame 0 on. */
class SineSource : public juce::PositionableAudioSource
{
public:
    explicit SineSource (double periodFrames) : period (periodFrames) {}

    static float at (double period, juce::int64 frame)
    {
        return (float)std::sin (2.0 * M_PI * (double)frame / period);
    }

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
            for (int i = 0; i < info.numSamples; ++i)
                info.buffer->setSample (c, info.startSample + i, at (period, position + i));
        position += info.numSamples;
    }
    void setNextReadPosition (juce::int64 p) override { position = p; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return 10000000; }
    bool isLooping() const override { return false; }

private:
    double period;
    juce::int64 position = 0;
};

/** A ramp loop's value j frames into a pass after a seam: the start's own value, with the end (whose last
    value is `lastOfEnd`, falling away from the seam in the direction of play) ringing out over the
    first `ring` frames. */
double afterSeam (double startValue, int j, double lastOfEnd, double endStep, int ring)
{
    if (j >= ring)
        return startValue;
    return startValue + (double)(ring - j) / (double)(ring + 1) * (lastOfEnd - endStep * j);
}

TEST (LoopingAudioSource, BlockLongerThanTheLoopIsCutAtTheLoopEndIntoWholePasses)
{
    LoopedMedia looped (1000, 1100, 1050);
    looped.looping.startLooping();

    const auto values = looped.render (512);

    // 50 frames up to the loop end, four whole passes from the loop start, then 62 frames of a fifth;
    // the first piece did not come from a seam, every pass after one has the end ringing out over its
    // first quarter (25 frames, the loop being short).
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ (values[(size_t)i], 1050.0f + (float)i) << "frame " << i;
    for (int i = 50; i < 512; ++i)
    {
        const auto j = (i - 50) % 100;
        ASSERT_NEAR (values[(size_t)i], afterSeam (1000.0 + j, j, 1099.0, 1.0, 25), 1.0e-2) << "frame " << i;
    }

    EXPECT_EQ (looped.looping.getNextReadPosition(), 1062);
}

TEST (LoopingAudioSource, EveryStartAtTheLoopStartKeepsTheAttack)
{
    LoopedMedia looped (1000, 2000, 1000);
    EXPECT_TRUE (looped.looping.startLooping());
    EXPECT_FALSE (looped.looping.startLooping()); // already on: nothing changes

    EXPECT_EQ (looped.render (512)[0], 1000.0f);
    looped.looping.startLooping(); // as an owner does every block
    EXPECT_EQ (looped.render (512)[0], 1512.0f);
    looped.looping.setNextReadPosition (1000);
    const auto again = looped.render (4);
    EXPECT_EQ (again, (std::vector<float>{1000.0f, 1001.0f, 1002.0f, 1003.0f}));
}

TEST (LoopingAudioSource, BackwardsPlayWrapsFromTheLoopStartToTheLoopEnd)
{
    LoopedMedia looped (1000, 1100, 1030);
    looped.looping.setReversed (true);
    looped.looping.startLooping();

    const auto values = looped.render (130);

    for (int i = 0; i < 30; ++i)
        ASSERT_EQ (values[(size_t)i], 1029.0f - (float)i) << "frame " << i;
    // The pass from the loop end begins at its own value, the start (1000, rising away from the seam
    // backwards) ringing out under it.
    for (int j = 0; j < 100; ++j)
        ASSERT_NEAR (values[(size_t)(30 + j)], afterSeam (1099.0 - j, j, 1000.0, -1.0, 25), 1.0e-2)
            << "frame " << 30 + j;
    EXPECT_EQ (looped.looping.getNextReadPosition(), 1000);
}

TEST (LoopingAudioSource, BlockReachingTheLoopFromBeforeItsStartIsTakenIn)
{
    LoopedMedia looped (1000, 1100, 700);
    looped.looping.startLooping();

    const auto values = looped.render (512);

    // The first pass, entered from before the loop start, plays as it is up to the first wrap.
    for (int i = 0; i < 400; ++i)
        ASSERT_EQ (values[(size_t)i], 700.0f + (float)i) << "frame " << i;
    EXPECT_NEAR (values[400], afterSeam (1000.0, 0, 1099.0, 1.0, 25), 1.0e-2);
    EXPECT_EQ (values[425], 1025.0f);
}

TEST (LoopingAudioSource, ASmoothSeamPassesUnchangedAndACutOneRingsOutWithoutADip)
{
    struct Case
    {
        const char* name;
        juce::int64 loopEnd;
        int blockSize;
        bool smooth;
    };

    // A sine of 100 frames: 48 whole cycles meet their start smoothly; 48.25 cycles end at the crest.
    const Case cases[] = {{"whole cycles", 4800, 256, true},
                          {"whole cycles, short blocks", 4800, 32, true},
                          {"cut at the crest", 4825, 256, false},
                          {"cut at the crest, short blocks", 4825, 32, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SineSource sine (100.0);
        brio::ReversibleAudioSourceAdapter adapter (&sine, false);
        LoopingAudioSource looping (&adapter, false);
        looping.setLoopStart (0);
        looping.setLoopEnd (c.loopEnd);
        looping.setNextReadPosition (0);
        looping.startLooping();

        std::vector<float> played;
        while (played.size() < (size_t)(3 * c.loopEnd))
            for (auto v : brio_test::renderLeftChannel (looping, c.blockSize))
                played.push_back (v);

        for (int pass = 0; pass < 3; ++pass)
            for (int i = 0; i < (int)c.loopEnd; ++i)
            {
                const auto frame = (size_t)(pass * c.loopEnd + i);
                const auto expected = SineSource::at (100.0, i);
                if (c.smooth || pass == 0 || i >= LoopingAudioSource::seamCrossfadeFrames)
                {
                    ASSERT_NEAR (played[frame], expected, 1.0e-5) << "pass " << pass << ", frame " << i;
                }
            }

        // Around each seam every quarter cycle still reaches at least half the sine's level: no fade, no dip.
        for (int pass = 1; pass < 3; ++pass)
            for (int from = -75; from < 75; from += 5)
            {
                const auto at = (size_t)(pass * c.loopEnd + from);
                float peak = 0.0f;
                for (size_t i = at; i < at + 25; ++i)
                    peak = std::max (peak, std::abs (played[i]));
                EXPECT_GT (peak, 0.5f) << "pass " << pass << ", 25 frames from " << from;
            }
    }
}

TEST (LoopingAudioSource, AFirstPassThatStartsWithoutASeamPlaysAsItIsOverLaterBlocks)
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

        looped.looping.startLooping();

        // 768 samples, in blocks each of which starts looping again as a pad's owner does: every sample
        // at full level.
        for (int done = 0; done < 768; done += c.blockSize)
        {
            const auto first = looped.looping.getNextReadPosition();
            looped.looping.startLooping();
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

    // Played into the media's end, forwards or backwards, it fades out over the last 256 frames.
    LoopedMedia intoTheEnd (0, 0, 1000000 - 100);
    const auto end = intoTheEnd.render (128);
    EXPECT_NEAR (end[0], 999900.0 * 100.0 / 256.0, 1.0);
    EXPECT_NEAR (end[99], 999999.0 / 256.0, 1.0e-2);
    EXPECT_EQ (end[100], 0.0f);
    LoopedMedia intoTheStart (0, 0, 300);
    intoTheStart.looping.setReversed (true);
    const auto start = intoTheStart.render (300);
    EXPECT_EQ (start[0], 299.0f);
    EXPECT_NEAR (start[199], 100.0 * 101.0 / 256.0, 1.0e-2);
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
