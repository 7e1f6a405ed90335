/*
 * Tests how a factory turns paths and web addresses into audio readers and readers into playable
 * sources. A request either fails at once, returns a reader that is already registered, or starts
 * a job whose result reaches a callback through the message loop. A delivered reader belongs to
 * the receiver, who passes it to createMediaSource or gives it back with releaseReader. Readers in
 * use are found by key in one registry shared by the whole process, so each test has to give back
 * its uses or a later test would find them. The fixture supplies the factory, chosen memory sizes
 * and a format that can hold a job still while a test changes things around it.
 */
#include "engine/graph/MediaReaderFactory.h"

#include "engine/graph/FfmpegAudioFormat.h"
#include "engine/tests/support/MediaFixtures.h"
#include "audio/ExtendedCachedAudioFormatReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/MediaSource.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace reader_factory_test
{

using testing_support::waitUntil;
using torvane_engine::MediaReaderFactory;

/** Remembers every delivery. */
struct Deliveries : torvane_engine::AsyncReaderCreationCallback
{
    struct Delivery
    {
        juce::AudioFormatReader* reader;
        int error;
    };

    void readerCreated (juce::AudioFormatReader* reader, int error) override
    {
        got.push_back ({reader, error});
    }

    // Gives back each reader that a test left here. Entries of failed requests, and those emptied
    // by FactoryFixture::take, hold null, so releaseReader is called with null as well.
    ~Deliveries()
    {
        for (auto& d : got)
            MediaReaderFactory::releaseReader (d.reader);
    }

    std::vector<Delivery> got;
};

// Tests compare this count before and after a step to see that a reader nobody received was
// deleted. It is atomic because readers are created in the factory's jobs as well as on the test's
// thread.
std::atomic<int> liveTestReaders{0};

/** A reader of silence with a format's name, counting live instances. */
class CountedReader : public juce::AudioFormatReader
{
public:
    // The stream may be null, as the budget tests pass it; the JUCE base class owns any stream it
    // is given. 16 bits and the channel count decide the memory a cached copy needs: 2 bytes a
    // frame for mono, 4 for stereo.
    CountedReader (juce::InputStream* stream, const juce::String& name, juce::int64 frames,
                   unsigned int channels = 2)
        : juce::AudioFormatReader (stream, name)
    {
        sampleRate = 44100.0;
        bitsPerSample = 16;
        numChannels = channels;
        lengthInSamples = frames;
        ++liveTestReaders;
    }

    ~CountedReader() override { --liveTestReaders; }

    bool readSamples (int* const* dest, int numDest, int offset, juce::int64, int num) override
    {
        // JUCE may pass null for a channel the caller doesn't want, so those are skipped. The
        // start position is ignored, since silence is the same everywhere.
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                juce::zeromem (dest[c] + offset, sizeof (int) * static_cast<size_t> (num));
        return true;
    }
};

/** A format of test files (".blk"): opening one can be held up until the test lets it go. */
class HeldFormat : public juce::AudioFormat
{
public:
    static constexpr const char* kName = "Held test format";

    HeldFormat() : juce::AudioFormat (kName, ".blk") {}

    juce::Array<int> getPossibleSampleRates() override { return {44100}; }
    juce::Array<int> getPossibleBitDepths() override { return {16}; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }

    juce::AudioFormatReader* createReaderFor (juce::InputStream* stream, bool) override
    {
        // Signalled before the wait, so a test can know that the job is inside the format and
        // still held. Both events reset themselves when a wait succeeds: one signal lets one job
        // go, and a signal given early is kept for the next wait. The wait ends after 10 s
        // (scaled) even with no signal, so a failed test cannot block its pool for good.
        entered.signal();

        if (hold)
            released.wait (waitMs (10));

        return new CountedReader (stream, kName, 44100);
    }

    juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                              const juce::StringPairArray&, int) override
    {
        return nullptr;
    }

    using juce::AudioFormat::createWriterFor;

    /** Whether a job came into the format within 5 s (scaled). */
    bool waitUntilEntered() { return entered.wait (waitMs (5)); }

    // Set by the test and read by the job, hence atomic. It has to be true before the request is
    // made, or the job may run straight through.
    std::atomic<bool> hold{false};
    juce::WaitableEvent entered, released;

private:
    static int waitMs (int seconds)
    {
        return static_cast<int> (testing_support::scaledDeadline (std::chrono::seconds (seconds)).count());
    }
};

/** A factory with plenty of memory unless told otherwise, and a held format added last. */
struct FactoryFixture
{
    // The default is 2 to the power of 40 bytes (1 TiB), so the five-second fixtures fit in the
    // cache budget. The three queries answer with the same figure, so none of them sets a tighter
    // limit than another.
    explicit FactoryFixture (std::uint64_t memoryBytes = std::uint64_t (1) << 40)
        : factory (memoryOf (memoryBytes))
    {
        // The format manager owns the format once it is registered; this pointer is a plain view
        // of it, valid as long as the factory lives.
        held = new HeldFormat();
        factory.getFormatManager().registerFormat (held, false);
    }

    // Runs before the members are destroyed, so a job still waiting in the held format is let go
    // before the factory is torn down.
    ~FactoryFixture() { held->released.signal(); }

    static MediaReaderFactory::MemoryQueries memoryOf (std::uint64_t bytes)
    {
        MediaReaderFactory::MemoryQueries queries;
        queries.physical = [bytes] { return bytes; };
        queries.limit = [bytes] { return bytes; };
        queries.available = [bytes] { return bytes; };
        return queries;
    }

