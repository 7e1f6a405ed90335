/*
 * Checks a reader wrapper both as a direct reader and as a queue of read jobs served by a shared
 * thread. The test signals have samples computed from channel and position, so a delivered frame
 * shows where it was read from. Jobs are cut into slices, carried in buffers of a shared pool and
 * handed to a recording listener, and most job tests wait while the message loop runs. A gate on
 * the source holds the reading thread inside a read, which lets cancellation and destruction be
 * placed at an exact moment. Several tests end by checking that no pool buffer is still lent.
 */
#include "audio/AsynchronousAudioFormatReader.h"
#include "audio/CachedAudioReader.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

TEST (AsynchronousAudioFormatReader, SynchronousReadsPassThroughAndCopyTheFormat)
{
    std::atomic<int> deletions{0};
    auto* source = new audio_test::TestSignalReader (1000, 2, true);
    source->sampleRate = 96000.0;
    source->deletions = &deletions;

    {
        brio::AsynchronousAudioFormatReader reader (source, true);
        EXPECT_FALSE (reader.isCachedReader());
        // The source has only 1,000 frames, yet a region of 1,000,000 counts as available: without
        // a cache underneath, availability is not a question of what has been loaded.
        EXPECT_TRUE (reader.isRegionAvailable (0, 1000000));
        EXPECT_EQ (reader.sampleRate, 96000.0);
        EXPECT_TRUE (reader.usesFloatingPointData);
        EXPECT_EQ (reader.getFormatName(), juce::String());

        juce::AudioBuffer<float> out (2, 10);
        ASSERT_TRUE (reader.read (&out, 0, 10, 500, true, true));
        // Frame 9 of a read starting at 500 is position 509, and the second channel is checked so
        // that a read filling only the first would fail.
        EXPECT_EQ (out.getSample (1, 9), audio_test::testSampleFloat (1, 509));
    }

    // The wrapper was built with true and so owns the source. Leaving the block must delete it
    // exactly once: 0 would be a leak, 2 a double deletion.
    EXPECT_EQ (deletions.load(), 1);
}

TEST (AsynchronousAudioFormatReader, ReadsOfACachedReaderTakeNoLockAndFollowItsAvailability)
{
    auto* source = new audio_test::TestSignalReader (70000, 2);
    // The gate is closed before the caching reader is built, so that its loading thread cannot get
    // any frames in before the first availability check.
    source->setGated (true);
    brio::AsynchronousAudioFormatReader reader (new brio::CachedAudioReader (source, -1), true);
    EXPECT_TRUE (reader.isCachedReader());
    EXPECT_FALSE (reader.isRegionAvailable (0, 10));

    source->allowRead();
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return reader.isRegionAvailable (0, 65536); }));
    // The first loading step brings exactly 65,536 of the 70,000 frames. Asking for one more must
    // fail while the second step is held.
    EXPECT_FALSE (reader.isRegionAvailable (0, 65537));

    // The loading thread is held inside its next step; a read still goes through at once.
    juce::AudioBuffer<float> out (2, 16);
    EXPECT_TRUE (reader.read (&out, 0, 16, 100, true, true));
    EXPECT_EQ (out.getSample (0, 0), audio_test::testSampleFloat (0, 100));

    // The second permit lets the remaining 4,464 frames load.
    source->allowRead();
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return reader.isRegionAvailable (0, 70000); }));
}

TEST (AsynchronousAudioFormatReader, ReadsFromSeveralThreadsAreSerialisedOverAStreamedReader)
{
    // Declared before the reader, so the reader closes its file before the folder goes.
    testing_support::TempDirectory folder;
    const auto file = folder.file ("signal.wav");
    ASSERT_TRUE (audio_test::writeTestWav (file, 50000, 2));
    brio::AsynchronousAudioFormatReader reader (audio_test::openWav (file).release(), true);

    std::atomic<int> mismatches{0};
    auto readMany = [&] (int seed)
    {
        juce::AudioBuffer<float> out (2, 256);
        for (int i = 0; i < 100; ++i)
        {
            // The strides scatter the three threads over the file, and the remainder keeps each
            // 256-frame read inside its 50,000 frames. Seed 3 with i 99 gives 56,526, which folds
            // to 7,526; the latest possible read ends at 49,255.
            const juce::int64 start = (seed * 7919 + i * 331) % 49000;
            reader.read (&out, 0, 256, start, true, true);
            // The last frame of the second channel is compared because a read disturbed halfway by
            // another thread's seek would go wrong there even if its beginning were right.
            mismatches += out.getSample (1, 255) != audio_test::testSampleFloat (1, start + 255);
        }
    };

    std::thread a (readMany, 1), b (readMany, 2), c (readMany, 3);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ (mismatches.load(), 0);
}

