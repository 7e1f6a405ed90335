/*
 * Checks that a reader over a buffer in memory reports the buffer's shape and writes only the
 * destination samples it should.
 */
#include "engine/graph/AudioBufferReader.h"

#include <gtest/gtest.h>

TEST (AudioBufferReader, ReadsInsideTheBufferAndZeroFillsPastItsEnd)
{
    juce::AudioBuffer<float> take (2, 1000);
    // Each sample encodes its place, channel * 1000 + index + 1; the + 1 keeps 0 out of the
    // source, so a zero read back can only be fill.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 1000; ++i)
            take.setSample (c, i, static_cast<float> (c * 1000 + i + 1));

    torvane_engine::AudioBufferReader reader (&take, 48000.0);
    EXPECT_EQ (reader.getFormatName(), "AudioBufferReader");
    EXPECT_EQ (reader.lengthInSamples, 1000);
    EXPECT_EQ (reader.numChannels, 2u);
    EXPECT_EQ (reader.bitsPerSample, 32u);
    EXPECT_TRUE (reader.usesFloatingPointData);
    EXPECT_EQ (reader.sampleRate, 48000.0);

    // The -1 marks samples the reader has not touched.
    std::vector<float> left (110, -1.0f), right (110, -1.0f), third (110, -1.0f);
    int* dest[] = {reinterpret_cast<int*> (left.data()), reinterpret_cast<int*> (right.data()),
                   reinterpret_cast<int*> (third.data())};

    // 100 frames from 40 before the end: 40 copied, 60 zeroed.
    EXPECT_FALSE (reader.readSamples (dest, 2, 5, 960, 100));
    // With destination offset 5 the 40 copied frames fill 5 to 44 and the zeros 45 to 104; 4 and
    // 105 must keep their mark.
    EXPECT_EQ (left[4], -1.0f);
    EXPECT_EQ (left[5], 961.0f);
    EXPECT_EQ (right[44], 2000.0f);
    EXPECT_EQ (left[45], 0.0f);
    EXPECT_EQ (right[104], 0.0f);
    EXPECT_EQ (left[105], -1.0f);

    // Inside the buffer, but a third channel asked for: filled channels, false, the third left alone.
    EXPECT_FALSE (reader.readSamples (dest, 3, 0, 0, 10));
    EXPECT_EQ (left[0], 1.0f);
    EXPECT_EQ (third[0], -1.0f);

    EXPECT_TRUE (reader.readSamples (dest, 2, 0, 10, 10));
    EXPECT_EQ (right[9], 1020.0f);
}
