/*
 * Checks the 16-bit, float and peak sample buffers: their memory layout, their limits, and the
 * conversion of samples on the way in and out. Readers with a known signal fill the first two, and
 * float buffers receive the copies, so an expected value follows from a frame's position alone.
 * Requests that reach beyond a buffer have to be cut or answered with zeros.
 */
#include "audio/AudioPeakSampleBuffer.h"
#include "audio/CachedAudioSampleBuffer.h"
#include "audio/ProcessedAudioSampleBuffer.h"
#include "audio/tests/support/AudioTestReaders.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST (CachedAudioSampleBuffer, StridesAreMultiplesOf32BytesAndChannelsStartOnThem)
{
    struct Case
    {
        const char* name;
        uint64_t stride;
        uint64_t expected;
    };

    const brio::CachedAudioSampleBuffer one (2, 1, -1), seventeen (2, 17, -1);
    const brio::ProcessedAudioSampleBuffer eightFloats (3, 8);
    const brio::AudioPeakSampleBuffer peaks (1, 33);

    // A channel's size is rounded up to the next 32 bytes: 17 shorts are 34 bytes and take 64,
    // while 8 floats are exactly 32 and gain nothing.
    const Case cases[] = {{"1 short", one.getStride(), 32},
                          {"17 shorts", seventeen.getStride(), 64},
                          {"8 floats", eightFloats.getStride(), 32},
                          {"33 peaks", peaks.getStride(), 64}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.stride, c.expected);
    }

    // Three channels of 32 bytes each.
    EXPECT_EQ (eightFloats.getBlockSize(), 96u);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (seventeen.getChannel (1)) -
                   reinterpret_cast<uintptr_t> (seventeen.getChannel (0)),
               64u);
    EXPECT_EQ (reinterpret_cast<uintptr_t> (seventeen.getChannel (0)) % 32, 0u);
    EXPECT_EQ (seventeen.getChannel (2), nullptr);
}

TEST (CachedAudioSampleBuffer, MoreThan32ChannelsOrNoMemoryGiveAnEmptyBuffer)
{
    // One channel over the limit empties the buffer instead of cutting it to 32, and the sample
    // count becomes 0 as well.
    const brio::CachedAudioSampleBuffer tooMany (33, 16, -1);
    EXPECT_EQ (tooMany.getNumChannels(), 0u);
    EXPECT_EQ (tooMany.getNumSamples(), 0u);
    EXPECT_EQ (tooMany.getChannel (0), nullptr);

    const brio::CachedAudioSampleBuffer thirtyTwo (32, 16, -1);
    EXPECT_EQ (thirtyTwo.getNumChannels(), 32u);
    EXPECT_NE (thirtyTwo.getChannel (31), nullptr);

    // 2^58 shorts in two channels are 2^60 bytes. That still fits in 64 bits, so it is the
    // allocation that fails and not the size calculation.
    const brio::CachedAudioSampleBuffer huge (2, uint64_t (1) << 58, -1); // no allocator gives this much
    EXPECT_EQ (huge.getNumChannels(), 0u);
    EXPECT_EQ (huge.getNumSamples(), 0u);

    // The limit holds for wrapped memory too. The forty pointers can share one array, as only the
    // channel count matters here.
    int16_t storage[40] = {};
    int16_t* pointers[40];
    for (auto& p : pointers)
        p = storage;
    const brio::CachedAudioSampleBuffer wrappedTooMany (pointers, 40, 1);
    EXPECT_EQ (wrappedTooMany.getNumChannels(), 0u);
}

