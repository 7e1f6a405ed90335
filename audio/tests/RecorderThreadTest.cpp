/*
 * Exercises a recorder from the outside: stems are opened, blocks are queued with write and pushed
 * through with drain, and closeAll reports whether the take succeeded. The fixture gives each test
 * a new temporary folder and a prepared recorder. Replaceable stream openers and a free-space
 * probe imitate the disk, so refused files, a full volume and low space occur at exact byte
 * counts. Results are judged by the number, names and size of the files, by the samples read back
 * and by the recorder's own counters.
 */
#include "audio/RecorderThread.h"

#include "audio/tests/support/FullVolumeStream.h"
#include "audio/tests/support/MediaTools.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iterator>
#include <limits>
#include <vector>

namespace
{

using testing_support::FullVolumeStream;

// The stereo WAV header the recorder's writer puts before the samples (its format chunk is the extensible
// one, and room is kept for a 64-bit header).
constexpr juce::int64 kWavHeaderBytes = 104;

class RecorderThreadTest : public testing::Test
{
protected:
    // Declared before the recorder, so it is destroyed after it: the folder outlives the thread
    // that writes into it.
    testing_support::TempDirectory temp;
    rec::RecorderThread thread;

    void SetUp() override
    {
        thread.setRecordingsFolder (temp.file ("Recordings").getFullPathName());
        // The value is a bit mask: 3 is binary 11, so channels 0 and 1 are selected, matching the
        // stereo buffers of feed.
        thread.setInputChannels (juce::BigInteger (3));
        thread.prepare (512, 44100.0);
    }

    int filesInFolder() const
    {
        return temp.file ("Recordings").getNumberOfChildFiles (juce::File::findFiles);
    }

    /** Feeds `frames` stereo frames of the value on both channels and processes them. */
    void feed (int frames, float value)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        // clear() also sets the buffer's cleared flag, so silence reaches the recorder marked as
        // such and not just as zero samples.
        if (value == 0.0f)
            buffer.clear();
        else
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (c), value, frames);
        thread.write (buffer);
        thread.drain();
    }
};

TEST_F (RecorderThreadTest, OpensAndClosesTheStemsOfTheMask)
{
    // An empty mask counts as a failed open and leaves no file behind.
    EXPECT_FALSE (thread.openStems (nullptr, 0));
    EXPECT_EQ (filesInFolder(), 0);

    ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA | rec::RecorderThread::stemB));
    EXPECT_EQ (filesInFolder(), 2);
    const auto paths = thread.getFilePaths();
    EXPECT_TRUE (paths[0].endsWith (" Torvane Recording.wav"));
    EXPECT_TRUE (paths[1].endsWith (" Channel B.wav"));
    // One time stamp for the stems of one call.
    EXPECT_EQ (paths[0].upToLastOccurrenceOf (" Torvane Recording", false, false),
               paths[1].upToLastOccurrenceOf (" Channel B", false, false));

    // Already open: no second file; a dropped stem is closed.
    EXPECT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
    EXPECT_TRUE (thread.hasOpenStems());
    // The mask is the complete wanted set, not an addition: stem A stays open, and the file of
    // stem B, which received no audio, is gone.
    EXPECT_EQ (filesInFolder(), 1);

    // No audio reached the stem: no file and a failed close.
    EXPECT_FALSE (thread.closeAll());
    EXPECT_EQ (filesInFolder(), 0);
    EXPECT_FALSE (thread.hasOpenStems());
}

TEST_F (RecorderThreadTest, ARefusedOpenClosesWhatItOpenedAndTheNextOpenStartsAfresh)
{
    // Stem A gets a real stream and stem B gets none, so a request for both fails halfway. The
    // opener stays installed for the second open, which succeeds because it asks for stem A alone.
    thread.setStreamOpener (
        [] (const juce::File& file) -> std::unique_ptr<juce::FileOutputStream>
        {
            if (file.getFileName().contains ("Channel B"))
                return nullptr;
            return std::make_unique<juce::FileOutputStream> (file);
        });

    EXPECT_FALSE (thread.openStems (nullptr, rec::RecorderThread::stemA | rec::RecorderThread::stemB));
    EXPECT_FALSE (thread.hasOpenStems());
    EXPECT_EQ (filesInFolder(), 0);

    ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
    EXPECT_TRUE (thread.hasOpenStems());
    // Far longer than the 512 frames given to prepare; the whole block must still be counted.
    feed (20000, 0.25f);
    EXPECT_EQ (thread.getFramesRecorded(), 20000);
    EXPECT_TRUE (thread.closeAll());
    EXPECT_EQ (filesInFolder(), 1);
}

