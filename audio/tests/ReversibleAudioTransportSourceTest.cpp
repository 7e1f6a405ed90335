/*
 * Renders blocks from a transport and compares them with a source whose samples equal their
 * positions, so gain, fades and position can be read off the output. Start, stop and gain requests
 * take effect in the next rendered block, which is why tests render after each request before
 * judging it. Further tests cover change messages, conversion between source and output rate, a
 * missing source and the playing direction.
 */
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/ReversibleAudioTransportSource.h"
#include "audio/tests/support/PositionValuedSource.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using brio::ReversibleAudioTransportSource;
using brio_test::PositionValuedSource;

// Counts callbacks. Change messages are delivered later through the message loop, so tests must
// let it run before reading the count.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};

juce::AudioBuffer<float> renderTransportBlock (ReversibleAudioTransportSource& transport, int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    block.clear();
    transport.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    return block;
}

// Expects frame i to hold (firstPosition + i) * weight (i) on both channels, for from <= i < to.
// The tolerance grows with the value: about 0.6 near position 6000, but 0.0001 where silence is
// expected. A failed assertion leaves this helper, not the calling test.
void expectWeighted (const juce::AudioBuffer<float>& block, juce::int64 firstPosition, int from, int to,
                     const std::function<double (int)>& weight)
{
    for (int i = from; i < to; ++i)
    {
        const auto expected = (double)(firstPosition + i) * weight (i);
        ASSERT_NEAR (block.getSample (0, i), expected, 1.0e-4 * (1.0 + std::abs (expected))) << "frame " << i;
        ASSERT_NEAR (block.getSample (1, i), expected, 1.0e-4 * (1.0 + std::abs (expected))) << "frame " << i;
    }
}

// A transport already in steady playback, so tests can look at a later change alone. The source is
// declared first because the transport keeps a pointer to it and must be destroyed before it. A
// source rate of 0.0 plays without rate conversion.
struct PlayingTransport
{
    PositionValuedSource media{1000000};
    ReversibleAudioTransportSource transport{&media, 0.0};

    PlayingTransport()
    {
        transport.prepareToPlay (1024, 44100.0);
        transport.setNextReadPosition (5000);
        transport.start (false);
        renderTransportBlock (transport, 1000); // now playing at 6000
    }
};

TEST (ReversibleAudioTransportSource, StartFadesInOverTheFirstFramesOfTheBlock)
{
    PositionValuedSource media (1000000);
    ReversibleAudioTransportSource transport (&media, 0.0);
    transport.prepareToPlay (512, 44100.0);
    transport.setNextReadPosition (1000);
    transport.start (true);

    const auto block = renderTransportBlock (transport, 512);

    EXPECT_EQ (block.getSample (0, 0), 0.0f);
    // The fade starts at exactly zero: frame 128, at position 1128, is expected at 1128 * 128 /
    // 256 = 564. From frame 256 on the gain is full.
    expectWeighted (block, 1000, 0, 256, [] (int i) { return i / 256.0; });
    expectWeighted (block, 1000, 256, 512, [] (int) { return 1.0; });
}

TEST (ReversibleAudioTransportSource, StopFadesOutOverTheSmallerOfTheBlockAnd256FramesWithoutMoving)
{
    // One size lies below the 256-frame limit and one above it. With 100 frames the fade fills the
    // block, so frame 50 is 6050 * 0.5 = 3025; with 1024 the frames after 256 are silent.
    for (const auto blockSize : {100, 1024})
    {
        SCOPED_TRACE (blockSize);
        PlayingTransport playing;
        playing.transport.stop (true);

        const auto block = renderTransportBlock (playing.transport, blockSize);
        const auto fade = std::min (blockSize, 256);

        expectWeighted (block, 6000, 0, fade, [fade] (int i) { return 1.0 - (double)i / fade; });
        expectWeighted (block, 6000, fade, blockSize, [] (int) { return 0.0; });
        // The fade plays the frames from 6000 on, yet the position stays there, so a later start
        // would repeat them.
        EXPECT_EQ (playing.transport.getNextReadPosition(), 6000);
        EXPECT_FALSE (playing.transport.isPlaying());

        // Stopped, it stays silent.
        EXPECT_EQ (renderTransportBlock (playing.transport, blockSize).getMagnitude (0, blockSize), 0.0f);
    }
}

TEST (ReversibleAudioTransportSource, StopWithoutFadeIsSilentAtOnce)
{
    PlayingTransport playing;
    playing.transport.stop (false);
    EXPECT_EQ (renderTransportBlock (playing.transport, 512).getMagnitude (0, 512), 0.0f);
}

TEST (ReversibleAudioTransportSource, GainChangeRampsOverOneBlockThenHolds)
{
    PlayingTransport playing;
    playing.transport.setGain (0.5f);

    const auto ramped = renderTransportBlock (playing.transport, 400);
    // The ramp runs from the old gain to the new one over the block's own length: frame 200 is
    // 6200 * 0.75 = 4650. The next block begins at the new gain.
    expectWeighted (ramped, 6000, 0, 400, [] (int i) { return 1.0 - 0.5 * i / 400.0; });

    const auto held = renderTransportBlock (playing.transport, 400);
    expectWeighted (held, 6400, 0, 400, [] (int) { return 0.5; });

    playing.transport.setGain (0.0f);
    // This block carries the ramp down to zero and is discarded; silence is due from the following
    // one.
    renderTransportBlock (playing.transport, 400);
    EXPECT_EQ (renderTransportBlock (playing.transport, 400).getMagnitude (0, 400), 0.0f);
}

