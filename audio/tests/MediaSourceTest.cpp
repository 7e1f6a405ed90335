/*
 * Checks a media source's bookkeeping: the spans of media each block played, the read position,
 * loop rounding, time conversions, reader ownership and asynchronous reads. Most tests use an
 * in-memory signal prepared at its own rate, so a block of n frames moves the position by n and
 * expected values can be worked out by hand. A span is a start and a signed length, negative when
 * played backwards, and the list grows until consume or a new prepare shortens it. Sources with
 * empty media or no reader at all must answer with zeros and silence.
 */
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/MediaSource.h"
#include "audio/tests/support/AudioTestReaders.h"
#include "audio/tests/support/PlayedSpansHelpers.h"
#include "audio/tests/support/RecordingReadListener.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace
{

using MediaSpan = brio::PlayedSpans::Span;

constexpr double kMediaRate = 44100.0;

/** A media source over an in-memory reader of the test signal, prepared at the media's own rate. */
std::unique_ptr<brio::MediaSource> makePreparedMediaSource (juce::int64 length = 10000, int blockSize = 512)
{
    // Ownership nests: the media source holds the shared reader, which holds the signal, so
    // destroying the returned pointer ends all three.
    auto source = std::make_unique<brio::MediaSource> (
        new brio::ExtendedAudioFormatReader (new audio_test::TestSignalReader (length, 2), true));
    source->prepareToPlay (blockSize, kMediaRate);
    return source;
}

/** The loop range in ms whose frames at 44,100 Hz are exactly the given ones. */
core::Interval loopOfFrames (int start, int length)
{
    // Frames 1000 to 2000 become about 22.676 ms each for start and length, which the source
    // rounds back to the same frames.
    return core::Interval (start * 1000.0 / kMediaRate, length * 1000.0 / kMediaRate);
}

std::vector<MediaSpan> mediaSpans (brio::MediaSource& source)
{
    return spans_test::spansOf (source.getPlayedSpans());
}

// The sound is thrown away; callers look only at the spans and the position the block leaves
// behind.
void playMediaBlock (brio::MediaSource& source, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&buffer, 0, numSamples));
}

} // namespace

TEST (MediaSource, EachBlockRecordsTheSpansItPlayedThroughTheLoop)
{
    // One block played from a given position, with the spans it should record and the position it
    // should end on. The loop starts at frame 1000 in every case; only its length varies.
    struct Case
    {
        const char* name;
        juce::int64 at;
        int frames;
        bool reversed;
        bool looping;
        int loopLength;
        bool stuttering;
        // A backward span starts at its upper end: {1100, -100} covers frames 1099 down to 1000.
        std::vector<MediaSpan> expected;
        juce::int64 position;
    };

    // From 1900 with the loop ending at 2000, a forward block of 512 plays 100 frames to the seam
    // and the other 412 from 1000, ending at 1412. Backwards over 2500 frames it splits into 100 +
    // 1000 + 1000 + 400 and ends at 2000 - 400 = 1600. Wrapping happens only on crossing the
    // loop's far edge, so a start beyond it plays straight on.
    const std::vector<Case> cases = {
        {"forward past the loop end", 1900, 512, false, true, 1000, false, {{1900, 100}, {1000, 412}}, 1412},
        {"backwards past the loop start",
         1100,
         512,
         true,
         true,
         1000,
         false,
         {{1100, -100}, {2000, -412}},
         1588},
        {"forward over more than a loop",
         1900,
         2500,
         false,
         true,
         1000,
         false,
         {{1900, 100}, {1000, 1000}, {1000, 1000}, {1000, 400}},
         1400},
        {"backwards over more than a loop",
         1100,
         2500,
         true,
         true,
         1000,
         false,
         {{1100, -100}, {2000, -1000}, {2000, -1000}, {2000, -400}},
         1600},
        {"wholly inside the loop", 1200, 512, false, true, 1000, false, {{1200, 512}}, 1712},
        {"wholly after the loop", 3000, 512, false, true, 1000, false, {{3000, 512}}, 3512},
        {"before the loop, into it", 800, 512, false, true, 1000, false, {{800, 512}}, 1312},
        {"from before the loop past its end",
         800,
         1300,
         false,
         true,
         1000,
         false,
         {{800, 1200}, {1000, 100}},
         1100},
        {"backwards from above the loop into it", 2100, 512, true, true, 1000, false, {{2100, -512}}, 1588},
        {"loop off", 1900, 512, false, false, 1000, false, {{1900, 512}}, 2412},
        {"a loop of length 0 is no loop", 1900, 512, false, true, 0, false, {{1900, 512}}, 2412},
        {"stuttering holds the position", 1900, 512, false, true, 1000, true, {{1900, 0}}, 1900},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new source for each case keeps spans from an earlier block out of the comparison.
        auto source = makePreparedMediaSource();
        source->setLoopRangeMs (loopOfFrames (1000, c.loopLength));

        if (c.looping)
            source->startLooping();

        source->setReversed (c.reversed);
        source->setNextReadPosition (c.at);
        source->setStuttering (c.stuttering);
        playMediaBlock (*source, c.frames);

        EXPECT_EQ (mediaSpans (*source), c.expected);
        EXPECT_EQ (source->getNextReadPosition(), c.position);
    }
}

