/*
 * Checks a source that keeps a window of audio around the play position, filled by a shared
 * background thread and played by the audio thread. The media underneath gives each sample its own
 * position as value, so a played block tells exactly which frames it holds. Its gate stops the
 * background thread inside a read, which freezes the window so that its edges can be tested. A
 * test sets the position, prepares, waits for the expected window, plays, and opens any closed
 * gate before it releases the source.
 */
#include "audio/BidirectionalBufferingAudioSource.h"
#include "audio/ReversibleAudioSourceAdapter.h"
#include "audio/SharedBidirectionalBufferingAudioSourceThread.h"
#include "audio/tests/support/PositionValuedSource.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{

using brio::BidirectionalBufferingAudioSource;
using brio_test::PositionValuedSource;
using testing_support::waitUntilWithoutMessageLoop;

constexpr int bufferingBlock = 512;

// The buffering source refers to the media without owning it, so it is declared last and destroyed
// first.
struct BufferedMedia
{
    std::unique_ptr<PositionValuedSource> media;
    std::unique_ptr<BidirectionalBufferingAudioSource> buffering;
};

BufferedMedia makeBufferedMedia (juce::int64 length, int minimumWindow = 65536, bool loops = false)
{
    BufferedMedia made;
    made.media = std::make_unique<PositionValuedSource> (length, loops);
    // The false leaves ownership of the media with the pointer above; true would have it deleted
    // twice.
    made.buffering =
        std::make_unique<BidirectionalBufferingAudioSource> (made.media.get(), false, 2, minimumWindow);
    return made;
}

bool waitForRange (const BidirectionalBufferingAudioSource& source, juce::Range<juce::int64> expected)
{
    // The filling runs on its own thread, so no message loop is needed. The match is exact, so a
    // window that grows past the expected range fails as well.
    return waitUntilWithoutMessageLoop ([&] { return source.getBufferedRange() == expected; });
}

/** Renders one block and checks each sample equals the expected position, or is silent where the
    expectation is negative. */
void expectBlock (juce::PositionableAudioSource& source, juce::int64 firstExpected, int numSamples,
                  juce::Range<juce::int64> audible = {std::numeric_limits<juce::int64>::min(),
                                                      std::numeric_limits<juce::int64>::max()})
{
    juce::AudioBuffer<float> block (2, numSamples);
    block.clear();
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

    for (int i = 0; i < numSamples; ++i)
    {
        const auto position = firstExpected + i;
        // Outside the audible range silence is expected, and an empty range means a wholly silent
        // block. Positions here stay below 2^24, so a float holds them exactly and equality can be
        // asked for.
        const auto expected = audible.contains (position) ? (float)position : 0.0f;
        ASSERT_EQ (block.getSample (0, i), expected) << "frame " << i;
        ASSERT_EQ (block.getSample (1, i), expected) << "frame " << i;
    }
}

TEST (BidirectionalBufferingAudioSource, WindowIsTwoBlocksOrTheMinimumWhicheverIsLarger)
{
    struct Case
    {
        int block, minimum, expected;
    };

    // Twice 512 is below the minimum, so 65,536 wins; twice 40,000 is above it and gives 80,000;
    // with a minimum of 100 even 2 * 256 = 512 is larger.
    for (const auto& c : {Case{512, 65536, 65536}, Case{40000, 65536, 80000}, Case{256, 100, 512}})
    {
        SCOPED_TRACE (c.block);
        auto [media, buffering] = makeBufferedMedia (1000000, c.minimum);
        buffering->prepareToPlay (c.block, 44100.0);
        EXPECT_EQ (buffering->getWindowCapacity(), c.expected);
        buffering->releaseResources();
    }
}

TEST (BidirectionalBufferingAudioSource, FirstFillReadsAtMostHalfAChunkBehindAndOneChunkInAll)
{
    struct Case
    {
        juce::int64 position, length, expectedStart, expectedEnd;
    };

    // The start is the position less 4,096 and the end 8,192 later, both cut to the media.
    // Position 2,000,000 is taken as 999,999, so the start is 995,903 and only 4,097 frames
    // remain.
    const Case cases[] = {{100000, 1000000, 95904, 104096},     // 4,096 behind, 8,192 in all
                          {1000, 1000000, 0, 8192},             // fewer behind near the start
                          {998000, 1000000, 993904, 1000000},   // cut at the end
                          {-500, 1000000, 0, 8192},             // before the start counts as 0
                          {2000000, 1000000, 995903, 1000000}}; // past the end counts as the last sample

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        auto [media, buffering] = makeBufferedMedia (c.length);
        // One read passes and the next is stopped at the gate, so the window stays at its first
        // fill for as long as the check needs.
        media->limitReads (1);
        // The position is set before preparing, because the first fill is placed around whatever
        // position is known then.
        buffering->setNextReadPosition (c.position);
        buffering->prepareToPlay (bufferingBlock, 44100.0);

        EXPECT_TRUE (waitForRange (*buffering, {c.expectedStart, c.expectedEnd}))
            << buffering->getBufferedRange().getStart() << " .. " << buffering->getBufferedRange().getEnd();
        EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return media->isWaitingAtGate(); }));
        // The gate opens before the release, so the thread is not left asleep in this source's
        // read while buffering is being stopped.
        media->openGate();
        buffering->releaseResources();
    }
}

