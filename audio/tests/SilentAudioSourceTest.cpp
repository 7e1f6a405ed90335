/*
 * Checks the shared silent sources: a block they fill comes back as zeros, and a position, loop or
 * direction set on them is not kept. One helper runs the same block checks on all three types.
 */
#include "audio/SilentAudioSource.h"
#include "audio/SilentPositionableAudioSource.h"
#include "audio/SilentReversibleAudioSource.h"

#include <gtest/gtest.h>

namespace
{

void expectSilenceFrom (juce::AudioSource& source)
{
    juce::AudioBuffer<float> whole (2, 64);
    whole.applyGain (0.0f);
    // One non-zero sample removes the buffer's cleared mark, so the check below shows that the
    // source set it again.
    whole.setSample (0, 1, 1.0f);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (whole));
    EXPECT_EQ (whole.getMagnitude (0, 64), 0.0f);
    EXPECT_TRUE (whole.hasBeenCleared());

    juce::AudioBuffer<float> part (2, 64);
    for (int channel = 0; channel < 2; ++channel)
        juce::FloatVectorOperations::fill (part.getWritePointer (channel), 1.0f, 64);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&part, 16, 32));
    EXPECT_EQ (part.getMagnitude (16, 32), 0.0f);
    // Samples 16 to 47 were asked for, so 15 and 48 are the neighbours that must keep their ones.
    // Marking this buffer as cleared would make JUCE treat those ones as silence.
    EXPECT_EQ (part.getSample (1, 15), 1.0f);
    EXPECT_EQ (part.getSample (1, 48), 1.0f);
    EXPECT_FALSE (part.hasBeenCleared());

    source.getNextAudioBlock (juce::AudioSourceChannelInfo (nullptr, 0, 64)); // a null buffer is ignored
}

TEST (SilentSources, WholeBlockIsMarkedClearAndAPartialBlockOnlyZeroed)
{
    expectSilenceFrom (brio::SilentAudioSource::getInstance());
    expectSilenceFrom (brio::SilentPositionableAudioSource::getInstance());
    expectSilenceFrom (brio::SilentReversibleAudioSource::getInstance());
}

TEST (SilentSources, HaveNoPositionLengthLoopOrDirection)
{
    auto& silent = brio::SilentReversibleAudioSource::getInstance();
    silent.setNextReadPosition (1234);
    silent.setLooping (true);
    silent.setReversed (true);
    EXPECT_EQ (silent.getNextReadPosition(), 0);
    EXPECT_EQ (silent.getTotalLength(), 0);
    EXPECT_FALSE (silent.isLooping());
    EXPECT_FALSE (silent.isReversed());

    auto& positionable = brio::SilentPositionableAudioSource::getInstance();
    positionable.setNextReadPosition (1234);
    EXPECT_EQ (positionable.getNextReadPosition(), 0);
    // Callers share one object, so a stored position would carry over from one user to the next.
    EXPECT_EQ (&positionable, &brio::SilentPositionableAudioSource::getInstance());
}

} // namespace