    /** Requests a reader and returns what came at once. */
    juce::AudioFormatReader* request (const juce::String& path, double startMs = -1.0, double lengthMs = 0.0,
                                      bool realMedia = true, bool preferVideo = false)
    {
        // The two flags are cleared so that a true value after the call comes from this request.
        // The error and job id keep their earlier values until the factory writes them. A reader
        // returned here carries a use that the caller has to hand on or release.
        silent = subRange = false;
        return factory.createReader (path, error, preferVideo, silent, subRange, startMs, lengthMs, realMedia,
                                     &deliveries, jobId);
    }

    /** Waits for the pool to finish and for its deliveries to arrive. */
    bool settle()
    {
        // The messages are drained after the counts reach zero, since a finished job may have
        // posted a delivery that has not run. The comma expression drains only when the wait
        // succeeded and then yields true; after a timeout the result is false.
        return waitUntil (
                   [this]
                   { return factory.getNumPendingJobs() == 0 && factory.getNumAwaitedRequests() == 0; }) &&
               (testing_support::drainMessages(), true);
    }

    /** Waits for the next delivery and returns it. */
    Deliveries::Delivery next()
    {
        // Counts from the moment of the call, so a delivery that ran earlier (during settle, for
        // instance) is not returned. After a timeout the error is -1, which differs from a
        // delivered failure, where the reader is null and the error is a code such as 2.
        const auto before = deliveries.got.size();
        waitUntil ([&] { return deliveries.got.size() > before; });
        return deliveries.got.size() > before ? deliveries.got.back() : Deliveries::Delivery{nullptr, -1};
    }

    /** Takes a delivered reader out of the deliveries (its owner is now the caller). */
    juce::AudioFormatReader* take (Deliveries::Delivery d)
    {
        // Clears the stored pointer so that the destructor of Deliveries does not release a reader
        // that now belongs to the caller. Without this a reader passed on to a media source would
        // be given back twice.
        for (auto& kept : deliveries.got)
            if (kept.reader == d.reader)
                kept.reader = nullptr;
        return d.reader;
    }

    Deliveries deliveries; // released after the factory: declared first
    MediaReaderFactory factory;
    HeldFormat* held = nullptr;
    int error = -1;
    bool silent = false, subRange = false;
    juce::int64 jobId = 0;
};

// HeldFormat does not look at the content, so any text will do. The file has to exist, because a
// missing one is refused before a job is made.
juce::File heldFile (const testing_support::TempDirectory& dir, const juce::String& name = "a.blk")
{
    auto file = dir.file (name);
    file.replaceWithText ("held");
    return file;
}

TEST (MediaReaderFactory, ErrorTextsAreTheSystemsOwn)
{
    // Codes 0 to 8 have entries of their own; 42 stands for a code without one, which gets the
    // same text as 5.
    const std::vector<std::pair<int, const char*>> table{
        {0, "No Error"},
        {1, "File too big to be loaded into memory"},
        {2, "Unknown Format"},
        {3, "Invalid File"},
        {4, "This file access is restricted (OSX-sandbox limitations), you first have to resolve access by "
            "selecting one of its parent folder"},
        {5, "Unspecified Error"},
        {6, "File not found"},
        {7, "Check your audio settings"},
        {8, "User canceled"},
        {42, "Unspecified Error"}};

    for (const auto& [code, text] : table)
        EXPECT_EQ (MediaReaderFactory::getErrorText (code), text) << code;
}

TEST (MediaReaderFactory, BadPathsFailAtOnceWithoutAJob)
{
    FactoryFixture f;
    testing_support::TempDirectory dir;

    struct Case
    {
        juce::String path;
        int error;
    };

    // The error is written during the call itself, and both counters stay at 0, so no delivery may
    // be expected for these paths. A folder counts as a file not found, while an empty path is an
    // invalid one.
    const std::vector<Case> cases{{"", 3},
                                  {dir.file ("missing.wav").getFullPathName(), 6},
                                  {dir.getFolder().getFullPathName(), 6},
                                  // Only http and https reach the network: these are files that do not exist.
                                  {"loop.mp3", 6},
                                  {"ftp://127.0.0.1/loop.mp3", 6},
                                  {"www.example.mp3", 6}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        EXPECT_EQ (f.request (c.path), nullptr);
        EXPECT_EQ (f.error, c.error);
        EXPECT_EQ (f.factory.getNumPendingJobs(), 0);
        EXPECT_EQ (f.factory.getNumAwaitedRequests(), 0);
    }
}

TEST (MediaReaderFactory, TwoPadsLoadingOneFileShareOneReader)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;
    const auto path = files.wav().getFullPathName();

    EXPECT_EQ (f.request (path), nullptr);
    auto first = f.next();
    ASSERT_NE (first.reader, nullptr);
    EXPECT_EQ (first.error, 0);

    auto* reader = f.take (first);
    // createMediaSource takes the reader by reference and sets it to null, which shows that the
    // source now owns that use. The reader was taken out of the deliveries first, so it has one
    // owner at a time.
    auto* firstSource = f.factory.createMediaSource (path, reader, f.error, false, false, -1.0, 0.0, -1);
    ASSERT_NE (firstSource, nullptr);
    EXPECT_EQ (reader, nullptr);

    // The second pad is answered at once: no job, no delivery.
    const auto deliveriesBefore = f.deliveries.got.size();
    auto* second = f.request (path);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (f.factory.getNumPendingJobs(), 0);
    testing_support::drainMessages();
    EXPECT_EQ (f.deliveries.got.size(), deliveriesBefore);

    auto* shared = dynamic_cast<brio::ExtendedAudioFormatReader*> (second);
    ASSERT_NE (shared, nullptr);
    // One use belongs to the first source and one to the pointer just returned. The second source
    // takes over the latter, so the count does not rise again.
    EXPECT_EQ (shared->getUseCount(), 2);

    auto* secondSource = f.factory.createMediaSource (path, second, f.error, false, false, -1.0, 0.0, -1);
    ASSERT_NE (secondSource, nullptr);

    auto* registry = brio::MediaFormatTrasher::getInstance();
    // One of the two uses goes with the first source, and the reader must survive it. The look-up
    // adds a use of its own, so it is released before the second source is deleted; otherwise the
    // entry would still be there at the last check.
    delete firstSource;
    auto* stillThere = registry->findReader (path);
    EXPECT_EQ (stillThere, shared);
    MediaReaderFactory::releaseReader (stillThere);

    delete secondSource;
    EXPECT_EQ (registry->findReader (path), nullptr);
}