TEST (MediaSource, StutterBlocksAddZeroLengthSpansThatTheNextBlockReplaces)
{
    auto source = makePreparedMediaSource();
    source->setNextReadPosition (300);
    playMediaBlock (*source, 100);
    source->setStuttering (true);
    playMediaBlock (*source, 100);
    playMediaBlock (*source, 100);
    // The two stuttering blocks leave no visible trace, because their zero-length spans at 400 add
    // nothing to the 100 frames already recorded.
    EXPECT_EQ (mediaSpans (*source), (std::vector<MediaSpan>{{300, 100}}));
    EXPECT_EQ (source->getNextReadPosition(), 400);

    // Consuming the 100 played frames uses up the first span, so the next stuttering block shows
    // as an empty span at the held position.
    source->getPlayedSpans().consume (100);
    playMediaBlock (*source, 100);
    EXPECT_EQ (mediaSpans (*source), (std::vector<MediaSpan>{{400, 0}}));
    source->setStuttering (false);
    source->setNextReadPosition (400);
    playMediaBlock (*source, 50);
    // The empty span at 400 is replaced, not kept in front of the new one.
    EXPECT_EQ (mediaSpans (*source), (std::vector<MediaSpan>{{400, 50}}));
}

TEST (MediaSource, PreparingCollapsesTheSpansToOneEmptySpanAtTheEnd)
{
    auto source = makePreparedMediaSource();
    EXPECT_EQ (mediaSpans (*source), (std::vector<MediaSpan>{{0, 0}}));

    playMediaBlock (*source, 700);
    // Preparing again drops the history but not the position: 700 frames played from 0 leave one
    // empty span at 700.
    source->prepareToPlay (512, kMediaRate);
    EXPECT_EQ (mediaSpans (*source), (std::vector<MediaSpan>{{700, 0}}));
}

TEST (MediaSource, TheLoopRangeIsRoundedToFramesAndReportsAChangeOnlyOnce)
{
    auto source = makePreparedMediaSource();

    EXPECT_TRUE (source->setLoopRangeMs (core::Interval (100.0, 50.0)));
    EXPECT_EQ (source->getLoopRangeFrames(), vice::IntInterval (4410, 2205));
    // The same range again returns false, so a caller can tell a real change from a repeat.
    EXPECT_FALSE (source->setLoopRangeMs (core::Interval (100.0, 50.0)));
    EXPECT_EQ (source->getLoopRangeMs(), core::Interval (100.0, 50.0));

    // Ties round to even: 0.5 / 44.1 ms is half a frame.
    EXPECT_TRUE (source->setLoopRangeMs (core::Interval (0.5 / 44.1, 2.5 / 44.1)));
    // Both ends are rounded and the length is their difference. The start of 0.5 goes to 0 and the
    // end of 0.5 + 2.5 to 3, giving 3 frames, whereas rounding the length of 2.5 by itself would
    // give 2.
    EXPECT_EQ (source->getLoopRangeFrames(), vice::IntInterval (0, 3 - 0));

    // A negative length is cut to 0 frames, which playback treats as no loop.
    EXPECT_TRUE (source->setLoopRangeMs (core::Interval (100.0, -20.0)));
    EXPECT_EQ (source->getLoopRangeFrames().length, 0);
}

