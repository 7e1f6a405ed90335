/*
 * Checks how the channels are laid out in memory and what a resize keeps, clears or leaves alone.
 * Each test reads through the reference from getBuffer(), which must stay valid across setSize()
 * even when the channel pointers change.
 */
#include "dsp/AlignedAudioBuffer.h"

#include "dsp/tests/support/Alignment.h"
#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST (AlignedAudioBuffer, ChannelsStartOn32ByteBoundariesAndArePadded)
{
    brx::AlignedAudioBuffer aligned (3, 10);
    auto& buffer = aligned.getBuffer();

    ASSERT_EQ (buffer.getNumChannels(), 3);
    ASSERT_EQ (buffer.getNumSamples(), 10);
    // Ten floats take 40 bytes, and the stride rounds that up to 16 floats. A stride that is a
    // multiple of 32 bytes keeps later channels aligned once the first one is.
    EXPECT_EQ (brx::AlignedAudioBuffer::strideFor (10), 16u); // 64 bytes

    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE (testing_support::isAligned32 (buffer.getReadPointer (c)));

    EXPECT_EQ (buffer.getReadPointer (1) - buffer.getReadPointer (0), 16);
    EXPECT_EQ (buffer.getArrayOfReadPointers()[3], nullptr);
}

TEST (AlignedAudioBuffer, ResizingKeepsContentWhenAskedAndTheClearFlag)
{
    brx::AlignedAudioBuffer aligned (2, 4);
    auto& buffer = aligned.getBuffer();
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 4; ++i)
            buffer.setSample (c, i, float (10 * c + i));

    const float* before = buffer.getReadPointer (0);
    EXPECT_TRUE (aligned.setSize (2, 4));
    EXPECT_EQ (buffer.getReadPointer (0), before); // same sizes: nothing happens

    ASSERT_TRUE (aligned.setSize (3, 20, true, true));
    // Channel 1, sample 3 was written as 10 * 1 + 3. Sample 4 and channel 2 are new space, which
    // must read as zero.
    EXPECT_EQ (buffer.getSample (1, 3), 13.0f);
    EXPECT_EQ (buffer.getSample (1, 4), 0.0f);
    EXPECT_EQ (buffer.getSample (2, 0), 0.0f);
    EXPECT_TRUE (testing_support::isAligned32 (buffer.getReadPointer (2)));

    buffer.clear();
    // Neither keeping nor clearing is requested, yet the cleared state must survive and the new
    // samples must read as silence.
    ASSERT_TRUE (aligned.setSize (2, 8, false, false, true));
    EXPECT_TRUE (buffer.hasBeenCleared());
    EXPECT_EQ (buffer.getSample (0, 7), 0.0f);
    EXPECT_EQ (buffer.getSample (1, 0), 0.0f);
}

TEST (AlignedAudioBuffer, ManyChannelsAndEmptySizesWork)
{
    brx::AlignedAudioBuffer aligned (40, 3);
    EXPECT_EQ (aligned.getNumChannels(), 40);
    EXPECT_TRUE (testing_support::isAligned32 (aligned.getBuffer().getReadPointer (39)));

    EXPECT_TRUE (aligned.setSize (0, 0));
    EXPECT_EQ (aligned.getNumChannels(), 0);
    EXPECT_EQ (aligned.getNumSamples(), 0);
}