TEST (MediaReaderFactory, ASliceAndTheWholeFileAreTwoReadersAndTheSliceHoldsItsFrames)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;
    const auto path = files.wav().getFullPathName();

    // A start of 2,000 ms and a length of 2,000 ms at 44.1 kHz give 88,200 frames beginning at
    // frame 88,200.
    EXPECT_EQ (f.request (path, 2000.0, 2000.0), nullptr);
    EXPECT_TRUE (f.subRange);
    EXPECT_FALSE (f.silent);
    auto* slice = f.take (f.next());
    ASSERT_NE (slice, nullptr);
    ASSERT_EQ (slice->lengthInSamples, 88200);

    // The slice's frames are the file's frames 88,200 to 176,399.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> direct (
        wav.createReaderFor (files.wav().createInputStream().release(), true));
    ASSERT_NE (direct, nullptr);
    juce::AudioBuffer<float> expected (2, 88200), got (2, 88200);
    // The direct reader starts at frame 88,200 of the file and the slice at its own frame 0. Equal
    // samples show that the slice counts from its start and is cut at the right frame.
    direct->read (&expected, 0, 88200, 88200, true, true);
    slice->read (&got, 0, 88200, 0, true, true);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 88200; i += 7)
            ASSERT_EQ (got.getSample (c, i), expected.getSample (c, i)) << c << " " << i;

    auto* sliceSource = f.factory.createMediaSource (path, slice, f.error, false, true, 2000.0, 2000.0, -1);
    ASSERT_NE (sliceSource, nullptr);

    // The whole file: the streamed reader the slice registered under the bare path.
    auto* whole = f.request (path);
    // Answered at once, although the whole file was not requested before in this test. The reader
    // is a streamed one despite the ample memory.
    ASSERT_NE (whole, nullptr);
    EXPECT_NE (dynamic_cast<brio::ExtendedStreamedAudioFormatReader*> (whole), nullptr);
    EXPECT_EQ (whole->lengthInSamples, files.wav().getSize() > 0 ? 220500 : 0);

    auto* registry = brio::MediaFormatTrasher::getInstance();
    // The time range is part of the key, so the slice and the whole file can be registered side by
    // side without one answering for the other.
    auto* sliceKeyReader = registry->findReader (MediaReaderFactory::makeReaderKey (path, 2000.0, 2000.0));
    ASSERT_NE (sliceKeyReader, nullptr);
    EXPECT_NE (sliceKeyReader, whole);
    MediaReaderFactory::releaseReader (sliceKeyReader);

    // Two sources playing different places of the one shared streamed reader.
    auto* again = registry->findReader (path);
    auto* a = f.factory.createMediaSource (path, whole, f.error, false, false, -1.0, 0.0, -1);
    // A reference to a base-class pointer cannot bind to a pointer of the registry's derived type,
    // so the look-up is copied into a variable of the exact type. Its use passes to the second
    // source.
    juce::AudioFormatReader* againReader = again;
    auto* b = f.factory.createMediaSource (path, againReader, f.error, false, false, -1.0, 0.0, -1);
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    a->prepareToPlay (512, 44100.0);
    b->prepareToPlay (512, 44100.0);
    // Each source keeps its own read position although both share one reader, so moving one must
    // not move the other.
    a->setNextReadPosition (0);
    b->setNextReadPosition (100000);
    EXPECT_NE (a->getNextReadPosition(), b->getNextReadPosition());
    a->releaseResources();
    b->releaseResources();

    // All three sources go before the registry is checked, and each look-up above was released or
    // handed to a source, so no use of the bare path is left.
    delete a;
    delete b;
    delete sliceSource;
    EXPECT_EQ (registry->findReader (path), nullptr);

    // A slice past the end is delivered whole.
    EXPECT_EQ (f.request (path, 4000.0, 2000.0), nullptr);
    // The slice would end at 6,000 ms in a file of 5,000 ms. It is not shortened to the last
    // second (44,100 frames): all 220,500 frames come back.
    auto* pastEnd = f.take (f.next());
    ASSERT_NE (pastEnd, nullptr);
    EXPECT_EQ (pastEnd->lengthInSamples, 220500);
    MediaReaderFactory::releaseReader (pastEnd);
}