TEST (CachedAudioSampleBuffer, OwnFloatConversionScalesHalvesDifferently)
{
    struct Case
    {
        float in;
        int16_t out;
    };
    // Positive values scale by 32767 and negative ones by 32768, so 0.5 gives 16383.5, cut to
    // 16383, and -0.5 gives exactly -16384. Values beyond 1 in either direction are clamped, and
    // NaN becomes 0.
    const Case cases[] = {{1.0f, 32767},   {-1.0f, -32768}, {1.5f, 32767}, {-1.5f, -32768},
                          {-0.5f, -16384}, {0.5f, 16383},   {0.0f, 0},     {std::nanf (""), 0}};

    juce::AudioBuffer<float> source (2, 8);
    for (int i = 0; i < 8; ++i)
    {
        source.setSample (0, i, cases[i].in);
        source.setSample (1, i, -cases[i].in);
    }

    brio::CachedAudioSampleBuffer buffer (2, 10, -1);
    // Takes 8 samples from source position 0 and stores them at 2 to 9, up to the very end of the
    // buffer.
    buffer.writeFromBuffer (source, 2, 8, 0);

    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE (cases[i].in);
        EXPECT_EQ (buffer.getChannel (0)[2 + i], cases[i].out);
        EXPECT_EQ (buffer.getChannel (0)[2 + i], brio::CachedAudioSampleBuffer::toSample (cases[i].in));
    }

    EXPECT_EQ (buffer.getChannel (1)[2], -32768); // -1.0
}

TEST (CachedAudioSampleBuffer, FillFromSourcePullsChannelsZeroAndOne)
{
    juce::AudioBuffer<float> clip (2, 100);
    for (int i = 0; i < 100; ++i)
    {
        clip.setSample (0, i, 0.5f);
        clip.setSample (1, i, -0.5f);
    }

    juce::MemoryAudioSource source (clip, false);
    brio::CachedAudioSampleBuffer buffer (3, 64, -1);
    // Stores 16 samples at positions 4 to 19, taken from source position 10, which leaves the
    // source at 10 + 16 = 26.
    buffer.fillFromSource (source, 4, 16, 10);

    EXPECT_EQ (buffer.getChannel (0)[4], 16383);
    EXPECT_EQ (buffer.getChannel (1)[19], -16384);
    EXPECT_EQ (source.getNextReadPosition(), 26);
}