TEST (BidirectionalBufferingAudioSource, WindowGrowsToHalfBehindAndHalfAheadOfThePlayPosition)
{
    auto [media, buffering] = makeBufferedMedia (1000000);
    buffering->setNextReadPosition (500000);
    buffering->prepareToPlay (bufferingBlock, 44100.0);

    // Half of 65,536 on each side gives 467,232 to 532,768.
    EXPECT_TRUE (waitForRange (*buffering, {500000 - 32768, 500000 + 32768}));

    // Played on, the window follows ahead and drops what falls out behind.
    buffering->setNextReadPosition (510000);
    EXPECT_TRUE (waitForRange (*buffering, {510000 - 32768, 510000 + 32768}));
    // Jumped back within the window, it grows backwards again.
    buffering->setNextReadPosition (490000);
    // The window now begins at 457,232. The 20,000 frames from there to 477,232 had been dropped
    // by the move ahead and must be read again.
    EXPECT_TRUE (waitForRange (*buffering, {490000 - 32768, 490000 + 32768}));

    expectBlock (*buffering, 490000, bufferingBlock);
    EXPECT_EQ (buffering->getNextReadPosition(), 490000 + bufferingBlock);
    buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, BlockOutsideTheWindowIsSilentAndHoldsThePosition)
{
    auto [media, buffering] = makeBufferedMedia (1000000);
    media->limitReads (1);
    buffering->setNextReadPosition (100000);
    buffering->prepareToPlay (bufferingBlock, 44100.0);
    ASSERT_TRUE (waitForRange (*buffering, {95904, 104096}));
    // The buffering thread sleeps at the gate with its next read, which extends the window into free room:
    // the window stays as it is, whatever the blocks below ask for, until the gate opens.
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return media->isWaitingAtGate(); }));
    ASSERT_EQ (buffering->getBufferedRange(), juce::Range<juce::int64> (95904, 104096));

    // While the source sleeps at its gate, a block far away is silent and asks again for the same place.
    buffering->setNextReadPosition (300000);
    expectBlock (*buffering, 300000, bufferingBlock, {});
    // A block with nothing to play does not move the position, so playback resumes at the very
    // place asked for once its frames arrive.
    EXPECT_EQ (buffering->getNextReadPosition(), 300000);

    // A block partly inside plays what is there and advances by the whole block.
    buffering->setNextReadPosition (104096 - 100);
    // The block starts at 103,996: 100 frames are heard and 412 are silent. Having played
    // something, it moves the position on by the full 512.
    expectBlock (*buffering, 104096 - 100, bufferingBlock, {0, 104096});
    EXPECT_EQ (buffering->getNextReadPosition(), 104096 - 100 + bufferingBlock);

    buffering->setNextReadPosition (95904 - 12);
    // The same at the front edge: 12 silent frames, then 500 from the window's first frame on.
    expectBlock (*buffering, 95904 - 12, bufferingBlock, {95904, 104096});

    media->openGate();
    buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, MediaWhollyInTheWindowIsReadOnceAndNeverAgain)
{
    auto [media, buffering] = makeBufferedMedia (20000);
    buffering->setNextReadPosition (10000);
    buffering->prepareToPlay (bufferingBlock, 44100.0);
    ASSERT_TRUE (waitForRange (*buffering, {0, 20000}));

    const auto reads = media->readCount.load();
    {
        // The shared thread fills under this lock too, so a direct call to fillNextChunk takes it
        // first.
        const juce::ScopedLock fill (buffering->getFillLock());
        // False means nothing was left to read. The whole media fits in the window, so moving the
        // position cannot create new work.
        EXPECT_FALSE (buffering->fillNextChunk());
    }
    EXPECT_EQ (media->readCount.load(), reads);

    for (auto position : {juce::int64 (0), juce::int64 (19000), juce::int64 (7777)})
    {
        buffering->setNextReadPosition (position);
        expectBlock (*buffering, position, bufferingBlock, {0, 20000});
    }

    buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, SourceOfLengthZeroIsNeverReadAndPlaysSilence)
{
    auto [media, buffering] = makeBufferedMedia (0);
    buffering->prepareToPlay (bufferingBlock, 44100.0);

    // The block is asked for repeatedly, as an audio device would, and the position must stay
    // usable although there is no valid frame to stand on.
    for (int i = 0; i < 4; ++i)
        expectBlock (*buffering, 0, bufferingBlock, {});

    {
        const juce::ScopedLock fill (buffering->getFillLock());
        EXPECT_FALSE (buffering->fillNextChunk());
    }
    EXPECT_EQ (media->readCount.load(), 0);
    buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, LoopingSourceReportsItsPositionFoldedIntoTheLength)
{
    auto [media, buffering] = makeBufferedMedia (1000, 65536, true);
    buffering->setNextReadPosition (2500);
    // 2,500 in a loop of 1,000 frames is the third pass at frame 500.
    EXPECT_EQ (buffering->getNextReadPosition(), 500);

    media->setLooping (false);
    // Folding happens when the position is asked for and not when it is set: with looping off, the
    // same stored value comes back whole.
    EXPECT_EQ (buffering->getNextReadPosition(), 2500);

    auto empty = makeBufferedMedia (0, 65536, true);
    empty.buffering->setNextReadPosition (2500);
    // A loop of length zero has nothing to fold into, and a remainder by zero must be avoided, so
    // the answer is 0.
    EXPECT_EQ (empty.buffering->getNextReadPosition(), 0);
}

