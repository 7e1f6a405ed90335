#include "audio/PositionableResamplingAudioSource.h"
#include "audio/tests/support/PositionValuedSource.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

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
    source.setPositionSeconds (0.001);
    EXPECT_EQ (input->getNextReadPosition(), 300);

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

    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (buffer.getSample (0, i), static_cast<float> (2000 + i)) << i;
}
