/*
 * Checks a resampling source that sits between a positionable input, counted in media frames, and
 * a caller who counts output frames. Preparing it fixes the ratio of media rate to output rate,
 * and positions and lengths are converted through that ratio. Inputs whose samples equal their
 * positions make a wrong read visible as a wrong value. The playback tests also use blocks longer
 * than the prepared size and watch for allocations and locks on the calling thread.
 */
#include "audio/PositionableResamplingAudioSource.h"
#include "audio/tests/support/PositionValuedSource.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

/** A positionable source whose every sample equals its position, on every channel; reads lock nothing. */
struct LockFreePositionRamp : juce::PositionableAudioSource
{
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        for (int c = 0; c < info.buffer->getNumChannels(); ++c)
            for (int i = 0; i < info.numSamples; ++i)
                info.buffer->setSample (c, info.startSample + i, (float)(position + i));
        position += info.numSamples;
    }
    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override { return position; }
    // About four million frames, below 2^24, so a float holds each position in that range exactly.
    juce::int64 getTotalLength() const override { return 1 << 22; }
    bool isLooping() const override { return false; }
    void setLooping (bool) override {}
    juce::int64 position = 0;
};

} // namespace

TEST (PositionableResamplingAudioSource, ConvertsPositionsBetweenMediaAndOutputFrames)
{
    auto* input = new brio_test::PositionValuedSource (48000);
    brio::PositionableResamplingAudioSource source (input, true, 48000.0);
    source.prepareToPlay (512, 44100.0);

    EXPECT_NEAR (source.getRatio(), 48000.0 / 44100.0, 1e-12);
    EXPECT_EQ (source.getTotalLength(), 44100);
    EXPECT_EQ (source.toOutputFrames (48000), 44100);
    EXPECT_EQ (source.toMediaFrames (44100), 48000);

    source.setNextReadPosition (44100);
    EXPECT_EQ (input->getNextReadPosition(), 48000);
    EXPECT_EQ (source.getNextReadPosition(), 44100);
    EXPECT_NEAR (source.getPositionSeconds(), 1.0, 1e-12);

    // Half a second is 22050 output frames, which is 24000 media frames at this ratio.
    source.setPositionSeconds (0.5);
    EXPECT_EQ (input->getNextReadPosition(), 24000);
}

TEST (PositionableResamplingAudioSource, BeforePreparingTheRatioIsOneAndSecondsAreInert)
{
    auto* input = new brio_test::PositionValuedSource (1000);
    brio::PositionableResamplingAudioSource source (input, true, 48000.0);

    EXPECT_EQ (source.getRatio(), 1.0);
    EXPECT_EQ (source.getPositionSeconds(), 0.0);
    source.setNextReadPosition (300);
    // Without an output rate seconds cannot be turned into frames, so the position set just before
    // has to survive.
    source.setPositionSeconds (0.001);
    EXPECT_EQ (input->getNextReadPosition(), 300);

    // A media rate of zero gives no usable ratio, so it stays at one even after preparing.
    brio::PositionableResamplingAudioSource noRate (new brio_test::PositionValuedSource (1000), true, 0.0);
    noRate.prepareToPlay (512, 44100.0);
    EXPECT_EQ (noRate.getRatio(), 1.0);
}

TEST (PositionableResamplingAudioSource, AtEqualRatesItPlaysItsInputUnchangedEvenInBlocksLongerThanPrepared)
{
    auto* input = new brio_test::PositionValuedSource (100000);
    brio::PositionableResamplingAudioSource source (input, true, 44100.0);
    source.prepareToPlay (256, 44100.0);

    juce::AudioBuffer<float> buffer (2, 2000);
    juce::AudioSourceChannelInfo info (&buffer, 0, 2000);
    source.getNextAudioBlock (info); // the first block sizes what the resampler keeps

    {
        testing_support::ScopedRealtimeCheck realtime;
        source.getNextAudioBlock (info);
    }

    // The first block used up positions 0 to 1999, so the second starts at 2000 and must match
    // exactly, with no tolerance.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (buffer.getSample (0, i), static_cast<float> (2000 + i)) << i;
}

TEST (PositionableResamplingAudioSource, MediaAtAnotherRatePlaysWithoutALockEvenInBlocksLongerThanPrepared)
{
    // A ramp read at 44.1 kHz for 48 kHz: a slope of the ratio, and whatever the block, nothing locked or
    // allocated.
    auto* ramp = new LockFreePositionRamp();
    brio::PositionableResamplingAudioSource source (ramp, true, 44100.0);
    source.prepareToPlay (256, 48000.0);
    const double ratio = 44100.0 / 48000.0;
    juce::AudioBuffer<float> buffer (2, 4096);
    long locks = 0, allocations = 0;
    bool first = true;
    // The long blocks are 16 times the prepared 256 and count from the first one on. The block of
    // one frame has no neighbour to compare, but it still shifts where the next block begins.
    for (const int n : {256, 4096, 1, 4096, 100})
    {
        SCOPED_TRACE (n);
        const int settled = first ? 64 : 1; // the output's filter starts from silence
        first = false;
        // The count is cumulative for this thread, so only the difference across the call matters.
        const long before = testing_support::mutexLocksOnThisThread();
        {
            testing_support::ScopedRealtimeCheck realtime;
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, n));
            allocations += realtime.getAllocationCount() + realtime.getReleaseCount();
        }
        locks += testing_support::mutexLocksOnThisThread() - before;
        // Neighbouring samples should differ by 0.91875. The ramp stays below 8192 here, where
        // floats lie about 0.0005 apart, well inside the tolerance.
        for (int i = settled; i < n; ++i)
            ASSERT_NEAR (buffer.getSample (1, i) - buffer.getSample (1, i - 1), ratio, 2e-3) << i;
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);

    // A seek empties what was read ahead: the ramp goes on from the new position.
    source.setNextReadPosition (48000);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, 256));
    EXPECT_NEAR (buffer.getSample (0, 255), 44100.0 + 255 * ratio, 3.0);
}
