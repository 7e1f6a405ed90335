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
        EXPECT_TRUE (reader.isRegionAvailable (0, 1000000));
        EXPECT_EQ (reader.sampleRate, 96000.0);
        EXPECT_TRUE (reader.usesFloatingPointData);
        EXPECT_EQ (reader.getFormatName(), juce::String());

        juce::AudioBuffer<float> out (2, 10);
        ASSERT_TRUE (reader.read (&out, 0, 10, 500, true, true));
        EXPECT_EQ (out.getSample (1, 9), audio_test::testSampleFloat (1, 509));
    }

    EXPECT_EQ (deletions.load(), 1);
}

TEST (AsynchronousAudioFormatReader, ReadsOfACachedReaderTakeNoLockAndFollowItsAvailability)
{
    auto* source = new audio_test::TestSignalReader (70000, 2);
    source->setGated (true);
    brio::AsynchronousAudioFormatReader reader (new brio::CachedAudioReader (source, -1), true);
    EXPECT_TRUE (reader.isCachedReader());
    EXPECT_FALSE (reader.isRegionAvailable (0, 10));

    source->allowRead();
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return reader.isRegionAvailable (0, 65536); }));
    EXPECT_FALSE (reader.isRegionAvailable (0, 65537));

    // The loading thread is held inside its next step; a read still goes through at once.
    juce::AudioBuffer<float> out (2, 16);
    EXPECT_TRUE (reader.read (&out, 0, 16, 100, true, true));
    EXPECT_EQ (out.getSample (0, 0), audio_test::testSampleFloat (0, 100));

    source->allowRead();
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return reader.isRegionAvailable (0, 70000); }));
}

TEST (AsynchronousAudioFormatReader, ReadsFromSeveralThreadsAreSerialisedOverAStreamedReader)
{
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
            const juce::int64 start = (seed * 7919 + i * 331) % 49000;
            reader.read (&out, 0, 256, start, true, true);
            mismatches += out.getSample (1, 255) != audio_test::testSampleFloat (1, start + 255);
        }
    };

    std::thread a (readMany, 1), b (readMany, 2), c (readMany, 3);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ (mismatches.load(), 0);
}
