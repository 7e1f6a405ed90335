#include "sharing/WebRequests.h"

#include "foundation/tests/support/LoopbackHttpServer.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>

namespace sharing_seekable_web_stream_test
{

using testing_support::LoopbackHttpServer;

juce::MemoryBlock patternOf (size_t size)
{
    juce::MemoryBlock block (size);
    juce::Random random (17);
    for (size_t i = 0; i < size; ++i)
        static_cast<char*> (block.getData())[i] = (char)random.nextInt (256);
    return block;
}

std::unique_ptr<juce::InputStream> openSeekable (LoopbackHttpServer& server, const juce::String& headers)
{
    return std::unique_ptr<juce::InputStream> (
        remote_media::openWebStream (juce::URL (server.url ("big.bin")), 1, 0, headers, nullptr, nullptr));
}

// A seek to where the stream stands asks nothing; a seek back asks for the rest with the extra headers and
// a range; reading at the end reads nothing.
TEST (SeekableWebStreamTest, SeeksAskForTheRestWithTheExtraHeaders)
{
    LoopbackHttpServer server;
    const auto body = patternOf (200000);
    server.addFile ("big.bin", body);
    auto stream = openSeekable (server, "X-A: b");
    ASSERT_NE (nullptr, stream);
    EXPECT_EQ (200000, stream->getTotalLength());

    char buffer[2000];
    ASSERT_EQ (2000, stream->read (buffer, 2000));
    ASSERT_TRUE (stream->setPosition (2000));
    EXPECT_EQ (1, server.getRequestCount()) << "a seek to the current position asks nothing";

    ASSERT_TRUE (stream->setPosition (1000));
    ASSERT_EQ (2, server.getRequestCount());
    const auto request = server.getRequests().back();
    EXPECT_EQ ("b", request.headers.getValue ("X-A", {}));
    EXPECT_EQ ("bytes=1000-", request.headers.getValue ("Range", {}));
    ASSERT_EQ (10, stream->read (buffer, 10));
    EXPECT_EQ (0, std::memcmp (buffer, static_cast<const char*> (body.getData()) + 1000, 10));

    ASSERT_TRUE (stream->setPosition (200000));
    EXPECT_EQ (0, stream->read (buffer, 10));
    EXPECT_TRUE (stream->isExhausted());
}

// Random seeks and reads give the file's bytes, also from a server that answers ranges with the whole
// body (a smaller file there: every seek reads through to its position).
TEST (SeekableWebStreamTest, RandomSeeksReadTheFilesBytes)
{
    for (const auto mode : {LoopbackHttpServer::Mode::normal, LoopbackHttpServer::Mode::wholeBodyForRanges})
    {
        const bool ranges = mode == LoopbackHttpServer::Mode::normal;
        SCOPED_TRACE (ranges ? "ranges" : "ranges ignored");
        const auto body = patternOf (ranges ? 10 << 20 : 1 << 20);
        LoopbackHttpServer server;
        server.addFile ("big.bin", body);
        server.setMode (mode);
        auto stream = openSeekable (server, {});
        ASSERT_NE (nullptr, stream);
        juce::Random random (5);
        std::vector<char> buffer (4096);
        for (int i = 0; i < 100; ++i)
        {
            const auto position = (juce::int64)random.nextInt ((int)body.getSize());
            ASSERT_TRUE (stream->setPosition (position));
            const int wanted = random.nextInt ((int)buffer.size()) + 1;
            const int got = stream->read (buffer.data(), wanted);
            ASSERT_EQ ((int)juce::jmin<juce::int64> (wanted, (juce::int64)body.getSize() - position), got);
            ASSERT_EQ (0, std::memcmp (buffer.data(), static_cast<const char*> (body.getData()) + position,
                                       (size_t)got))
                << "at " << position;
        }
    }
}

// A WAV file served over HTTP reads, at positions sought at random, the samples the file holds.
TEST (SeekableWebStreamTest, AServedWavReadsItsSamplesWhereverItSeeks)
{
    testing_support::TempDirectory folder;
    const auto wav = folder.file ("tone.wav");
    {
        juce::AudioBuffer<float> tone (2, 48000);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                tone.setSample (channel, i, 0.5f * std::sin ((float)i * 0.05f * (float)(channel + 1)));
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (wav), 48000.0, 2, 16, {}, 0));
        ASSERT_NE (nullptr, writer);
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }
    juce::MemoryBlock bytes;
    wav.loadFileAsData (bytes);
    LoopbackHttpServer server;
    server.addFile ("tone.wav", bytes);

    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> local (
        format.createReaderFor (wav.createInputStream().release(), true));
    std::unique_ptr<juce::AudioFormatReader> remote (format.createReaderFor (
        remote_media::openWebStream (juce::URL (server.url ("tone.wav")), 1, 0, {}, nullptr, nullptr), true));
    ASSERT_TRUE (local != nullptr && remote != nullptr);
    EXPECT_EQ (local->lengthInSamples, remote->lengthInSamples);

    juce::Random random (3);
    juce::AudioBuffer<float> expected (2, 512), got (2, 512);
    for (int i = 0; i < 20; ++i)
    {
        const auto start = (juce::int64)random.nextInt ((int)local->lengthInSamples - 512);
        local->read (&expected, 0, 512, start, true, true);
        remote->read (&got, 0, 512, start, true, true);
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (0, std::memcmp (expected.getReadPointer (channel), got.getReadPointer (channel),
                                       512 * sizeof (float)))
                << "at " << start;
    }
    EXPECT_GT (server.getRequestCount(), 1) << "seeks back asked for ranges";
}

} // namespace sharing_seekable_web_stream_test