TEST (MediaReaderFactory, ASilentRequestNeverTouchesTheFileAndIsNeverRegistered)
{
    FactoryFixture f;

    // Neither path can be opened. As real media the second would fail at once with error 6; with
    // realMedia false both succeed, and the reader is 2,000 ms long, or 88,200 frames at 44.1 kHz.
    for (const juce::String path : {"device://camera-1", "/no/such/file.wav"})
    {
        SCOPED_TRACE (path);
        EXPECT_EQ (f.request (path, -1.0, 2000.0, false), nullptr);
        EXPECT_EQ (f.error, 0);
        EXPECT_TRUE (f.silent);
        auto* reader = f.take (f.next());
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, 88200);
        EXPECT_EQ (reader->sampleRate, 44100.0);

        juce::AudioBuffer<float> block (2, 512);
        // A new AudioBuffer is not initialised, so it is zeroed and then given one sample of 1.0.
        // The zero magnitude afterwards therefore shows that the read overwrote the block and did
        // not just leave it alone.
        block.applyGain (0.0f);
        block.setSample (0, 0, 1.0f);
        reader->read (&block, 0, 512, 1000, true, true);
        EXPECT_EQ (block.getMagnitude (0, 512), 0.0f);

        // The count is compared with its value just before, not with 0, so a key that is already
        // there for another reason does not matter.
        const auto keys = brio::MediaFormatTrasher::getInstance()->getNumKeys();
        auto* source = f.factory.createMediaSource (path, reader, f.error, true, false, -1.0, 2000.0, -1);
        ASSERT_NE (source, nullptr);
        EXPECT_EQ (brio::MediaFormatTrasher::getInstance()->getNumKeys(), keys);
        EXPECT_DOUBLE_EQ (source->getLengthMs(), 2000.0);
        delete source;
    }
}

TEST (MediaReaderFactory, OverTheBudgetAFileIsStreamedAndWithinItCached)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    const auto path = files.wav().getFullPathName();
    // Comes to 882,000 bytes. The budget is 60 % of the memory reported: 1,469,990 bytes give
    // 881,994, six too few, and the 1,470,010 of the last block give 882,006, just enough.
    const auto bytes = std::uint64_t (2 * 2 * 220500); // 2 bytes × 2 channels × frames

    {
        // 60 % of this is just under what the cache needs.
        FactoryFixture f (bytes * 10 / 6 - 10);
        auto* reader = f.factory.createReaderForFile (files.wav(), false);
        auto* source = f.factory.createMediaSource (path, reader, f.error, false, false, -1.0, 0.0, -1);
        ASSERT_NE (source, nullptr);
        auto* streamed = brio::MediaFormatTrasher::getInstance()->findReader (path);
        EXPECT_EQ (streamed, nullptr) << "a streamed reader is never registered";
        MediaReaderFactory::releaseReader (streamed);
        delete source;

        // A format that cannot stream gives 1, and the reader is deleted.
        const auto live = liveTestReaders.load();
        // At 60 s of 16-bit stereo this reader needs 10,584,000 bytes, far over the budget, so it
        // would have to be streamed. The live count was taken before it was made, so an equal
        // count afterwards means it was deleted.
        juce::AudioFormatReader* unstreamable = new CountedReader (nullptr, HeldFormat::kName, 44100 * 60);
        EXPECT_EQ (f.factory.createMediaSource ("x.blk", unstreamable, f.error, false, false, -1.0, 0.0, -1),
                   nullptr);
        EXPECT_EQ (f.error, 1);
        EXPECT_EQ (unstreamable, nullptr);
        EXPECT_EQ (liveTestReaders.load(), live);
    }

    {
        // A mono file needs 2 bytes a frame: it is cached where a stereo one of its length would not be.
        const juce::int64 frames = 44100 * 10;
        // 60 % of this memory is 3 bytes for each of the 441,000 frames, or 1,323,000 bytes. Mono
        // needs 882,000 and fits; stereo would need 1,764,000.
        FactoryFixture f (std::uint64_t (frames) * 3 * 10 / 6);
        juce::AudioFormatReader* mono = new CountedReader (nullptr, HeldFormat::kName, frames, 1);
        auto* source = f.factory.createMediaSource ("mono.blk", mono, f.error, false, false, -1.0, 0.0, -1);
        ASSERT_NE (source, nullptr);
        auto* registered = brio::MediaFormatTrasher::getInstance()->findReader ("mono.blk");
        EXPECT_NE (dynamic_cast<brio::ExtendedCachedAudioFormatReader*> (registered), nullptr);
        MediaReaderFactory::releaseReader (registered);
        delete source;
    }

    {
        FactoryFixture f (bytes * 10 / 6 + 10);
        auto* reader = f.factory.createReaderForFile (files.wav(), false);
        auto* source = f.factory.createMediaSource (path, reader, f.error, false, false, -1.0, 0.0, -1);
        ASSERT_NE (source, nullptr);
        auto* cached = dynamic_cast<brio::ExtendedCachedAudioFormatReader*> (
            brio::MediaFormatTrasher::getInstance()->findReader (path));
        ASSERT_NE (cached, nullptr);

        bool complete = false;
        // The end of the range is not checked here, because how much has been loaded by now
        // depends on timing. It must be 1.0 once loading is complete.
        const auto early = cached->getLoadedFraction (complete);
        EXPECT_EQ (early.getStart(), 0.0);
        EXPECT_TRUE (waitUntil (
            [&]
            {
                cached->getLoadedFraction (complete);
                return complete;
            }));
        EXPECT_EQ (cached->getLoadedFraction (complete).getEnd(), 1.0);
        EXPECT_EQ (cached->getCachedFrames(), 220500);

        // The look-up's use is given back first, so that deleting the source drops the last one
        // and the key disappears from the registry.
        MediaReaderFactory::releaseReader (cached);
        delete source;
        EXPECT_EQ (brio::MediaFormatTrasher::getInstance()->findReader (path), nullptr);
    }
}

