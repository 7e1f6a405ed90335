/*
 * Exercises a reader that serves a source reader's samples as floats out of cached blocks, loading
 * a block when a read touches one that is not resident. Each test wraps a source, reads ranges
 * through the cache and compares them with a signal whose value follows from channel and frame, so
 * a misplaced sample shows. Caching itself is observed through the load counter and the residency
 * query. Since the cache keeps its state between reads, the order of reads within a test matters.
 */
#include "audio/SparseAudioFormatReader.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST (SparseAudioFormatReader, BlocksAreTheLargestMultipleOfThePreferredSizeUpTo32768)
{
    // 1152 fits 28 whole times into 32,768, giving 28 * 1152 = 32,256. A preferred size above the
    // limit is taken as it is, because not even one multiple of it would fit, and 0 falls back to
    // 32,768.
    struct Case
    {
        int preferred;
        juce::int64 blockSize;
    };
    const Case cases[] = {{0, 32768}, {1, 32768}, {1152, 32256}, {4096, 32768}, {40000, 40000}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preferred);
        EXPECT_EQ (brio::SparseAudioFormatReader::blockSizeFor (c.preferred), c.blockSize);

        auto* source = new audio_test::TestSignalReader (100000, 2, false, c.preferred);
        brio::SparseAudioFormatReader reader (source, true);
        EXPECT_EQ (reader.getBlockSize(), c.blockSize);
    }

    // A JUCE reader carries no preferred size.
    brio::SparseAudioFormatReader plain (
        new juce::AudioSubsectionReader (new audio_test::TestSignalReader (10, 1, false, 1152), 0, 10, true),
        true);
    // The subsection reader hides the 1152 of the source inside it, which would have given 32,256.
    EXPECT_EQ (plain.getBlockSize(), 32768);
}

TEST (SparseAudioFormatReader, DeliversFloatsWithZerosBeforeTheStartAndPastTheEnd)
{
    auto* source = new audio_test::TestSignalReader (40000, 2, false, 1152);
    brio::SparseAudioFormatReader reader (source, true);
    EXPECT_TRUE (reader.usesFloatingPointData);
    EXPECT_EQ (reader.lengthInSamples, 40000);

    juce::AudioBuffer<float> out (2, 1000);

    // Starting at -100 puts source frame 0 at index 100 and source frame 999 - 100 = 899 at the
    // last index.
    ASSERT_TRUE (reader.read (&out, 0, 1000, -100, true, true));
    EXPECT_EQ (out.getMagnitude (0, 100), 0.0f);
    EXPECT_EQ (out.getSample (0, 100), audio_test::testSampleFloat (0, 0));
    EXPECT_EQ (out.getSample (1, 999), audio_test::testSampleFloat (1, 899));

    // Across the block seam at 32,256 and past the end at 40,000.
    ASSERT_TRUE (reader.read (&out, 0, 1000, 39500, true, true));
    EXPECT_EQ (out.getSample (1, 0), audio_test::testSampleFloat (1, 39500));
    EXPECT_EQ (out.getSample (0, 499), audio_test::testSampleFloat (0, 39999));
    EXPECT_EQ (out.getMagnitude (500, 500), 0.0f);

    // 32,256 - 32,000 = 256 frames come from the first block, so index 255 is its last frame and
    // index 256 the first of the next block.
    ASSERT_TRUE (reader.read (&out, 0, 1000, 32000, true, true));
    EXPECT_EQ (out.getSample (0, 255), audio_test::testSampleFloat (0, 32255));
    EXPECT_EQ (out.getSample (0, 256), audio_test::testSampleFloat (0, 32256));

    // Direct calls with a negative start, as the asynchronous reader makes them.
    float left[8], right[8];
    // JUCE passes sample pointers as int even when the data are floats, hence the casts;
    // usesFloatingPointData tells the caller how to read them.
    int* channels[] = {reinterpret_cast<int*> (left), reinterpret_cast<int*> (right)};
    ASSERT_TRUE (reader.readSamples (channels, 2, 0, -3, 8));
    EXPECT_EQ (left[2], 0.0f);
    EXPECT_EQ (right[3], audio_test::testSampleFloat (1, 0));
}

TEST (SparseAudioFormatReader, The65thBlockEvictsTheLeastRecentlyUsed)
{
    // Has to equal the reader's block size, since the test expects one load for each step of this
    // length.
    const juce::int64 blockSize = 32768;
    auto* source = new audio_test::TestSignalReader (blockSize * 70, 1);
    brio::SparseAudioFormatReader reader (source, true);
    juce::AudioBuffer<float> out (1, 16);

    for (juce::int64 b = 0; b < 64; ++b)
        ASSERT_TRUE (reader.read (&out, 0, 16, b * blockSize, true, true));

    EXPECT_EQ (reader.getBlocksLoaded(), 64);
    ASSERT_TRUE (reader.read (&out, 0, 16, 5 * blockSize + 7, true, true)); // resident: no load
    EXPECT_EQ (reader.getBlocksLoaded(), 64);
    EXPECT_EQ (out.getSample (0, 0), audio_test::testSampleFloat (0, 5 * blockSize + 7));

    // The cache is full at 64 blocks, so this load pushes out block 0, the one unused for longest.
    ASSERT_TRUE (reader.read (&out, 0, 16, 64 * blockSize, true, true));
    EXPECT_EQ (reader.getBlocksLoaded(), 65);
    EXPECT_FALSE (reader.isBlockResident (0));
    EXPECT_TRUE (reader.isBlockResident (64));

    // Block 0 must be loaded again, now at the cost of block 1, the oldest one left.
    ASSERT_TRUE (reader.read (&out, 0, 16, 3, true, true));
    EXPECT_EQ (reader.getBlocksLoaded(), 66);
    EXPECT_TRUE (reader.isBlockResident (0));
    EXPECT_FALSE (reader.isBlockResident (1));
    EXPECT_TRUE (reader.isBlockResident (5)); // used recently, kept
    EXPECT_EQ (out.getSample (0, 0), audio_test::testSampleFloat (0, 3));
}

TEST (SparseAudioFormatReader, ReadsAWavFileSampleExactly)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("signal.wav");
    ASSERT_TRUE (audio_test::writeTestWav (file, 70000, 2));

    {
        brio::SparseAudioFormatReader reader (audio_test::openWav (file).release(), true);
        ASSERT_EQ (reader.lengthInSamples, 70000);
        juce::AudioBuffer<float> out (2, 70000);
        ASSERT_TRUE (reader.read (&out, 0, 70000, 0, true, true));

        // Counting the differences gives one failure for a bad read instead of up to 140,000.
        int mismatches = 0;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 70000; ++i)
                mismatches += out.getSample (c, i) != audio_test::testSampleFloat (c, i);

        EXPECT_EQ (mismatches, 0);
    }
}

TEST (SparseAudioFormatReader, ABlockThatFailsToLoadReadsAsSilenceAndIsRecorded)
{
    auto* source = new audio_test::TestSignalReader (40000, 2);
    brio::SparseAudioFormatReader reader (source, true);
    source->failReads = true;

    juce::AudioBuffer<float> out (2, 100);
    // A failed load does not make read() answer false; the caller learns of it from
    // hasReadError().
    ASSERT_TRUE (reader.read (&out, 0, 100, 1000, true, true));
    EXPECT_EQ (out.getMagnitude (0, 100), 0.0f);
    EXPECT_TRUE (reader.hasReadError());
}