// Read jobs -------------------------------------------------------------------------------------------

#include "audio/SharedAsynchronousAudioFormatReaderThread.h"
#include "audio/tests/support/RecordingReadListener.h"

namespace
{
/** An asynchronous reader over a streamed (non-cached) test signal. */
std::unique_ptr<brio::AsynchronousAudioFormatReader>
makeStreamedReader (audio_test::TestSignalReader*& source, juce::int64 length)
{
    // The raw pointer goes back to the test so it can steer the source, but the reader owns the
    // object: it must not be used once the reader is gone.
    source = new audio_test::TestSignalReader (length, 2);
    return std::make_unique<brio::AsynchronousAudioFormatReader> (source, true);
}
} // namespace

TEST (AsynchronousAudioFormatReader, A70000FrameJobArrivesInThreeSlicesThenFinishes)
{
    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 100000);
    audio_test::RecordingReadListener listener (70000);

    ASSERT_TRUE (reader->requestRead (&listener, 1000, 70000));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !listener.finished.empty(); }));

    ASSERT_EQ (listener.slices.size(), 3u);
    // 70,000 frames split into two full slices of 32,768 and a rest of 4,464, each offset being
    // the sum of the sizes before it.
    const int sizes[] = {32768, 32768, 4464}, offsets[] = {0, 32768, 65536};

    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (listener.slices[i].numFrames, sizes[i]);
        EXPECT_EQ (listener.slices[i].jobOffset, offsets[i]);
        // Each slice starts at the beginning of its own buffer. Its place within the job is told
        // by jobOffset alone, so a listener must add that when it stores the frames.
        EXPECT_EQ (listener.slices[i].bufferStart, 0);
        EXPECT_EQ (listener.slices[i].jobStart, 1000);
        EXPECT_EQ (listener.slices[i].jobLength, 70000);
    }

    EXPECT_EQ (listener.finished.front(), (std::pair<juce::int64, int> (1000, 70000)));
    EXPECT_EQ (listener.frames.getSample (0, 0), audio_test::testSampleFloat (0, 1000));
    EXPECT_EQ (listener.frames.getSample (1, 69999), audio_test::testSampleFloat (1, 70999));
    // Frame 32,768 is the first of the second slice, position 1,000 + 32,768 = 33,768. It would be
    // wrong if the slices were joined one frame off.
    EXPECT_EQ (listener.frames.getSample (1, 32768), audio_test::testSampleFloat (1, 33768));
    // The finishing call may arrive before the job is taken off the list, so the count is waited
    // for rather than read once.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return reader->getNumJobs() == 0; }));
    EXPECT_EQ (brio::SharedAsynchronousAudioFormatReaderThread::getInstance()->getBufferPool().getNumInUse(),
               0);
}

TEST (AsynchronousAudioFormatReader, AnEmptyJobDeliversNothingOnceThenFinishes)
{
    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 1000);
    audio_test::RecordingReadListener listener;

    // A length of zero is a valid request, unlike a negative one: the listener gets a single slice
    // without frames and then the finishing call, so a caller waiting for the end is not left
    // hanging.
    ASSERT_TRUE (reader->requestRead (&listener, 10, 0));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !listener.finished.empty(); }));
    ASSERT_EQ (listener.slices.size(), 1u);
    EXPECT_EQ (listener.slices[0].numFrames, 0);
}

TEST (AsynchronousAudioFormatReader, AJobOnALoadedCachedReaderIsDeliveredBeforeTheRequestReturns)
{
    auto* cached = new brio::CachedAudioReader (new audio_test::TestSignalReader (80000, 2), -1);
    // The whole signal must be loaded before the request, since a job over frames still missing
    // could not be answered on the spot.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return cached->getLoaded() == 80000; }));
    brio::AsynchronousAudioFormatReader reader (cached, true);
    audio_test::RecordingReadListener listener (80000);

    ASSERT_TRUE (reader.requestRead (&listener, 0, 80000));
    // Nothing waits or runs the message loop between the request and this check, so the finishing
    // call must have been made inside requestRead itself.
    ASSERT_EQ (listener.finished.size(), 1u);
    // The slicing is the same as on the shared thread: 32,768 + 32,768 + 14,464 frames.
    EXPECT_EQ (listener.slices.size(), 3u);
    EXPECT_EQ (listener.frames.getSample (1, 79999), audio_test::testSampleFloat (1, 79999));
}