TEST (MediaReaderFactory, CancelledRequestsDeliverNothing)
{
    FactoryFixture f;
    testing_support::TempDirectory dir;
    const auto file = heldFile (dir);
    const auto live = liveTestReaders.load();

    // Before creation: the job is held behind another one.
    f.held->hold = true;
    f.request (heldFile (dir, "first.blk").getFullPathName());
    const auto firstId = f.jobId;
    // Without this wait the first job might not have started, and cancelling it below would test
    // the same case as the second request.
    ASSERT_TRUE (f.held->waitUntilEntered());
    f.request (file.getFullPathName());
    const auto secondId = f.jobId;
    EXPECT_NE (firstId, secondId);
    f.factory.cancelRequest (secondId);
    f.factory.cancelRequest (secondId + 12345); // unknown: nothing happens

    // During creation: the first job is inside its format.
    f.factory.cancelRequest (firstId);
    // Given after both cancellations, so the first job leaves its format with its request already
    // withdrawn. The reader it made has no receiver, and the live count at the end shows that it
    // was deleted all the same.
    f.held->released.signal();
    EXPECT_TRUE (f.settle());
    EXPECT_TRUE (f.deliveries.got.empty());
    EXPECT_EQ (liveTestReaders.load(), live);
}

TEST (MediaReaderFactory, ARequestCancelledAfterItsJobGivesASharedReaderBackWithoutDeletingIt)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;
    testing_support::TempDirectory dir;
    const auto path = files.wav().getFullPathName();

    // The slice is requested while nothing is registered, then the whole file gets registered before its
    // job runs: the job finds that reader in the registry and hands it on.
    f.held->hold = true;
    f.request (heldFile (dir).getFullPathName());
    ASSERT_TRUE (f.held->waitUntilEntered());
    f.request (path, 0.0, 2000.0);
    const auto sliceId = f.jobId;

    // Made on the test's thread with no job, so it can be registered while the pool is still busy
    // with the held file.
    auto* reader = f.factory.createReaderForFile (files.wav(), false);
    auto* wholeSource = f.factory.createMediaSource (path, reader, f.error, false, false, -1.0, 0.0, -1);
    ASSERT_NE (wholeSource, nullptr);

    f.held->released.signal();
    // A wait that dispatched messages would run the delivery too, and the cancellation below would
    // come too late.
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return f.factory.getNumPendingJobs() == 0; }));

    // The delivery is posted but not run yet: the requester goes away first.
    f.factory.cancelRequest (sliceId);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (f.deliveries.got.size(), 1u); // the held file's only

    // A use that the cancelled request failed to give back would make the count 3; a reader
    // deleted with the request would leave the source with a dangling pointer.
    auto* whole = brio::MediaFormatTrasher::getInstance()->findReader (path);
    ASSERT_NE (whole, nullptr);
    EXPECT_EQ (whole->getUseCount(), 2); // the source's use and this look-up
    MediaReaderFactory::releaseReader (whole);
    delete wholeSource;
}

TEST (MediaReaderFactory, TwoRequestsForOneUnregisteredFileBothRunAsJobs)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;

    // No media source is made from the first reader before the second request, so the registry has
    // nothing to share and each job opens the file for itself.
    f.request (files.flac().getFullPathName());
    const auto first = f.jobId;
    f.request (files.flac().getFullPathName());
    EXPECT_NE (f.jobId, first);
    EXPECT_TRUE (f.settle());
    ASSERT_EQ (f.deliveries.got.size(), 2u);
    EXPECT_NE (f.deliveries.got[0].reader, f.deliveries.got[1].reader);
}

TEST (MediaReaderFactory, BadFilesGiveUnknownFormat)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;
    testing_support::TempDirectory dir;

    auto truncated = dir.file ("cut.m4a");
    juce::MemoryBlock head;
    files.m4a().loadFileAsData (head);
    // Keeps at most the first 200 bytes of the file, so the start of an M4A is there but not the
    // rest.
    truncated.replaceWithData (head.getData(), juce::jmin<size_t> (200, head.getSize()));
    juce::MemoryBlock original;
    files.flac().loadFileAsData (original);
    auto garbage = dir.file ("garbage.flac");
    // The fixed seed produces the same damage in each run. Bytes 0, 3, 6 and so on are replaced,
    // which spoils the header as well as the audio frames.
    juce::Random random (7);
    for (size_t i = 0; i < original.getSize(); i += 3)
        original[i] = static_cast<char> (random.nextInt (256));
    garbage.replaceWithData (original.getData(), original.getSize());
    auto empty = dir.file ("empty.wav");
    empty.create();

    for (const auto& file : {truncated, garbage, empty})
    {
        SCOPED_TRACE (file.getFileName());
        // These files exist, so the request itself reports 0 and the failure, error 2, comes with
        // the delivery. A caller has to look at both.
        EXPECT_EQ (f.request (file.getFullPathName()), nullptr);
        EXPECT_EQ (f.error, 0);
        const auto d = f.next();
        EXPECT_EQ (d.reader, nullptr);
        EXPECT_EQ (d.error, 2);
    }

    // A file that vanished before its job ran.
    f.held->hold = true;
    // The held job occupies the pool, which leaves time to delete the next file after its request
    // was accepted and before its job opens it.
    f.request (heldFile (dir).getFullPathName());
    ASSERT_TRUE (f.held->waitUntilEntered());
    auto doomed = dir.file ("doomed.wav");
    files.wav().copyFileTo (doomed);
    f.request (doomed.getFullPathName());
    doomed.deleteFile();
    f.held->released.signal();
    EXPECT_TRUE (f.settle());
    // Three damaged files, the held file and the vanished one make five; the vanished file is the
    // last to be delivered.
    ASSERT_EQ (f.deliveries.got.size(), 5u);
    EXPECT_EQ (f.deliveries.got.back().reader, nullptr);
    EXPECT_EQ (f.deliveries.got.back().error, 2);
}

/** A 16-bit stereo WAV file of `frames` frames (and `extraBytes` more) whose header names the rate and
    claims `claimedBytes` of samples (-1: the frames written). */
