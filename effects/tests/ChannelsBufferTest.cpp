/*
 * Covers the buffer that owns aligned channels, the view that walks over samples held elsewhere,
 * and the processors that clear or copy through them. The view is just channel pointers and a
 * frame count, so a refused call must leave both as they were.
 */
#include "effects/ChannelsBuffer.h"
#include "effects/ClearBufferProcessor.h"
#include "effects/CopyFromBufferProcessor.h"
#include "effects/ProcessBuffer.h"

#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

TEST (ChannelsBuffer, ChannelsStartAlignedOneRoundedStrideApart)
{
    audio::ChannelsBuffer<float> buffer;
    ASSERT_TRUE (buffer.allocate (2, 5));
    // 5 frames round up to 8 floats, which is 32 bytes, so the second channel starts on a 32-byte
    // boundary as well.
    EXPECT_EQ (buffer.getStride(), 8);
    EXPECT_EQ (buffer.getNumFrames(), 5);
    EXPECT_EQ (buffer.getChannel (1) - buffer.getChannel (0), 8);
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ (reinterpret_cast<uintptr_t> (buffer.getChannel (c)) % 32, 0u);

    // Allocating zero frames succeeds and keeps the channel count, but the pointers are null, so
    // code must go by the frame count before touching samples.
    ASSERT_TRUE (buffer.allocate (2, 0));
    EXPECT_EQ (buffer.getNumChannels(), 2);
    EXPECT_EQ (buffer.getChannel (0), nullptr);
    EXPECT_EQ (buffer.getChannel (1), nullptr);

    audio::ClearBufferProcessor<audio::ChannelsBuffer<float>, float> clear;
    EXPECT_TRUE (clear.process (buffer)); // over null channels of no frames: nothing written
}

TEST (ProcessBuffer, AdvancingPastItsFramesChangesNothing)
{
    juce::AudioBuffer<float> block (2, 16);
    audio::ProcessBuffer<float> view;
    view.allocate (2);
    view.assign (block);
    ASSERT_EQ (view.getNumFrames(), 16);

    // One frame too many is refused outright, not clamped to 16; the later step of 10 then leaves
    // 6.
    view.advance (17);
    EXPECT_EQ (view.getNumFrames(), 16);
    EXPECT_EQ (view.getChannel (0), block.getWritePointer (0));

    view.advance (10);
    EXPECT_EQ (view.getNumFrames(), 6);
    EXPECT_EQ (view.getChannel (1), block.getWritePointer (1) + 10);
}

TEST (ProcessBuffer, ASourceOfMoreChannelsThanTheArrayLeavesTheViewAlone)
{
    juce::AudioBuffer<float> stereo (2, 8);
    juce::AudioBuffer<float> surround (6, 8);
    audio::ProcessBuffer<float> view;
    view.allocate (2);
    view.assign (stereo);
    // The view has room for two channels, so six are refused as a whole instead of keeping the
    // first two.
    view.assign (surround);
    EXPECT_EQ (view.getNumChannels(), 2);
    EXPECT_EQ (view.getChannel (0), stereo.getWritePointer (0));
}

TEST (CopyFromBufferProcessor, MinusOneTakesTheFirstTargetsFrameCountForEveryCall)
{
    audio::ChannelsBuffer<float> sourceStorage;
    sourceStorage.allocate (2, 32);
    // Each sample tells its own place: 103 is channel 1, frame 3.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 32; ++i)
            sourceStorage.getChannel (c)[i] = static_cast<float> (c * 100 + i);
    audio::ProcessBuffer<float> source;
    source.allocate (2);
    for (int c = 0; c < 2; ++c)
        source.setChannel (c, sourceStorage.getChannel (c));
    source.setNumFrames (32);

    juce::AudioBuffer<float> first (2, 4);
    juce::AudioBuffer<float> second (2, 12);
    // A new JUCE buffer holds undefined samples; the zeros written here later prove that frames
    // from 4 on were not copied.
    first.clear();
    second.clear();
    audio::ProcessBuffer<float> firstView, secondView;
    firstView.allocate (2);
    secondView.allocate (2);
    firstView.assign (first);
    secondView.assign (second);

    audio::CopyFromBufferProcessor<audio::ProcessBuffer<float>, float> copy (source, -1);
    EXPECT_TRUE (copy.process (firstView));
    EXPECT_EQ (copy.getFrames(), 4);
    EXPECT_TRUE (copy.process (secondView));

    EXPECT_EQ (first.getSample (1, 3), 103.0f);
    EXPECT_EQ (second.getSample (0, 3), 3.0f);
    EXPECT_EQ (second.getSample (0, 4), 0.0f); // only the first target's count is copied
    EXPECT_EQ (second.getSample (1, 11), 0.0f);
}

} // namespace