TEST (AsynchronousAudioFormatReader, RequestsWithANegativeStartOrLengthAreRefused)
{
    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 1000);
    audio_test::RecordingReadListener listener;

    EXPECT_FALSE (reader->requestRead (&listener, -1, 10));
    EXPECT_FALSE (reader->requestRead (&listener, 0, -10));
    // A null listener is refused in the same way as a bad range.
    EXPECT_FALSE (reader->requestRead (nullptr, 0, 10));
    EXPECT_EQ (reader->getNumJobs(), 0);
    // Any job queued despite the refusal gets a chance to report before the calls are counted.
    testing_support::drainMessages();
    EXPECT_EQ (listener.calls.load(), 0);
}

TEST (AsynchronousAudioFormatReader, JobsReadFrom64BitPositions)
{
    audio_test::TestSignalReader* source = nullptr;
    // This is position 4,294,979,641. Cut to 32 bits it would become 12,345, so a narrowing
    // anywhere on the way shows in the reported start.
    const juce::int64 beyond32Bits = (juce::int64 (1) << 32) + 12345;
    auto reader = makeStreamedReader (source, beyond32Bits + 1000);
    audio_test::RecordingReadListener listener (100);

    ASSERT_TRUE (reader->requestRead (&listener, beyond32Bits, 100));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return !listener.finished.empty(); }));
    EXPECT_EQ (listener.finished.front().first, beyond32Bits);
    EXPECT_EQ (listener.frames.getSample (0, 99), audio_test::testSampleFloat (0, beyond32Bits + 99));
}

TEST (AsynchronousAudioFormatReader, CancellingBetweenSlicesStopsEveryFurtherCall)
{
    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 100000);
    audio_test::RecordingReadListener listener;
    // The cancellation comes from inside the listener's own call, so cancelRequests must cope with
    // being entered during a delivery.
    listener.onData = [&] { reader->cancelRequests (&listener); }; // right after the first slice

    ASSERT_TRUE (reader->requestRead (&listener, 0, 70000));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return reader->getNumJobs() == 0; }));
    testing_support::drainMessages();
    // One call is the first slice. A cancelled job gives no finishing call either, so a listener
    // must not wait for one after cancelling.
    EXPECT_EQ (listener.calls.load(), 1);
    EXPECT_TRUE (listener.finished.empty());
}

TEST (AsynchronousAudioFormatReader, ASliceReadWhileItsJobIsCancelledIsNeverDelivered)
{
    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 100000);
    audio_test::RecordingReadListener listener;
    source->setGated (true);

    ASSERT_TRUE (reader->requestRead (&listener, 0, 1000));
    // Without this wait the cancellation could hit a job that had not begun, and the case of a
    // read in progress would go untested.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return source->readsStarted.load() == 1; }));

    // The gate opens only after this call returns, so cancelling must not wait for the read to
    // end, or the test would stop here for good.
    reader->cancelRequests (&listener); // the shared thread is inside the read
    source->allowRead();

    EXPECT_TRUE (testing_support::waitUntil ([&] { return reader->getNumJobs() == 0; }));
    EXPECT_EQ (listener.calls.load(), 0);
    // The buffer of the undelivered slice must still go back to the pool.
    EXPECT_EQ (brio::SharedAsynchronousAudioFormatReaderThread::getInstance()->getBufferPool().getNumInUse(),
               0);
}

TEST (AsynchronousAudioFormatReader, HundredCancelledJobsLeaveThePoolAsItWas)
{
    auto& pool = brio::SharedAsynchronousAudioFormatReaderThread::getInstance()->getBufferPool();
    // The pool belongs to the shared thread and may have grown in earlier tests, so its size is
    // compared with the size now and not with a fixed number.
    const int buffersBefore = pool.getNumBuffers();

    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 200000);
    audio_test::RecordingReadListener listener;
    listener.onData = [&] { reader->cancelRequests (&listener); };

    // The starts run from 0 to 9,900, so the furthest job ends at 109,900, well inside the signal,
    // and no job is shortened by its end.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (reader->requestRead (&listener, i * 100, 100000));

    reader->cancelRequests (&listener);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return reader->getNumJobs() == 0; }));
    // Had cancelled jobs kept their buffers, the pool would have had to grow to serve later ones.
    EXPECT_EQ (pool.getNumBuffers(), buffersBefore);
    EXPECT_EQ (pool.getNumInUse(), 0);
    EXPECT_TRUE (listener.finished.empty());
}