juce::File writeWav (const juce::File& file, juce::uint32 rate, int frames, juce::int64 claimedBytes = -1,
                     int extraBytes = 0)
{
    // A frame is 4 bytes: two channels of two bytes. A claim is given in bytes here, whereas
    // writeAiff takes frames.
    const auto bytes = (juce::uint32) (claimedBytes < 0 ? frames * 4 : claimedBytes);
    juce::MemoryOutputStream wav;
    wav.write ("RIFF", 4);
    // The RIFF size is the data plus 36 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
    // data chunk's header. The sum is made in 64 bits and capped, because a claim close to 4 GB
    // plus 36 would wrap to a small number.
    wav.writeInt ((int)std::min<juce::uint64> (36u + (juce::uint64)bytes, 0xFFFFFFFFu));
    wav.write ("WAVEfmt ", 8);
    wav.writeInt (16);
    wav.writeShort (1); // PCM
    wav.writeShort (2);
    wav.writeInt ((int)rate);
    wav.writeInt ((int)(rate * 4u));
    wav.writeShort (4);
    wav.writeShort (16);
    wav.write ("data", 4);
    wav.writeInt ((int)bytes);
    // The interleaved samples form a repeating ramp from 0 to 19,900, so a test can work out the
    // value of any sample from its index.
    for (int i = 0; i < 2 * frames; ++i)
        wav.writeShort ((short)(i % 200 * 100));
    for (int i = 0; i < extraBytes; ++i)
        wav.writeByte (1);
    file.replaceWithData (wav.getData(), wav.getDataSize());
    return file;
}

/** A 16-bit stereo AIFF file at 44.1 kHz of `frames` frames (and `extraBytes` more) whose header claims
    `claimedFrames` (-1: the frames written; JUCE reads AIFF files of up to 2 GB). */
juce::File writeAiff (const juce::File& file, int frames, juce::int64 claimedFrames = -1, int extraBytes = 0)
{
    const auto claimed = (juce::uint32) (claimedFrames < 0 ? frames : claimedFrames);
    // The cap keeps the byte count, and the 46 bytes added to it below, within a signed 32-bit
    // integer. Those 46 are 4 for AIFF, 26 for the COMM chunk and 16 for the SSND header with its
    // two fields.
    const auto bytes = (juce::uint32)std::min<juce::uint64> ((juce::uint64)claimed * 4u, 0x7FFFFF00u);
    juce::MemoryOutputStream aiff;
    aiff.write ("FORM", 4);
    aiff.writeIntBigEndian ((int)(bytes + 46u));
    aiff.write ("AIFFCOMM", 8);
    aiff.writeIntBigEndian (18);
    aiff.writeShortBigEndian (2);
    aiff.writeIntBigEndian ((int)claimed);
    aiff.writeShortBigEndian (16);
    const juce::uint8 rate44100[10] = {0x40, 0x0e, 0xac, 0x44, 0, 0, 0, 0, 0, 0};
    aiff.write (rate44100, 10);
    aiff.write ("SSND", 4);
    aiff.writeIntBigEndian ((int)(bytes + 8u));
    aiff.writeIntBigEndian (0); // offset
    aiff.writeIntBigEndian (0); // block size
    for (int i = 0; i < 2 * frames; ++i)
        aiff.writeShortBigEndian ((short)(i % 200 * 100));
    for (int i = 0; i < extraBytes; ++i)
        aiff.writeByte (1);
    file.replaceWithData (aiff.getData(), aiff.getDataSize());
    return file;
}

TEST (MediaReaderFactory, AHeaderNamingARateNoMediaHasIsRefused)
{
    // A WAV file of 4,410 stereo frames whose header names the rate. Up to 768 kHz it opens at that rate;
    // above, the file is damaged (a pad would resample millions of frames a block to play it).
    FactoryFixture f;
    testing_support::TempDirectory dir;
    // The limit is tested from both sides, at 768,000 and 768,001 Hz. The highest value is the
    // largest that fits a signed 32-bit integer.
    const std::pair<juce::uint32, bool> cases[] = {{1u, true},       {44100u, true},    {768000u, true},
                                                   {768001u, false}, {4000000u, false}, {2147483647u, false}};
    for (const auto& [rate, opens] : cases)
    {
        SCOPED_TRACE (juce::String (rate) + " Hz");
        constexpr int frames = 4410;
        const auto file = writeWav (dir.file ("at" + juce::String (rate) + ".wav"), rate, frames);

        EXPECT_EQ (f.request (file.getFullPathName()), nullptr);
        const auto d = f.next();
        if (opens)
        {
            ASSERT_NE (d.reader, nullptr);
            EXPECT_EQ (d.reader->sampleRate, (double)rate);
            // The length is counted in frames, so it stays 4,410 whatever rate the header names.
            EXPECT_EQ (d.reader->lengthInSamples, frames);
        }
        else
        {
            EXPECT_EQ (d.reader, nullptr);
            EXPECT_EQ (d.error, MediaReaderFactory::kUnknownFormat);
        }
    }
}