TEST_F (RecorderThreadTest, AFolderThatCannotBeMadeRefusesTheOpen)
{
    // A plain file stands where the parent folder would have to be, so creating the folder beneath
    // it fails.
    ASSERT_TRUE (temp.file ("plain file").create().wasOk());
    thread.setRecordingsFolder (temp.file ("plain file/Recordings").getFullPathName());
    EXPECT_FALSE (thread.openStems (nullptr, rec::RecorderThread::stemA));
    EXPECT_FALSE (thread.hasOpenStems());
}

TEST_F (RecorderThreadTest, SilenceWhileWaitingIsNeitherWrittenNorTimed)
{
    thread.setWaitForSignal (true);
    thread.setWatchA (true);
    ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
    thread.prepare (512, 44100.0);

    feed (40000, 0.0f);
    EXPECT_TRUE (thread.isPaused());
    EXPECT_EQ (thread.getFramesRecorded(), 0);

    // The block that ends the wait is recorded whole: all 1000 frames count, and none of the 40000
    // silent ones before it.
    feed (1000, 0.5f);
    EXPECT_FALSE (thread.isPaused());
    EXPECT_TRUE (thread.hasDetectedSignal());
    EXPECT_EQ (thread.getFramesRecorded(), 1000);
    EXPECT_TRUE (thread.closeAll());
}

TEST_F (RecorderThreadTest, PausesItselfWhenTheVolumeIsAlmostFull)
{
    struct Case
    {
        juce::int64 freeBytes;
        bool pauses;
    };

    // The two cases lie one byte apart: 1,049,599 free bytes pause the recorder and 1,049,600 do
    // not. The second case expects 2000 frames, not 3000, so the sequence of closing, opening and
    // preparing must also reset the count.
    for (const auto c : {Case{1048576 + 1023, true}, Case{1048576 + 1024, false}})
    {
        thread.setFreeSpaceProbe ([c] (const juce::File&) { return c.freeBytes; });
        ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
        thread.prepare (512, 44100.0);
        feed (1000, 0.5f);
        EXPECT_EQ (thread.isPaused(), c.pauses) << c.freeBytes;
        // The block during which the shortage is noticed is still counted; this second one is
        // dropped if the recorder has paused, giving 1000 frames instead of 2000.
        feed (1000, 0.5f);
        EXPECT_EQ (thread.getFramesRecorded(), c.pauses ? 1000 : 2000) << c.freeBytes;
        EXPECT_TRUE (thread.closeAll());
    }
}

TEST_F (RecorderThreadTest, ATakeOnAFullVolumeFailsItsCloseAndStaysReadableUpToTheFailure)
{
    // A block takes 16384 * 4 = 65,536 bytes. Six and the header make 393,320 bytes, which fit; a
    // seventh would need 458,856. Being static, the limit can be used in the lambda without a
    // capture.
    static constexpr juce::int64 limit = 400000;
    std::atomic<bool> refused{false};
    thread.setStreamOpener ([&refused] (const juce::File& file) -> std::unique_ptr<juce::FileOutputStream>
                            { return std::make_unique<FullVolumeStream> (file, limit, &refused); });
    ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
    const juce::File file (thread.getFilePaths()[0]);

    // Ten blocks of 16,384 frames: the first six fit beside the header. The writer learns of the refused
    // seventh before it writes the eighth, and rewrites its header then and at the close.
    for (int block = 0; block < 7; ++block)
        feed (16384, 0.5f);
    // Without this wait the later blocks could be queued before the refusal has happened, and the
    // order of events described above would not be certain.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return refused.load(); }));
    for (int block = 7; block < 10; ++block)
        feed (16384, 0.5f);
    EXPECT_FALSE (thread.closeAll());

    constexpr int fit = 6 * 16384;
    // Four bytes per frame are two channels of 16 bits. Nothing of the refused seventh block may
    // remain in the file, though part of it would have fitted.
    EXPECT_EQ (file.getSize(), kWavHeaderBytes + 4 * fit);
    auto reader = testing_support::openWithBasicFormats (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, fit) << "the header says the frames on disk";
    juce::AudioBuffer<float> back (2, fit);
    ASSERT_TRUE (reader->read (&back, 0, fit, 0, true, true));
    // A range whose two ends are equal proves that the whole channel holds one value: 0.5 is
    // stored as 16384 and read back as 16384 / 32768.
    EXPECT_EQ (back.findMinMax (0, 0, fit), juce::Range<float> (16384.0f / 32768.0f, 16384.0f / 32768.0f));
    // The soxi command line tool serves as a second reader, independent of JUCE, for the type and
    // the length.
    EXPECT_EQ (testing_support::soxi ("-t", file), "wav");
    EXPECT_EQ (testing_support::soxi ("-s", file).getLargeIntValue(), fit);
}