TEST (CachedAudioSampleBuffer, ReadRegionChoosesChannelsAsAsked)
{
    struct Case
    {
        const char* name;
        int readerChannels;
        bool wantLeft, wantRight;
        int expectedSource0, expectedSource1; // reader channel in buffer channels 0 and 1
    };
    // With a stereo reader, asking for one side puts it in both buffer channels, and asking for
    // neither acts like asking for both. A mono reader fills both from its only channel, whichever
    // side is wanted.
    const Case cases[] = {
        {"stereo both", 2, true, true, 0, 1},       {"stereo neither", 2, false, false, 0, 1},
        {"stereo left only", 2, true, false, 0, 0}, {"stereo right only", 2, false, true, 1, 1},
        {"mono both", 1, true, true, 0, 0},         {"mono right only", 1, false, true, 0, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        audio_test::TestSignalReader reader (1000, c.readerChannels);
        brio::CachedAudioSampleBuffer buffer (2, 100, -1);

        // Reader frames 300 to 349 go to buffer positions 10 to 59; the loop below looks at both
        // ends.
        ASSERT_TRUE (buffer.readRegion (reader, 10, 50, 300, c.wantLeft, c.wantRight));

        for (int i : {0, 49})
        {
            EXPECT_EQ (buffer.getChannel (0)[10 + i], audio_test::testSample16 (c.expectedSource0, 300 + i));
            EXPECT_EQ (buffer.getChannel (1)[10 + i], audio_test::testSample16 (c.expectedSource1, 300 + i));
        }
    }
}

TEST (CachedAudioSampleBuffer, FloatReadersKeepTheDecodedSixteenBitValuesAndCopiesScaleBack)
{
    audio_test::TestSignalReader reader (64, 2, true);
    brio::CachedAudioSampleBuffer buffer (2, 64, -1);
    ASSERT_TRUE (buffer.readFromReader (reader, {0, true, true, 0, 64}));

    // A decoder's 16-bit values, delivered as floats, come back exactly (positive and negative ones).
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (buffer.getChannel (0)[i], audio_test::testSample16 (0, i)) << "sample " << i;

    juce::AudioBuffer<float> out (2, 8);
    out.clear();
    ASSERT_TRUE (out.hasBeenCleared());
    // Copies 4 samples of channel 1, from position 3 on, to positions 2 to 5 of channel 1 in out.
    // Position 6 and channel 0 therefore stay zero.
    buffer.copyToBuffer ({1, 3, 1, 2, 4}, out);

    // JUCE may treat a buffer still flagged as cleared as silence, so a copy that stores samples
    // has to drop the flag.
    EXPECT_FALSE (out.hasBeenCleared());
    // The way out divides by 32768, not by the 32767 that toSample uses for positive values.
    EXPECT_EQ (out.getSample (1, 2), static_cast<float> (buffer.getChannel (1)[3]) / 32768.0f);
    EXPECT_EQ (out.getSample (1, 6), 0.0f);
    EXPECT_EQ (out.getSample (0, 2), 0.0f);
}

TEST (CachedAudioSampleBuffer, RegionsBeyondEitherBufferAreCutNotOverrun)
{
    audio_test::TestSignalReader reader (1000, 2);
    brio::CachedAudioSampleBuffer buffer (2, 16, -1);

    EXPECT_TRUE (buffer.readRegion (reader, 10, 100, 0, true, true)); // only 6 fit
    EXPECT_EQ (buffer.getChannel (0)[15], audio_test::testSample16 (0, 5));
    // Position 16 is just past the end. One frame can't be stored there, so the read fails, but a
    // request for no frames leaves nothing undone and succeeds.
    EXPECT_FALSE (buffer.readRegion (reader, 16, 1, 0, true, true));
    EXPECT_TRUE (buffer.readRegion (reader, 16, 0, 0, true, true));

    juce::AudioBuffer<float> out (1, 4);
    out.clear();
    buffer.copyRegion (0, 14, 0, 0, 100, out); // 2 samples inside, the rest zeros
    // Reader frame 0 went to position 10, so position 15 holds frame 5 and arrives at index 1.
    EXPECT_EQ (out.getSample (0, 1), audio_test::testSampleFloat (0, 5));
    EXPECT_EQ (out.getSample (0, 2), 0.0f);
    // Index 1 still holds a sample from the copy before, so a zero there shows that it was
    // overwritten.
    buffer.copyRegion (5, 0, 0, 0, 4, out); // no such channel: zeros
    EXPECT_EQ (out.getSample (0, 1), 0.0f);
}

// Integer readers deliver samples that fill the 32-bit range, and the factor 2^-31 brings them to
// between -1 and 1.
TEST (ProcessedAudioSampleBuffer, IntegerReadersAreScaledBy2PowMinus31AndMonoIsCopied)
{
    audio_test::TestSignalReader reader (100, 1);
    brio::ProcessedAudioSampleBuffer buffer (2, 20);
    EXPECT_EQ (buffer.getPoolIndex(), -1);

    // Reader frames 40 to 49 land at positions 5 to 14 of both channels.
    ASSERT_TRUE (buffer.readFromReader (reader, {40, true, true, 5, 10}));
    EXPECT_EQ (buffer.getChannel (0)[5], audio_test::testSampleFloat (0, 40));
    EXPECT_EQ (buffer.getChannel (1)[14], audio_test::testSampleFloat (0, 49));

    juce::AudioBuffer<float> out (1, 3);
    buffer.copyToBuffer ({1, 5, 0, 0, 3}, out);
    // Copying began at position 5, so index 2 is position 7, which holds reader frame 40 + 2 = 42.
    EXPECT_EQ (out.getSample (0, 2), audio_test::testSampleFloat (0, 42));
}

TEST (AudioPeakSampleBuffer, ComputesNothing)
{
    audio_test::TestSignalReader reader (100, 2);
    brio::AudioPeakSampleBuffer buffer (2, 10);
    // A marker that has to survive both calls below.
    buffer.getChannel (0)[0] = 7;

    // The read is refused before the reader is asked for anything, so its count of reads stays 0.
    EXPECT_FALSE (buffer.readFromReader (reader, {0, true, true, 0, 10}));
    EXPECT_EQ (reader.reads.load(), 0);

    juce::AudioBuffer<float> out (1, 4);
    out.clear();
    buffer.copyToBuffer ({0, 0, 0, 0, 4}, out);
    // Taking a write pointer already drops this flag in JUCE, so finding it set says more than
    // finding zeros.
    EXPECT_TRUE (out.hasBeenCleared());
    EXPECT_EQ (buffer.getChannel (0)[0], 7);
}