TEST (MediaReaderFactory, AWavOrAiffFileCutShortIsAsLongAsTheWholeFramesItHolds)
{
    // 4,410 frames on disk; the header claims them, 100 times as many, or 4 GB (a download or a copy cut
    // short); a frame's half after them. The file plays the frames it holds.
    FactoryFixture f;
    testing_support::TempDirectory dir;
    struct Case
    {
        bool aiff;
        juce::int64 claimedFrames;
        int extraBytes;
    };
    // The third WAV case claims 0x3FFFFFFC frames, which are 4,294,967,280 bytes, just below the
    // 32-bit limit of the size field. Two extra bytes are half a stereo frame and must not count
    // as a frame.
    const Case cases[] = {{false, -1, 0}, {false, 441000, 0}, {false, 0x3FFFFFFC, 0}, {false, 0x3FFFFFFC, 2},
                          {true, -1, 0},  {true, 441000, 0},  {true, 0x1FFFFF00, 0},  {true, 0x1FFFFF00, 2}};
    for (const Case c : cases)
    {
        const auto name = juce::String (c.aiff ? "aiff" : "wav") + juce::String (c.claimedFrames) + "-" +
                          juce::String (c.extraBytes);
        SCOPED_TRACE (name);
        const auto file = c.aiff ? writeAiff (dir.file (name + ".aif"), 4410, c.claimedFrames, c.extraBytes)
                                 : writeWav (dir.file (name + ".wav"), 44100, 4410,
                                             c.claimedFrames < 0 ? -1 : c.claimedFrames * 4, c.extraBytes);
        EXPECT_EQ (f.request (file.getFullPathName()), nullptr);
        const auto d = f.next();
        ASSERT_NE (d.reader, nullptr);
        EXPECT_EQ (d.reader->lengthInSamples, 4410);
        // The last frame is the file's own.
        juce::AudioBuffer<float> last (2, 1);
        d.reader->read (&last, 0, 1, 4409, true, true);
        // Frame 4,409 is the last, and its right sample has the interleaved index 2 × 4,409 + 1 =
        // 8,819. 8,819 % 200 is 19, so the value written was 1,900, which reads as about 0.058.
        EXPECT_NEAR (last.getSample (1, 0), (float)(8819 % 200 * 100) / 32768.0f, 1.0e-6f);
    }
}

TEST (MediaReaderFactory, AFlacFileCutShortIsAsLongAsTheFramesItHolds)
{
    // The five-second fixture (220,500 frames) cut at shares of its bytes: it opens as long as the frames
    // before the last one whose header is on disk (that one may have lost its end), each of their samples
    // the whole file's, so no more than two of its 4,608-frame blocks short of what a decoder finds there.
    // Whole, or cut inside its final frame, it is as long as it claims; cut inside its first frame, or with
    // noise where its frames were, it holds no audio and is refused.
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;
    testing_support::TempDirectory dir;
    juce::MemoryBlock whole;
    ASSERT_TRUE (files.flac().loadFileAsData (whole));
    const auto* bytes = static_cast<const juce::uint8*> (whole.getData());
    // The FLAC marker (4 bytes) and the mandatory STREAMINFO block with its header (38 bytes) fill
    // the first 42 bytes, so no audio frame can start earlier. From there the search looks for the
    // two sync bytes that open a frame of fixed block size.
    size_t firstFrame = 42;
    while (firstFrame + 1 < whole.getSize() && !(bytes[firstFrame] == 0xff && bytes[firstFrame + 1] == 0xf8))
        ++firstFrame;

    EXPECT_EQ (f.request (files.flac().getFullPathName()), nullptr);
    auto* reference = f.next().reader; // the deliveries' to release
    ASSERT_NE (reference, nullptr);
    ASSERT_EQ (reference->lengthInSamples, 220500);

    {
        // The metadata stays whole and still claims the full length; only the audio frames are
        // replaced. A refusal must therefore come from looking at what follows the header.
        juce::MemoryBlock noisy (whole.getData(), firstFrame);
        juce::Random random (7);
        std::vector<juce::uint8> noise (100000);
        for (auto& byte : noise)
            byte = (juce::uint8)random.nextInt (256);
        noisy.append (noise.data(), noise.size());
        const auto file = dir.file ("noisy.flac");
        ASSERT_TRUE (file.replaceWithData (noisy.getData(), noisy.getSize()));
        EXPECT_EQ (f.request (file.getFullPathName()), nullptr);
        const auto d = f.next();
        EXPECT_EQ (d.reader, nullptr);
        EXPECT_EQ (d.error, MediaReaderFactory::kUnknownFormat);
    }
    for (const size_t cut : {whole.getSize() / 4, whole.getSize() / 2, whole.getSize() * 9 / 10,
                             whole.getSize() - 3, whole.getSize(), firstFrame + 10})
    {
        SCOPED_TRACE (juce::String ((juce::int64)cut) + " bytes of " +
                      juce::String ((juce::int64)whole.getSize()));
        const auto file = dir.file ("cut" + juce::String ((juce::int64)cut) + ".flac");
        ASSERT_TRUE (file.replaceWithData (whole.getData(), cut));
        EXPECT_EQ (f.request (file.getFullPathName()), nullptr);
        const auto d = f.next();
        // These ten bytes after the start of the first frame hold no complete frame, so the
        // metadata alone must not be enough to open the file.
        if (cut == firstFrame + 10)
        {
            EXPECT_EQ (d.reader, nullptr);
            EXPECT_EQ (d.error, MediaReaderFactory::kUnknownFormat);
            continue;
        }
        ASSERT_NE (d.reader, nullptr);
        auto* reader = d.reader;
        const auto length = reader->lengthInSamples;
        // Covers the whole file and the one that lacks its last three bytes; both must report the
        // length in the header.
        if (cut >= whole.getSize() - 3)
        {
            EXPECT_EQ (length, 220500);
            continue;
        }

        const auto decoded = dir.file ("decoded.raw");
        ASSERT_TRUE (testing_support::runTool ({"ffmpeg", "-v", "quiet", "-y", "-i", file.getFullPathName(),
                                                "-f", "s16le", decoded.getFullPathName()}));
        // The raw output is 16-bit stereo, 4 bytes a frame, so the quotient is the number of
        // frames that ffmpeg recovered. The reader may be shorter by up to 2 × 4,608 = 9,216
        // frames, but not longer.
        const auto found = decoded.getSize() / 4;
        EXPECT_LE (length, found);
        EXPECT_GE (length, found - 2 * 4608);
        ASSERT_GT (length, 64);
        juce::AudioBuffer<float> ours (2, 64), theirs (2, 64);
        // The last 64 frames are the ones closest to the cut. They must equal the same frames of
        // the uncut file, so a tail that was padded with silence or badly decoded would be found.
        reader->read (&ours, 0, 64, length - 64, true, true);
        reference->read (&theirs, 0, 64, length - 64, true, true);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 64; ++i)
                ASSERT_EQ (ours.getSample (c, i), theirs.getSample (c, i)) << c << ", " << i;
        // Guards the comparison above: two silent stretches would be equal as well.
        EXPECT_GT (ours.getMagnitude (0, 64), 0.01f);
    }
}