TEST (BidirectionalBufferingAudioSource, PlaysBackwardsFromTheWindowBehindThePosition)
{
    auto [media, buffering] = makeBufferedMedia (1000000);
    brio::ReversibleAudioSourceAdapter reverse (buffering.get(), false);
    reverse.prepareToPlay (bufferingBlock, 44100.0);
    reverse.setNextReadPosition (10000);
    // Playing backwards uses the frames behind the position, so they must be in the window before
    // the direction turns. Only 10,000 exist there, so the window starts at 0.
    ASSERT_TRUE (waitForRange (*buffering, {0, 10000 + 32768}));
    reverse.setReversed (true);

    // Going backwards, the position is the end of the next block and is not itself played: the
    // first block runs from 9,999 down to 9,488, the next from 9,487.
    for (juce::int64 end = 10000; end > 10000 - 4 * bufferingBlock; end -= bufferingBlock)
    {
        juce::AudioBuffer<float> block (2, bufferingBlock);
        reverse.getNextAudioBlock (juce::AudioSourceChannelInfo (block));

        for (int i = 0; i < bufferingBlock; ++i)
            ASSERT_EQ (block.getSample (0, i), (float)(end - 1 - i));
    }

    // Four blocks of 512 bring the position down to 7,952.
    EXPECT_EQ (reverse.getNextReadPosition(), 10000 - 4 * bufferingBlock);
    reverse.releaseResources();
}