TEST (MediaSource, TempoOutsideItsRangeIsIgnoredAndConversionsFollowTheReader)
{
    // At 44,100 Hz this length is exactly one second, so fractions and milliseconds differ by a
    // factor of 1000.
    auto source = makePreparedMediaSource (44100);

    EXPECT_TRUE (source->setTempo (128.0f));
    // The return value is true even for a tempo that is ignored, so only the getter shows that 128
    // has stayed.
    EXPECT_TRUE (source->setTempo (1000.0f));
    EXPECT_TRUE (source->setTempo (-1.0f));
    EXPECT_EQ (source->getTempo(), 128.0f);

    EXPECT_DOUBLE_EQ (source->getLengthMs(), 1000.0);
    EXPECT_DOUBLE_EQ (source->framesToMs (441.0), 10.0);
    EXPECT_DOUBLE_EQ (source->msToFrames (10.01), 441.441);
    EXPECT_EQ (source->msToFrameRounded (10.01), 441);
    // 2000 ms would be frame 88200, so it is held at the media's length; below, a negative time is
    // held at 0.
    EXPECT_DOUBLE_EQ (source->msToFrameClamped (2000.0), 44100.0);
    EXPECT_EQ (source->msToFrameClampedRounded (-5.0), 0);
    EXPECT_DOUBLE_EQ (source->getFraction (250.0), 0.25);
    EXPECT_DOUBLE_EQ (source->fractionToMs (0.5), 500.0);

    source->setNextReadPosition (22050);
    playMediaBlock (*source, 441);
    // 22050 + 441 = 22491 frames, which is 510 ms. The tolerance of 0.1 ms allows for about four
    // frames.
    EXPECT_NEAR (source->getPositionMs(), 510.0, 0.1); // the resampler reads a few frames ahead
    EXPECT_NEAR (source->getProgress(), 0.51, 0.001);

    // The starting values of -1 can't pass the checks below, so each of the three has to be
    // written by the call.
    double start = -1.0, length = -1.0, rate = -1.0;
    source->setMediaRange (true, true, 250.0, 500.0);
    EXPECT_TRUE (source->getMediaRange (start, length, rate));
    EXPECT_EQ (start, 250.0);
    EXPECT_EQ (length, 500.0);
    EXPECT_EQ (rate, kMediaRate);
    EXPECT_TRUE (source->getFactoryFlag());
}

TEST (MediaSource, AnEmptyMediaOrNoReaderGivesZeroFractionsAndPlaysSilence)
{
    // With a length of 0 a fraction would divide by zero, so these getters have to answer 0
    // instead.
    auto empty = makePreparedMediaSource (0);
    playMediaBlock (*empty, 512);
    EXPECT_EQ (empty->getLengthMs(), 0.0);
    EXPECT_EQ (empty->getProgress(), 0.0);
    EXPECT_EQ (empty->getFraction (100.0), 0.0);
    EXPECT_EQ (empty->getPositionMs(), 0.0);

    brio::MediaSource none (nullptr);
    none.prepareToPlay (512, kMediaRate);
    // Without a reader there is no sample rate to turn milliseconds into frames, so the range is
    // refused.
    EXPECT_FALSE (none.setLoopRangeMs (core::Interval (0.0, 100.0)));
    EXPECT_EQ (none.getLengthMs(), 0.0);
    EXPECT_EQ (none.getProgress(), 0.0);
    EXPECT_EQ (none.getFraction (10.0), 0.0);
    EXPECT_EQ (none.fractionToMs (0.5), 0.0);
    EXPECT_EQ (none.msToFrames (10.0), 0.0);
    EXPECT_EQ (none.framesToMs (10.0), 0.0);
    EXPECT_EQ (none.getTotalLength(), 0);

    juce::AudioBuffer<float> buffer (2, 512);
    // One non-zero sample is planted so that the silence below proves the source cleared the
    // block, not that it was left untouched.
    buffer.setSample (0, 10, 1.0f);
    none.getNextAudioBlock (juce::AudioSourceChannelInfo (buffer));
    EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f);
}

