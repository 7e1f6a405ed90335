/*
 * Checks that wrapping a stream adds just the layers its options ask for: a first value of 1
 * compresses with gzip, and a second value above 0 puts a buffer of that size around an input
 * stream. The tests recognise the outermost layer by its dynamic type and read the text back
 * through it.
 */
#include "foundation/vice/StreamOptions.h"

#include <gtest/gtest.h>

TEST (StreamOptions, PlainOptionsReturnTheStreamItself)
{
    auto source = std::make_unique<juce::MemoryInputStream> ("abc", 3, false);
    auto* raw = source.get();
    auto wrapped = vice::wrapInputStream (vice::StreamOptions (0, 0), std::move (source));
    EXPECT_EQ (wrapped.get(), raw);
    // A null source stays null even when layers are requested.
    EXPECT_EQ (vice::wrapInputStream (vice::StreamOptions (1, 64), nullptr), nullptr);
}

TEST (StreamOptions, CompressedAndBufferedStreamsRoundTrip)
{
    juce::MemoryBlock compressed;
    {
        // The inner scope destroys the compressor before the block is read, because the last
        // compressed data is written out at that point.
        auto out = vice::wrapOutputStream (vice::StreamOptions (1, 0),
                                           std::make_unique<juce::MemoryOutputStream> (compressed, false));
        ASSERT_NE (dynamic_cast<juce::GZIPCompressorOutputStream*> (out.get()), nullptr);
        out->writeText ("hello, compressed world", false, false, nullptr);
    }

    // A buffer of 4 is shorter than the 23 character text, so reading has to refill it several
    // times.
    for (int bufferSize : {0, 4, 4096})
    {
        SCOPED_TRACE (bufferSize);
        auto in = vice::wrapInputStream (vice::StreamOptions (1, bufferSize),
                                         std::make_unique<juce::MemoryInputStream> (compressed, true));
        EXPECT_EQ (in->readEntireStreamAsString(), "hello, compressed world");
        EXPECT_EQ (dynamic_cast<juce::BufferedInputStream*> (in.get()) != nullptr, bufferSize > 0);
    }
}

TEST (StreamOptions, BufferingAloneWrapsPlainStreams)
{
    vice::StreamOptions options;
    options.set (0, 16);
    auto in =
        vice::wrapInputStream (options, std::make_unique<juce::MemoryInputStream> ("plain text", 10, true));
    ASSERT_NE (dynamic_cast<juce::BufferedInputStream*> (in.get()), nullptr);
    EXPECT_EQ (in->readEntireStreamAsString(), "plain text");
}
