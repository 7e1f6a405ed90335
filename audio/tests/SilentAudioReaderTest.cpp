/*
 * Checks the reader that yields zeros at any position, built either from a duration in
 * milliseconds or from another reader whose format it takes on. The tests cover the reported
 * format first, then that reads overwrite what the buffer held.
 */
#include "audio/SilentAudioReader.h"
#include "audio/tests/support/AudioTestReaders.h"

#include <gtest/gtest.h>

TEST (SilentAudioReader, ADurationGivesStereoSilenceAt44100)
{
    brio::SilentAudioReader reader (1000.0);

    EXPECT_EQ (reader.lengthInSamples, 44100);
    EXPECT_EQ (reader.numChannels, 2u);
    EXPECT_EQ (reader.sampleRate, 44100.0);
    EXPECT_EQ (reader.bitsPerSample, 16u);
    EXPECT_FALSE (reader.usesFloatingPointData);
    EXPECT_EQ (reader.getPreferredBlockSize(), 1);
    EXPECT_EQ (reader.getFormatName(), "SilentAudioReader");
    // 10.5 ms at 44.1 frames per ms is 463.05 frames.
    EXPECT_EQ (brio::SilentAudioReader (10.5).lengthInSamples, 463); // truncated
}

TEST (SilentAudioReader, AModelGivesItsFormatButTheLengthAsked)
{
    audio_test::TestSignalReader model (5000, 1, true, 1152);
    model.sampleRate = 48000.0;

    // Three separate values: the reader is 777 long, its section starts at 100, and the reported
    // end is the model's own length of 5000.
    brio::SilentAudioReader reader (model, 100, 777, {});
    EXPECT_EQ (reader.sampleRate, 48000.0);
    EXPECT_EQ (reader.numChannels, 1u);
    EXPECT_TRUE (reader.usesFloatingPointData);
    EXPECT_EQ (reader.getPreferredBlockSize(), 1152);
    EXPECT_EQ (reader.lengthInSamples, 777);
    EXPECT_EQ (reader.getReportedEnd(), 5000);
    EXPECT_EQ (reader.getSectionStart(), 100);
    EXPECT_EQ (reader.getFormatName(), "SilentAudioReader");
    EXPECT_EQ (brio::SilentAudioReader (model, 0, 1, "Image Audio format").getFormatName(),
               "Image Audio format");
}

TEST (SilentAudioReader, ReadsWriteZerosAndSucceedInsideAndOutsideTheReportedEnd)
{
    brio::SilentAudioReader reader (100.0);
    juce::AudioBuffer<float> out (2, 64);

    // 100 ms is 4410 frames, so one span straddles the start, two lie inside and the last is
    // wholly past the end.
    for (juce::int64 start : {juce::int64 (-10), juce::int64 (0), juce::int64 (4000), juce::int64 (100000)})
    {
        SCOPED_TRACE (start);
        out.clear();
        // The ones make an untouched sample show up. getWritePointer also drops the cleared mark
        // set just before, with which getMagnitude would report 0 unread.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), 1.0f, 64);

        EXPECT_TRUE (reader.read (&out, 0, 64, start, true, true));
        EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
    }

    float low = 1, high = 1, lowR = 1, highR = 1;
    reader.readMaxLevels (0, 100, low, high, lowR, highR);
    EXPECT_EQ (low + high + lowR + highR, 0.0f);
}