TEST (MediaReaderFactory, EveryFixtureOpensWithTheLengthAndRateFfprobeReports)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    FactoryFixture f;

    struct Case
    {
        juce::File file;
        const char* format;
        juce::int64 tolerance; // PCM and FLAC are exact
    };

    // The names also fix which format opens each file: WAV, FLAC and Ogg go to formats of their
    // own, and the other four to the FFmpeg one. The tolerance is in frames; 2,304 of them are
    // about 52 ms at 44.1 kHz.
    const std::vector<Case> cases{{files.wav(), "WAV file", 0},
                                  {files.flac(), "FLAC file", 0},
                                  {files.ogg(), "Ogg-Vorbis file", 2048},
                                  {files.mp3(), ffmpegutils::FfmpegAudioFormat::kFormatName, 2304},
                                  {files.m4a(), ffmpegutils::FfmpegAudioFormat::kFormatName, 2048},
                                  {files.mp4(), ffmpegutils::FfmpegAudioFormat::kFormatName, 2048},
                                  {files.webm(), ffmpegutils::FfmpegAudioFormat::kFormatName, 2048}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        const auto probed = media_fixtures::probeAudio (c.file);
        EXPECT_EQ (f.request (c.file.getFullPathName()), nullptr);
        const auto d = f.next();
        ASSERT_NE (d.reader, nullptr);
        EXPECT_EQ (d.error, 0);
        EXPECT_EQ (d.reader->getFormatName(), c.format);
        EXPECT_EQ (d.reader->sampleRate, probed.sampleRate);
        EXPECT_EQ (d.reader->numChannels, 2u);
        EXPECT_NEAR (static_cast<double> (d.reader->lengthInSamples), static_cast<double> (probed.frames),
                     static_cast<double> (c.tolerance));

        // The tone is audible in the middle of every file.
        juce::AudioBuffer<float> block (2, 4096);
        d.reader->read (&block, 0, 4096, 100000, true, true);
        EXPECT_GT (block.getRMSLevel (0, 0, 4096), 0.1f);
    }

    // A video without sound reads as silence for its length.
    EXPECT_EQ (f.request (files.silentVideo().getFullPathName(), -1.0, 0.0, true, true), nullptr);
    // The file has no audio stream to take a rate or length from, yet the request succeeds. The
    // reader runs at 44.1 kHz and lasts two seconds, give or take a tenth of a second (4,410
    // frames).
    const auto silent = f.next();
    ASSERT_NE (silent.reader, nullptr);
    EXPECT_EQ (silent.error, 0);
    EXPECT_EQ (silent.reader->sampleRate, 44100.0);
    EXPECT_NEAR (static_cast<double> (silent.reader->lengthInSamples), 2.0 * 44100.0, 4410.0);
    juce::AudioBuffer<float> quiet (2, 4096);
    silent.reader->read (&quiet, 0, 4096, 1000, true, true);
    EXPECT_EQ (quiet.getMagnitude (0, 4096), 0.0f);
}

TEST (MediaReaderFactory, WebMediaArrivesThroughTheWebStreamAndFfmpeg)
{
    const auto& files = media_fixtures::MediaFiles::get();
    ASSERT_TRUE (files.isComplete());
    media_fixtures::LoopbackFileServer server (files.getFolder());
    ASSERT_TRUE (server.isRunning());
    FactoryFixture f;

    for (const juce::String name : {"tone.m4a", "tone.mp3"})
    {
        SCOPED_TRACE (name);
        const auto url = server.url (name);
        // A web address is accepted with error 0 before anything is known about the file; whether
        // it can be opened is told by the delivery.
        EXPECT_EQ (f.request (url), nullptr);
        EXPECT_EQ (f.error, 0);
        const auto d = f.next();
        ASSERT_NE (d.reader, nullptr);
        EXPECT_EQ (d.reader->getFormatName(), ffmpegutils::FfmpegAudioFormat::kFormatName);
        EXPECT_NEAR (static_cast<double> (d.reader->lengthInSamples), 220500.0, 2304.0);

        juce::AudioBuffer<float> block (2, 4096);
        // The far position is read first so that the next read, at 10,000, has to go back.
        d.reader->read (&block, 0, 4096, 150000, true, true);
        EXPECT_GT (block.getRMSLevel (0, 0, 4096), 0.1f);
        d.reader->read (&block, 0, 4096, 10000, true, true); // backwards: the stream opens again
        EXPECT_GT (block.getRMSLevel (0, 0, 4096), 0.1f);
    }

    // A missing web file: no stream, so the empty file is tried and the format is unknown.
    EXPECT_EQ (f.request (server.url ("nothing.m4a")), nullptr);
    // A missing local file is refused at once with error 6. Here the request goes through, and
    // error 2 arrives with the delivery.
    EXPECT_EQ (f.next().error, 2);
}

} // namespace reader_factory_test