TEST (AsynchronousAudioFormatReader, DestroyingAReaderWithJobsPendingCallsNoListener)
{
    audio_test::RecordingReadListener listener;

    {
        audio_test::TestSignalReader* source = nullptr;
        auto reader = makeStreamedReader (source, 100000);
        source->setGated (true);
        ASSERT_TRUE (reader->requestRead (&listener, 0, 70000));
        // This job waits behind the held one, so destruction meets both a job being read and a job
        // not yet begun.
        ASSERT_TRUE (reader->requestRead (&listener, 5, 10));
        ASSERT_TRUE (testing_support::waitUntil ([&] { return source->readsStarted.load() == 1; }));

        // The reset below blocks this thread until the held read ends, so another thread has to
        // open the gate. The source stays alive for it, because the reader cannot be destroyed
        // before that read is let go.
        std::thread opener ([source] { source->allowRead(); });
        reader.reset(); // waits for the slice the shared thread is reading
        opener.join();
    }

    testing_support::drainMessages (std::chrono::milliseconds (10));
    EXPECT_EQ (listener.calls.load(), 0);
    EXPECT_EQ (brio::SharedAsynchronousAudioFormatReaderThread::getInstance()->getBufferPool().getNumInUse(),
               0);
}

TEST (AsynchronousAudioFormatReader, AFailingReadIsRetriedWithoutSpinning)
{
    audio_test::TestSignalReader* source = nullptr;
    auto reader = makeStreamedReader (source, 100000);
    source->failReads = true;
    audio_test::RecordingReadListener listener;

    ASSERT_TRUE (reader->requestRead (&listener, 0, 1000));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return source->reads.load() >= 2; }));

    const auto from = juce::Time::getMillisecondCounterHiRes();
    // Counting starts once retries are under way, which leaves the setup of the job out of the
    // measured time.
    const int attemptsFrom = source->reads.load();
    // The next attempt may come at once after the count is taken, so ten attempts span about nine
    // full intervals. The check below asks for eight to leave some slack.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return source->reads.load() >= attemptsFrom + 10; }));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - from;

    // Ten retries take at least ten retry intervals (a spinning thread would take microseconds).
    EXPECT_GE (elapsed, 8.0 * brio::SharedAsynchronousAudioFormatReaderThread::kRetryMilliseconds);
    // An attempt holds its chunk only while it runs: between attempts every chunk is back in the pool.
    EXPECT_TRUE (testing_support::waitUntil ([] {
        return brio::SharedAsynchronousAudioFormatReaderThread::getInstance()->getBufferPool().getNumInUse() == 0;
    }));
    EXPECT_EQ (listener.calls.load(), 0);

    // The failures have neither dropped the job nor told the listener: the same request completes
    // without being made again.
    source->failReads = false; // the next retry succeeds
    EXPECT_TRUE (testing_support::waitUntil ([&] { return listener.finished.size() == 1; }));
}

TEST (AsynchronousAudioFormatReader, ReadersOnSeveralThreadsShareThePoolSafely)
{
    constexpr int numReaders = 4;
    std::vector<std::unique_ptr<brio::AsynchronousAudioFormatReader>> readers;
    std::vector<std::unique_ptr<audio_test::RecordingReadListener>> listeners;

    for (int i = 0; i < numReaders; ++i)
    {
        audio_test::TestSignalReader* source = nullptr;
        readers.push_back (makeStreamedReader (source, 200000));
        listeners.push_back (std::make_unique<audio_test::RecordingReadListener> (40000));
    }

    std::vector<std::thread> requesters;
    for (int i = 0; i < numReaders; ++i)
        requesters.emplace_back (
            [&, i]
            {
                // Each thread queues five overlapping jobs on its own reader, starting at 0 to
                // 4,000. At 32,768 + 7,232 frames a job that makes 40 slices competing for the
                // shared pool.
                for (int j = 0; j < 5; ++j)
                    readers[static_cast<size_t> (i)]->requestRead (listeners[static_cast<size_t> (i)].get(),
                                                                   j * 1000, 40000);
            });

    for (auto& r : requesters)
        r.join();

    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            for (auto& l : listeners)
                if (l->finished.size() != 5)
                    return false;
            return true;
        },
        std::chrono::milliseconds (20000)));

    // The five jobs of a listener write over the same 40,000 frames, so the last frame must belong
    // to the job that finished last. If that one began at 4,000, position 43,999 is expected.
    for (auto& l : listeners)
        EXPECT_EQ (l->frames.getSample (1, 39999),
                   audio_test::testSampleFloat (1, 39999 + l->finished.back().first));
}
