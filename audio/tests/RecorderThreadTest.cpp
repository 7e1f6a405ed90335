#include "audio/RecorderThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

class RecorderThreadTest : public testing::Test
{
protected:
    testing_support::TempDirectory temp;
    rec::RecorderThread thread;

    void SetUp() override
    {
        thread.setRecordingsFolder (temp.file ("Recordings").getFullPathName());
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
    EXPECT_EQ (filesInFolder(), 1);

    // No audio reached the stem: no file and a failed close.
    EXPECT_FALSE (thread.closeAll());
    EXPECT_EQ (filesInFolder(), 0);
    EXPECT_FALSE (thread.hasOpenStems());
}

TEST_F (RecorderThreadTest, ARefusedOpenClosesWhatItOpenedAndTheNextOpenStartsAfresh)
{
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
    feed (20000, 0.25f);
    EXPECT_EQ (thread.getFramesRecorded(), 20000);
    EXPECT_TRUE (thread.closeAll());
    EXPECT_EQ (filesInFolder(), 1);
}

TEST_F (RecorderThreadTest, AFolderThatCannotBeMadeRefusesTheOpen)
{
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

    for (const auto c : {Case{1048576 + 1023, true}, Case{1048576 + 1024, false}})
    {
        thread.setFreeSpaceProbe ([c] (const juce::File&) { return c.freeBytes; });
        ASSERT_TRUE (thread.openStems (nullptr, rec::RecorderThread::stemA));
        thread.prepare (512, 44100.0);
        feed (1000, 0.5f);
        EXPECT_EQ (thread.isPaused(), c.pauses) << c.freeBytes;
        feed (1000, 0.5f);
        EXPECT_EQ (thread.getFramesRecorded(), c.pauses ? 1000 : 2000) << c.freeBytes;
        EXPECT_TRUE (thread.closeAll());
    }
}

TEST_F (RecorderThreadTest, QualityTextsAreClampedToTheOptions)
{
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
    thread.write (buffer);
    thread.write (buffer);
    EXPECT_EQ (thread.getOverflowCount(), 1);
    thread.closeAll();
    EXPECT_EQ (thread.getOverflowCount(), 0);
}

} // namespace
