/*
 * Builds reader stacks over signal sources whose sample values can be recomputed, then checks what
 * each stack reports and delivers. Ownership is proved by a counter that the source raises when it
 * is deleted, read once the stack has gone out of scope. The fully cached variant loads on its own
 * while the test waits, so its progress is checked after its counter has reached the end.
 */
#include "audio/ExtendedAudioFormatReader.h"
#include "audio/ExtendedCachedAudioFormatReader.h"
#include "audio/ExtendedSilentAudioFormatReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/SparseAudioFormatReader.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST (ExtendedAudioFormatReader, BuildsItsStackAndOwnsWhatItIsTold)
{
    // Ownership and sparseness are varied independently, so the expected deletions follow
    // deleteSource alone.
    struct Case
    {
        const char* name;
        bool deleteSource, sparse;
        int expectedDeletions;
    };
    const Case cases[] = {{"owned", true, false, 1},
                          {"not owned", false, false, 0},
                          {"sparse owned", true, true, 1},
                          {"sparse not owned", false, true, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Declared outside the inner block because the source writes to it through a pointer,
        // either when the reader goes or at the delete below.
        std::atomic<int> deletions{0};
        auto* source = new audio_test::TestSignalReader (5000, 2, false, 1152);
        source->sampleRate = 22050.0;
        source->deletions = &deletions;

        {
            // The last two flags are passed as opposites: a case is either in memory or sparse.
            brio::ExtendedAudioFormatReader reader (source, c.deleteSource, !c.sparse, c.sparse);
            EXPECT_EQ (reader.getUseCount(), 1);
            EXPECT_EQ (reader.getSourceReader(), source);
            EXPECT_EQ (reader.isInMemory(), !c.sparse);
            EXPECT_EQ (reader.sampleRate, 22050.0);
            EXPECT_EQ (reader.lengthInSamples, 5000);
            EXPECT_EQ (reader.numChannels, 2u);
            EXPECT_EQ (reader.usesFloatingPointData, c.sparse); // the sparse cache delivers floats

            // The sparse layer sits beneath the asynchronous reader, so its type shows only after
            // unwrapping.
            auto* inner = reader.getAsynchronousReader()->getWrappedReader();
            EXPECT_EQ (dynamic_cast<brio::SparseAudioFormatReader*> (inner) != nullptr, c.sparse);

            juce::AudioBuffer<float> out (2, 4);
            ASSERT_TRUE (reader.read (&out, 0, 4, 4000, true, true));
            // The read starts at frame 4000, so index 2 of the buffer holds frame 4002.
            EXPECT_EQ (out.getSample (1, 2), audio_test::testSampleFloat (1, 4002));

            bool complete = false;
            // This stack has no loading progress to report: the ranges stay at their defaults and
            // the cached count is 0, yet complete must come back true.
            EXPECT_EQ (reader.getLoadedFraction (complete), core::Interval());
            EXPECT_TRUE (complete);
            EXPECT_EQ (reader.getLoadedSampleRange(), vice::Int64Interval());
            EXPECT_EQ (reader.getCachedFrames(), 0);
        }

        EXPECT_EQ (deletions.load(), c.expectedDeletions);

        // An unowned source has survived the reader, so the test has to free it.
        if (!c.deleteSource)
            delete source;
    }
}

TEST (ExtendedAudioFormatReader, VariantsSayWhetherTheirMediaIsInMemory)
{
    EXPECT_FALSE (brio::ExtendedStreamedAudioFormatReader (new audio_test::TestSignalReader (10, 1), true)
                      .isInMemory());

    brio::ExtendedSilentAudioFormatReader silent (new brio::SilentAudioReader (500.0));
    EXPECT_TRUE (silent.isInMemory());
    // The argument 500.0 yields 22050 samples, which is half a second at 44.1 kHz.
    EXPECT_EQ (silent.lengthInSamples, 22050);

    juce::AudioBuffer<float> out (2, 16);
    EXPECT_TRUE (silent.read (&out, 0, 16, 0, true, true));
}

TEST (ExtendedCachedAudioFormatReader, ProgressFollowsTheCachedReadersCounters)
{
    auto* source = new audio_test::TestSignalReader (100000, 2);
    brio::ExtendedCachedAudioFormatReader reader (source, -1);
    EXPECT_TRUE (reader.isInMemory());
    EXPECT_TRUE (reader.getAsynchronousReader()->isCachedReader());
    EXPECT_EQ (reader.getCachedFrames(), 100000);

    // Loading goes on independently of this thread, so the checks below would race with it unless
    // the counter had reached 100000 first.
    ASSERT_TRUE (
        testing_support::waitUntil ([&] { return reader.getCachedReader()->getLoaded() == 100000; }));

    bool complete = false;
    EXPECT_EQ (reader.getLoadedFraction (complete), core::Interval (0.0, 1.0));
    EXPECT_TRUE (complete);
    EXPECT_EQ (reader.getLoadedSampleRange(), vice::Int64Interval (0, 100000));

    juce::AudioBuffer<float> out (2, 8);
    // Reads the last eight frames, 99992 to 99999, so index 7 is the final frame of the source.
    ASSERT_TRUE (reader.read (&out, 0, 8, 99992, true, true));
    EXPECT_EQ (out.getSample (0, 7), audio_test::testSampleFloat (0, 99999));
}