TEST (BidirectionalBufferingAudioSource, SlowSourceGivesSilenceWithoutStallingTheAudioThread)
{
    auto [media, buffering] = makeBufferedMedia (1000000);
    media->limitReads (0); // the first read sleeps until the test ends it
    buffering->setNextReadPosition (5000);
    buffering->prepareToPlay (bufferingBlock, 44100.0);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return media->isWaitingAtGate(); }));

    // The buffering thread is inside the source's read; every block still returns, silent, in place,
    // and without allocating.
    juce::AudioBuffer<float> block (2, bufferingBlock);
    for (int i = 0; i < 50; ++i)
    {
        // The block buffer is made outside this scope, so an allocation reported here would come
        // from the call itself.
        testing_support::ScopedRealtimeCheck realtime;
        buffering->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    }
    // The buffer was not cleared beforehand, so zero here shows that the source wrote the silence
    // itself.
    EXPECT_EQ (block.getMagnitude (0, bufferingBlock), 0.0f);

    EXPECT_EQ (buffering->getNextReadPosition(), 5000);

    media->openGate();
    // The range must hold the complete block, or the samples checked below could include silence.
    ASSERT_TRUE (waitUntilWithoutMessageLoop (
        [&] {
            return buffering->getBufferedRange().contains (
                juce::Range<juce::int64> (5000, 5000 + bufferingBlock));
        }));
    {
        testing_support::ScopedRealtimeCheck realtime;
        buffering->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
    }
    // The 50 silent blocks did not use up any audio: the first frame heard is still 5,000, and the
    // last of the block is 5,511.
    EXPECT_EQ (block.getSample (0, 0), 5000.0f);
    EXPECT_EQ (block.getSample (1, bufferingBlock - 1), 5000.0f + bufferingBlock - 1);
    buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, RemovingOneSourceDoesNotWaitForAnotherSourcesSlowRead)
{
    auto slow = makeBufferedMedia (1000000);
    auto quick = makeBufferedMedia (1000000);
    // Prepared before the other source stalls, so the shared thread already knows this one when it
    // goes to sleep in the slow read.
    quick.buffering->prepareToPlay (bufferingBlock, 44100.0);

    slow.media->limitReads (0);
    slow.buffering->prepareToPlay (bufferingBlock, 44100.0);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return slow.media->isWaitingAtGate(); }));

    // The engine unloads and prepares pads under the lock its audio thread takes: while one source
    // sleeps in its read, another must still come and go at once.
    std::atomic<bool> quickDone{false};
    std::thread unloader (
        [&]
        {
            quick.buffering->releaseResources();
            // Preparing again registers the source while the thread is still held, so both joining
            // and leaving must work without the thread's help.
            quick.buffering->prepareToPlay (bufferingBlock, 44100.0);
            quick.buffering->releaseResources();
            quick.buffering.reset();
            quickDone = true;
        });

    // This is checked with the gate still closed, so the end of the slow read cannot be what let
    // the other thread through.
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return quickDone.load(); }));
    EXPECT_TRUE (slow.media->isWaitingAtGate());

    // Opened before the join: if the unloader did wait for the slow read, the test then fails on
    // the check above and does not hang.
    slow.media->openGate();
    unloader.join();
    slow.buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, DeletingASourceDuringItsFillWaitsForThatFillAndLeavesNoClient)
{
    auto [media, buffering] = makeBufferedMedia (1000000);
    auto other = makeBufferedMedia (1000000);
    media->limitReads (0);
    buffering->prepareToPlay (bufferingBlock, 44100.0);
    ASSERT_TRUE (waitUntilWithoutMessageLoop ([&] { return media->isWaitingAtGate(); }));

    std::atomic<bool> deleted{false};
    // Deletion blocks until the fill ends, so it runs on a second thread and leaves this one free
    // to open the gate.
    std::thread deleter (
        [&]
        {
            buffering.reset();
            deleted = true;
        });

    // The deletion cannot finish while the fill of this very source is under way.
    EXPECT_FALSE (
        waitUntilWithoutMessageLoop ([&] { return deleted.load(); }, std::chrono::milliseconds (50)));
    media->openGate();
    deleter.join();
    EXPECT_TRUE (deleted.load());
    // The media is a separate object and outlives its buffering source, so its read count can
    // still be compared.
    const auto readsAfterDeletion = media->readCount.load();

    // The thread carries on with other sources and never comes back to the deleted one.
    other.buffering->prepareToPlay (bufferingBlock, 44100.0);
    // At position 0 there is nothing behind, so the full window is only the half ahead. Reaching
    // it proves the shared thread survived the deletion.
    EXPECT_TRUE (waitForRange (*other.buffering, {0, 32768}));
    EXPECT_EQ (media->readCount.load(), readsAfterDeletion);
    other.buffering->releaseResources();
}

TEST (BidirectionalBufferingAudioSource, PlayPositionMayBeSetWhileTheThreadFills)
{
    auto [media, buffering] = makeBufferedMedia (1000000);
    buffering->prepareToPlay (bufferingBlock, 44100.0);

    std::atomic<bool> stop{false};
    std::thread player (
        [&]
        {
            juce::AudioBuffer<float> block (2, bufferingBlock);
            juce::int64 position = 0;

            while (!stop)
            {
                buffering->setNextReadPosition (position);
                buffering->getNextAudioBlock (juce::AudioSourceChannelInfo (block));
                // Each step is 18,944 frames, so the window has to keep moving, and the wrap at
                // 900,000 adds a long jump back. The last block still ends inside the media.
                position = (position + 37 * bufferingBlock) % 900000;
            }
        });

    // The test asserts no sample values. What counts is that filling goes on, past 100 reads,
    // while the position changes under it.
    EXPECT_TRUE (waitUntilWithoutMessageLoop ([&] { return media->readCount.load() > 100; }));
    stop = true;
    // The player uses the buffering source by reference, so it must have ended before the source
    // is released and destroyed.
    player.join();
    buffering->releaseResources();
}

} // namespace