TEST (MediaSource, APreparedChainAllocatesNothingInItsBlocksEvenOnTinyLoopsAndLongBlocks)
{
    for (const double mediaRate : {44100.0, 48000.0, 22050.0, 96000.0})
    {
        SCOPED_TRACE (mediaRate);
        auto* signal = new audio_test::TestSignalReader (400000, 2);
        // Set before the signal is wrapped and the source prepared, so that the whole chain is
        // built for this rate.
        signal->sampleRate = mediaRate;
        brio::MediaSource source (new brio::ExtendedAudioFormatReader (signal, true));
        source.prepareToPlay (512, kMediaRate);
        // In milliseconds, a start at frame 1000 and a length of 2 frames at whichever rate is in
        // use, so a single block crosses the seam hundreds of times.
        source.setLoopRangeMs (core::Interval (1000.0 * 1000.0 / mediaRate, 2000.0 / mediaRate));
        source.startLooping();
        // The long block is eight times the size the source was prepared for. Both buffers are
        // allocated before counting begins, so they don't show up in the result.
        juce::AudioBuffer<float> block (2, 512), longBlock (2, 4096);

        testing_support::ScopedRealtimeCheck realtime;

        // Nothing consumes the spans here, so thousands of loop passes press against the list's
        // fixed capacity, which has to hold without allocating.
        for (int i = 0; i < 50; ++i)
        {
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (longBlock));
        }

        source.stopLooping();
        source.setReversed (true);
        source.setStuttering (true);

        for (int i = 0; i < 50; ++i)
        {
            source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            source.getPlayedSpans().consume (512);

            // The first 26 blocks stutter and the other 24 play backwards normally, so leaving the
            // stutter is also covered by the allocation check.
            if (i == 25)
                source.setStuttering (false);
        }

        EXPECT_LE (source.getPlayedSpans().size(), brio::PlayedSpans::capacity);
        EXPECT_EQ (realtime.getAllocationCount(), 0);
    }
}

TEST (MediaSource, GivesItsReaderBackToTheRegistryWhenDeleted)
{
    std::atomic<int> deletions{0};
    auto* signal = new audio_test::TestSignalReader (1000, 2);
    signal->deletions = &deletions;
    auto* reader = new brio::ExtendedAudioFormatReader (signal, true);
    // The shared registry is used here, not a local one, because the media source's destructor
    // hands its reader back to that instance.
    ASSERT_TRUE (brio::MediaFormatTrasher::getInstance()->addReader ("media-source-test", reader));
    brio::MediaFormatTrasher::getInstance()->findReader ("media-source-test"); // a second user

    // The destructor must give back a use instead of deleting the reader: the count goes from 2 to
    // 1 and the second user's pointer stays valid.
    delete new brio::MediaSource (reader);
    EXPECT_EQ (deletions, 0);
    EXPECT_EQ (reader->getUseCount(), 1);

    brio::MediaFormatTrasher::getInstance()->releaseReader (reader);
    EXPECT_EQ (deletions, 1);
    // The instance is shared by the whole process, so it is removed to leave later tests nothing
    // from this one.
    brio::MediaFormatTrasher::deleteInstance();
}

TEST (MediaSource, ForwardsReadRequestsToItsReadersAsynchronousReader)
{
    auto source = makePreparedMediaSource (5000);
    audio_test::RecordingReadListener listener (1000);

    ASSERT_TRUE (source->requestRead (&listener, 2000, 1000));
    // The read completes asynchronously, so a successful request says only that it was accepted;
    // the frames are there once the listener has been called.
    ASSERT_TRUE (testing_support::waitUntil ([&listener] { return !listener.finished.empty(); }));
    EXPECT_EQ (listener.finished[0], (std::pair<juce::int64, int> (2000, 1000)));
    // The listener's buffer starts at the requested frame, so its frame 10 is frame 2010 of the
    // media.
    EXPECT_EQ (listener.frames.getSample (1, 10), audio_test::testSampleFloat (1, 2010));

    audio_test::RecordingReadListener cancelled;
    source->requestRead (&cancelled, 0, 4000);
    source->cancelRequests (&cancelled);
    // A callback that slipped past the cancellation gets 20 ms to arrive, so the empty list
    // afterwards means more than that it was checked too early.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (cancelled.finished.empty());

    brio::MediaSource none (nullptr);
    EXPECT_FALSE (none.requestRead (&listener, 0, 10));
    // Cancelling without a reader has nothing to do but must still be accepted.
    none.cancelRequests (&listener);
}