TEST_F (RecorderThreadTest, AVolumeFullAtAnyByteOfAShortTakeNeverBreaksTheClose)
{
    constexpr int frames = 100;
    constexpr juce::int64 complete = kWavHeaderBytes + 4 * frames;

    // Tries 505 limits, from 0 to 104 + 400 = 504 bytes. A close may succeed only at the last,
    // where the header and the 100 frames fit completely.
    for (juce::int64 limit = 0; limit <= complete; ++limit)
    {
        SCOPED_TRACE (limit);
        thread.setStreamOpener ([limit] (const juce::File& file) -> std::unique_ptr<juce::FileOutputStream>
                                { return std::make_unique<FullVolumeStream> (file, limit); });
        thread.prepare (512, 44100.0);
        ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
        const juce::File file (thread.getFilePaths()[0]);
        feed (frames, 0.25f);
        EXPECT_EQ (thread.closeAll(), limit == complete);

        // Once the header fits, the file reads as a WAV file again.
        if (limit >= kWavHeaderBytes)
        {
            EXPECT_NE (testing_support::openWithBasicFormats (file), nullptr);
        }
        file.deleteFile();
    }
}

TEST_F (RecorderThreadTest, NonFiniteAndOverloudSamplesAreWrittenSaturated)
{
    ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
    const juce::File file (thread.getFilePaths()[0]);
    const float values[] = {std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            2.0f,
                            -3.0e38f,
                            0.5f};
    constexpr int count = static_cast<int> (std::size (values));
    juce::AudioBuffer<float> buffer (2, count);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < count; ++i)
            buffer.setSample (c, i, values[i]);
    thread.write (buffer);
    thread.drain();
    EXPECT_TRUE (thread.closeAll());

    auto reader = testing_support::openWithBasicFormats (file);
    ASSERT_NE (reader, nullptr);
    ASSERT_EQ (reader->lengthInSamples, count);
    std::vector<int> left (count), right (count);
    int* channels[] = {left.data(), right.data()};
    // Integer reads return samples left-justified in 32 bits, so the 16-bit value is in the upper
    // half and is shifted down by 16 below.
    ASSERT_TRUE (reader->read (channels, 2, 0, count, false));
    // NaN becomes 0, and values beyond full scale stop at plus or minus 32767; -32768 is not used.
    // The ordinary 0.5 at the end shows that its neighbours do not disturb it.
    const int expected[] = {0, 32767, -32767, 32767, -32767, 16384};
    for (int i = 0; i < count; ++i)
        EXPECT_EQ (left[static_cast<size_t> (i)] >> 16, expected[i]) << i;
}

TEST_F (RecorderThreadTest, QualityTextsAreClampedToTheOptions)
{
    // A format without quality options yields the index itself as text; with options, an index
    // past the end, such as 99, selects the last one.
    EXPECT_EQ (thread.getQualityText (3), "3");
    thread.setFormat (new juce::OggVorbisAudioFormat());
    EXPECT_EQ (thread.getQualityText (0), "64 kbps");
    EXPECT_EQ (thread.getQualityText (2), "80 kbps");
    EXPECT_EQ (thread.getQualityText (99), "500 kbps");
    thread.setFormat (new juce::WavAudioFormat());
    EXPECT_EQ (thread.getQualityText (2), "2");
}

TEST_F (RecorderThreadTest, CountsTheBlocksTheFifoCouldNotTake)
{
    juce::AudioBuffer<float> buffer (2, 100000);
    buffer.clear();
    // There is no drain between the two writes, so the second block meets a fifo still holding the
    // first. The counter rises by one per refused block, not per frame, and closeAll resets it.
    thread.write (buffer);
    thread.write (buffer);
    EXPECT_EQ (thread.getOverflowCount(), 1);
    thread.closeAll();
    EXPECT_EQ (thread.getOverflowCount(), 0);
}

} // namespace
