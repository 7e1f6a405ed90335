/*
 * Plays a source whose sample values equal their positions through the adapter, so a rendered
 * block shows exactly which frames were read and in what order. Reversed playback reads a stretch
 * forwards, turns it round and moves the position down. The last test covers the buffer reversal
 * by itself.
 */
#include "audio/ReverseChannels.h"
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/tests/support/PositionValuedSource.h"

#include <gtest/gtest.h>

namespace
{

using brio::ReversibleAudioSourceAdapter;
using brio_test::PositionValuedSource;

// The new buffer is not cleared, so the adapter has to write every frame itself; the block covers
// both channels in full.
juce::AudioBuffer<float> renderAdapterBlock (ReversibleAudioSourceAdapter& adapter, int numSamples)
{
    juce::AudioBuffer<float> block (2, numSamples);
    adapter.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    return block;
}

// In reverse the position is an exclusive upper end: from 10000 the first frame heard is 9999 and
// the last 9488. The position then becomes 9488, and the next block starts at 9487.
TEST (ReversibleAudioSourceAdapter, ReversedBlockIsTheFramesJustBeforeThePositionTurnedRound)
{
    PositionValuedSource media (100000);
    ReversibleAudioSourceAdapter adapter (&media, false);
    adapter.setNextReadPosition (10000);
    adapter.setReversed (true);

    const auto block = renderAdapterBlock (adapter, 512);

    EXPECT_EQ (media.lastReadEnd.load(), 10000); // read forwards from 9,488 up to 9,999
    for (int i = 0; i < 512; ++i)
    {
        ASSERT_EQ (block.getSample (0, i), (float)(9999 - i));
        ASSERT_EQ (block.getSample (1, i), (float)(9999 - i));
    }

    EXPECT_EQ (adapter.getNextReadPosition(), 9488);
    EXPECT_EQ (renderAdapterBlock (adapter, 512).getSample (0, 0), 9487.0f);
    EXPECT_EQ (adapter.getNextReadPosition(), 8976);
}

TEST (ReversibleAudioSourceAdapter, SwitchedBackToForwardContinuesUpwardsFromItsPosition)
{
    PositionValuedSource media (100000);
    ReversibleAudioSourceAdapter adapter (&media, false);
    adapter.setNextReadPosition (10000);
    adapter.setReversed (true);
    renderAdapterBlock (adapter, 512);

    adapter.setReversed (false);
    const auto block = renderAdapterBlock (adapter, 512);

    // Frame 9488 was the last one heard in reverse and is now the first one forwards, so the
    // turning point sounds twice.
    EXPECT_EQ (block.getSample (0, 0), 9488.0f);
    EXPECT_EQ (block.getSample (0, 511), 9999.0f);
    EXPECT_EQ (adapter.getNextReadPosition(), 10000);
    EXPECT_FALSE (adapter.isReversed());
}

TEST (ReversibleAudioSourceAdapter, ReversedAtTheStartAsksItsSourceForNegativePositions)
{
    PositionValuedSource media (100000);
    ReversibleAudioSourceAdapter adapter (&media, false);
    adapter.setReversed (true);

    const auto block = renderAdapterBlock (adapter, 256);

    // From position 0 the adapter asks for -256 up to 0 and does not clamp; the source answers the
    // negative positions with silence.
    EXPECT_EQ (media.lastReadEnd.load(), 0);
    EXPECT_EQ (adapter.getNextReadPosition(), -256);
    EXPECT_EQ (block.getMagnitude (0, 256), 0.0f);
}

TEST (ReversibleAudioSourceAdapter, ForwardsLengthAndLoopingAndOwnsItsSourceOnlyWhenAsked)
{
    // Passing true hands this heap object to the adapter, which deletes it. The other tests pass
    // false because their sources live on the stack.
    auto* owned = new PositionValuedSource (1234, true);
    ReversibleAudioSourceAdapter adapter (owned, true);
    EXPECT_EQ (adapter.getTotalLength(), 1234);
    EXPECT_TRUE (adapter.isLooping());
}

TEST (ReverseChannels, TurnsRoundTheRegionOfEveryChannelAndLeavesShorterRegionsAlone)
{
    juce::AudioBuffer<float> buffer (2, 8);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 8; ++i)
            buffer.setSample (channel, i, (float)(10 * channel + i));

    // A region of one frame has nothing to exchange and must stay as it is.
    brio::reverseChannels (buffer, 1, 1);
    EXPECT_EQ (buffer.getSample (0, 1), 1.0f);

    brio::reverseChannels (buffer, 2, 4);
    // Start 2 and length 4 turn round indices 2 to 5. The second channel is offset by 10, so
    // mixing up the channels would show.
    const float expected[] = {0, 1, 5, 4, 3, 2, 6, 7};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (buffer.getSample (0, i), expected[i]);
        EXPECT_EQ (buffer.getSample (1, i), 10.0f + expected[i]);
    }
}

} // namespace