TEST (ReversibleAudioTransportSource, SendsAChangeMessageWhenPlaybackStartsAndWhenItStops)
{
    PositionValuedSource media (1000000);
    ReversibleAudioTransportSource transport (&media, 0.0);
    ChangeCounter counter;
    transport.addChangeListener (&counter);
    transport.prepareToPlay (512, 44100.0);

    transport.start (false);
    renderTransportBlock (transport, 512);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.changes == 1; }));

    transport.stop (false);
    renderTransportBlock (transport, 512);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.changes == 2; }));

    // A start and a stop asked before the next block cancel each other.
    transport.start (true);
    transport.stop (true);
    renderTransportBlock (transport, 512);
    // A message that must not come cannot be waited for, so pending ones are delivered before the
    // count is checked.
    testing_support::drainMessages();
    EXPECT_EQ (counter.changes, 2);

    // The counter was declared after the transport and is destroyed first, so it has to be
    // unregistered here.
    transport.removeChangeListener (&counter);
}

TEST (ReversibleAudioTransportSource, ConvertsPositionsBetweenTheSourceRateAndTheOutputRate)
{
    PositionValuedSource media (1000);
    ReversibleAudioTransportSource transport (&media, 22050.0);

    // Before preparation there is no output rate: positions pass unconverted and times are unknown.
    transport.setPositionMs (500.0);
    EXPECT_EQ (media.getNextReadPosition(), 0);
    EXPECT_EQ (transport.getPositionMs(), 0.0);
    EXPECT_EQ (transport.getTotalLength(), 1000);

    transport.prepareToPlay (512, 44100.0);
    transport.setNextReadPosition (1001);
    // 1001 output frames are 500.5 source frames, rounded up to 501. Converted back that gives
    // 1002, so a position does not return exactly as it was set.
    EXPECT_EQ (media.getNextReadPosition(), 501);
    EXPECT_EQ (transport.getNextReadPosition(), 1002);
    EXPECT_EQ (transport.getTotalLength(), 2000);

    transport.setPositionMs (10.0);
    EXPECT_EQ (media.getNextReadPosition(), 221); // 441 output frames
    // 441 output frames are 220.5 source frames, rounded to 221, which is 442 output frames: about
    // 10.02 ms is reported, not 10.
    EXPECT_NEAR (transport.getPositionMs(), 442.0 * 1000.0 / 44100.0, 1.0e-9);
}

TEST (ReversibleAudioTransportSource, PlaysAtHalfSpeedThroughItsResampler)
{
    PositionValuedSource media (1000000);
    ReversibleAudioTransportSource transport (&media, 22050.0);
    transport.prepareToPlay (512, 44100.0);
    transport.setNextReadPosition (2000);
    transport.start (false);

    // The first block, with the start of the resampling in it, is thrown away; the slope is
    // measured inside the second.
    renderTransportBlock (transport, 512);
    const auto block = renderTransportBlock (transport, 512);

    // Two output frames per source frame: the values climb by a half per frame.
    EXPECT_NEAR (block.getSample (0, 101) - block.getSample (0, 100), 0.5f, 0.01f);
}

TEST (ReversibleAudioTransportSource, WithoutASourceItIsSilentAndStopped)
{
    ReversibleAudioTransportSource transport (nullptr, 0.0);
    transport.prepareToPlay (512, 44100.0);
    transport.start (false);

    juce::AudioBuffer<float> block (2, 64);
    block.applyGain (0.0f);
    // Writing a sample drops the buffer's cleared flag, so hasBeenCleared can hold below only if
    // the transport clears the whole buffer, not just this one sample.
    block.setSample (0, 3, 1.0f);
    transport.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

    EXPECT_EQ (block.getMagnitude (0, 64), 0.0f);
    EXPECT_TRUE (block.hasBeenCleared());
    EXPECT_EQ (transport.getNextReadPosition(), 0);
    EXPECT_EQ (transport.getTotalLength(), 0);
}

TEST (ReversibleAudioTransportSource, DirectionGoesToAReversibleSourceAndIsKeptWithoutOne)
{
    PositionValuedSource media (1000000);
    brio::ReversibleAudioSourceAdapter adapter (&media, false);
    ReversibleAudioTransportSource transport (&adapter, 0.0);

    transport.setReversed (true);
    EXPECT_TRUE (adapter.isReversed());
    // Changes the adapter behind the transport's back: isReversed must ask a reversible source and
    // not return a value remembered from setReversed.
    adapter.setReversed (false);
    EXPECT_FALSE (transport.isReversed());

    // This source has no direction of its own, so the transport has to keep the flag itself.
    ReversibleAudioTransportSource plain (&media, 0.0);
    plain.setReversed (true);
    EXPECT_TRUE (plain.isReversed());
}

} // namespace
