#include "sharing/WebRequests.h"
#include "sharing/tests/support/MediaTools.h"

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/graph/MediaReaderFactory.h"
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

// A move that needs a new request asks for it under the stream's retry policy, as the first request was;
// one that still fails answers false and reads nothing, and a later move asks again.
TEST (SeekableWebStreamTest, RequestsOfLaterMovesAreAskedForUnderThePolicy)
{
    LoopbackHttpServer server;
    const auto body = patternOf (200000);
    server.addFile ("big.bin", body);
    std::unique_ptr<juce::InputStream> stream (
        remote_media::openWebStream (juce::URL (server.url ("big.bin")), 1, 1, {}, nullptr, nullptr));
    ASSERT_NE (nullptr, stream);
    ASSERT_EQ (1, server.getRequestCount());

    char buffer[100];
    ASSERT_EQ (100, stream->read (buffer, 100));
    server.setMode (LoopbackHttpServer::Mode::serverError);
    EXPECT_FALSE (stream->setPosition (150000));
    EXPECT_EQ (3, server.getRequestCount()) << "policy 1 asks twice";
    EXPECT_EQ (0, stream->read (buffer, 100));
    EXPECT_TRUE (stream->isExhausted());

    server.setMode (LoopbackHttpServer::Mode::normal);
    ASSERT_TRUE (stream->setPosition (150000));
    EXPECT_EQ (4, server.getRequestCount());
    ASSERT_EQ (100, stream->read (buffer, 100));
    EXPECT_EQ (0, std::memcmp (buffer, static_cast<const char*> (body.getData()) + 150000, 100));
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

/** Reads blocks of two channels at positions chosen at random from both readers: they hold sound, and the
    same samples. */
void expectSameBlocksAtRandom (juce::AudioFormatReader& local, juce::AudioFormatReader& remote, int size,
                               int count, int seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> expected (2, size), got (2, size);
    for (int i = 0; i < count; ++i)
    {
        const auto start = (juce::int64)random.nextInt ((int)local.lengthInSamples - size);
        local.read (&expected, 0, size, start, true, true);
        remote.read (&got, 0, size, start, true, true);
        EXPECT_GT (got.getRMSLevel (0, 0, size), 0.02f) << "at " << start;
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (0, std::memcmp (expected.getReadPointer (channel), got.getReadPointer (channel),
                                       (size_t)size * sizeof (float)))
                << "at " << start;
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

    expectSameBlocksAtRandom (*local, *remote, 512, 20, 3);
    EXPECT_GT (server.getRequestCount(), 1) << "seeks back asked for ranges";
}

/** Keeps the one reader the engine's factory delivers, and gives it back. */
struct Delivery : torvane_engine::AsyncReaderCreationCallback
{
    void readerCreated (juce::AudioFormatReader* made, int code) override
    {
        reader = made;
        error = code;
        arrived = true;
    }
    ~Delivery() { torvane_engine::MediaReaderFactory::releaseReader (reader); }

    juce::AudioFormatReader* reader = nullptr;
    int error = -1;
    bool arrived = false;
};

// The engine's reader factory plays a WAV and an MP3 from a web address: blocks read at positions sought
// at random, backwards too, hold what the same reader of the local file reads, and the moves back reach the
// server as range requests.
TEST (SeekableWebStreamTest, TheEnginePlaysAServedWavAndMp3SeekingByRanges)
{
    testing_support::TempDirectory folder;
    torvane_engine::MediaReaderFactory factory;
    for (const juce::String name : {"tone.wav", "tone.mp3"})
    {
        SCOPED_TRACE (name);
        const auto file = folder.file (name);
        // Long enough that a move back leaves what FFmpeg's reader holds of the stream.
        const int seconds = name.endsWith ("mp3") ? 90 : 20;
        ASSERT_TRUE (sharing_media_tools::makeSine (file, 44100, 44100 * seconds, 2)) << "needs ffmpeg";
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        LoopbackHttpServer server;
        server.addFile (name, bytes);

        Delivery delivery;
        int error = 0;
        bool silent = false, subRange = false;
        juce::int64 jobId = 0;
        EXPECT_EQ (nullptr, factory.createReader (server.url (name), error, false, silent, subRange, -1.0,
                                                  0.0, true, &delivery, jobId));
        ASSERT_EQ (0, error);
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return delivery.arrived; }, std::chrono::seconds (20)));
        ASSERT_NE (nullptr, delivery.reader);
        EXPECT_EQ (0, delivery.error);
        auto* const remote = delivery.reader;
        std::unique_ptr<juce::AudioFormatReader> local (factory.createReaderForFile (file, true));
        ASSERT_NE (nullptr, local);
        EXPECT_EQ (local->lengthInSamples, remote->lengthInSamples);

        expectSameBlocksAtRandom (*local, *remote, 4096, 12, 11);
        int ranges = 0;
        for (const auto& request : server.getRequests())
            ranges += request.headers.getValue ("Range", {}).startsWith ("bytes=") ? 1 : 0;
        EXPECT_GT (ranges, 0);
    }
}

} // namespace sharing_seekable_web_stream_test
