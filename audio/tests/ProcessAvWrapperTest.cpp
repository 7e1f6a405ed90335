/*
 * Checks the locking of the process-wide FFmpeg wrapper and its re-creation after deletion. FFmpeg
 * reads an in-memory WAV through custom callbacks, and while a wrapper call runs, each callback
 * asks from a second thread whether the shared lock and the wrapper's own lock are free. Opening
 * and stream probing must find both held, seeking and packet reading must find neither held. The
 * calls share one container, so they follow a fixed order: open, probe, seek, read to the end,
 * close.
 */
#include "audio/AvWrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{

using ffmpegutils::AvWrapper;

/** True when another thread can take the lock right now. */
bool freeForOthers (juce::CriticalSection& lock)
{
    // juce::CriticalSection is re-entrant, so tryEnter on the holding thread would succeed and
    // prove nothing. The attempt therefore comes from a new thread.
    bool taken = false;
    std::thread other (
        [&]
        {
            taken = lock.tryEnter();
            if (taken)
                lock.exit();
        });
    // Joining first makes the write to taken visible here.
    other.join();
    return taken;
}

/** An in-memory WAV file read by FFmpeg through our I/O; the callbacks note which locks are held. */
struct ProbedInput
{
    juce::MemoryBlock bytes;
    juce::int64 position = 0;
    std::function<void()> onIo;

    ProbedInput()
    {
        // The writer takes over this stream. Both are destroyed when the constructor ends, which
        // completes the WAV header and the contents of bytes before anything reads them.
        auto* out = new juce::MemoryOutputStream (bytes, false);
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out, 44100.0, 1, 16, {}, 0));
        juce::AudioBuffer<float> tone (1, 44100);
        for (int i = 0; i < tone.getNumSamples(); ++i)
            tone.setSample (0, i, 0.5f * std::sin (0.06f * static_cast<float> (i)));
        writer->writeFromAudioSampleBuffer (tone, 0, tone.getNumSamples());
    }

    static int read (void* opaque, uint8_t* buffer, int size)
    {
        auto& self = *static_cast<ProbedInput*> (opaque);
        if (self.onIo)
            self.onIo();
        const auto left = static_cast<juce::int64> (self.bytes.getSize()) - self.position;
        const int n = static_cast<int> (std::min<juce::int64> (left, size));
        // At the end of the data FFmpeg expects AVERROR_EOF, not a count of 0.
        if (n <= 0)
            return AVERROR_EOF;
        std::memcpy (buffer, static_cast<const char*> (self.bytes.getData()) + self.position,
                     static_cast<size_t> (n));
        self.position += n;
        return n;
    }

    static int64_t seek (void* opaque, int64_t offset, int whence)
    {
        auto& self = *static_cast<ProbedInput*> (opaque);
        if (self.onIo)
            self.onIo();
        const auto size = static_cast<int64_t> (self.bytes.getSize());
        // With AVSEEK_SIZE FFmpeg asks for the total size, and the position must not move.
        if ((whence & AVSEEK_SIZE) != 0)
            return size;
        const auto target = (whence & ~AVSEEK_FORCE) == SEEK_CUR   ? self.position + offset
                            : (whence & ~AVSEEK_FORCE) == SEEK_END ? size + offset
                                                                   : offset;
        // A target equal to size is allowed: the next read then reports the end.
        if (target < 0 || target > size)
            return -1;
        self.position = target;
        return target;
    }
};

TEST (ProcessAvWrapper, ADeletedWrapperIsMadeAgainAndTheSharedLockIsTheProcessLock)
{
    auto* first = AvWrapper::getInstance();
    ASSERT_NE (first, nullptr);
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ (AvWrapper::getInstanceWithoutCreating(), nullptr);

    auto* again = AvWrapper::getInstance();
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (AvWrapper::getInstanceWithoutCreating(), again);
    EXPECT_EQ (&AvWrapper::getSharedLock(), &AvWrapper::getLock());
    again->registerAll();
}

TEST (ProcessAvWrapper, SetUpHoldsBothLocksWhilePacketReadingAndSeekingHoldNeither)
{
    auto& av = *AvWrapper::getInstance();
    ProbedInput input;

    // The buffer comes from av_malloc because FFmpeg may free it and put another in its place.
    auto* buffer = static_cast<unsigned char*> (av.av_malloc (4096));
    auto* io = av.avio_alloc_context (buffer, 4096, 0, &input, ProbedInput::read, nullptr, ProbedInput::seek);
    auto* container = avformat_alloc_context();
    container->pb = io;
    container->flags |= AVFMT_FLAG_CUSTOM_IO;

    struct Seen
    {
        // For calls that must hold the locks, the flags start true and are ANDed, so a single
        // callback that finds a lock free turns its flag false for good.
        bool shared = true, own = true, called = false;
    } seen;
    input.onIo = [&]
    {
        seen.called = true;
        seen.shared = seen.shared && !freeForOthers (AvWrapper::getSharedLock());
        seen.own = seen.own && !freeForOthers (av.getOwnLock());
    };
    auto expectHeld = [&] (const char* what, bool held)
    {
        SCOPED_TRACE (what);
        EXPECT_TRUE (seen.called);
        EXPECT_EQ (seen.shared, held);
        EXPECT_EQ (seen.own, held);
        seen = {};
    };

    // A caller holding the shared lock (the audio reader while it opens) may open through the wrapper.
    AvWrapper::lockShared();
    // The caller already holds the shared lock here, so this step mainly proves that the own lock
    // is taken. The probe below runs without that help and shows that the wrapper takes both.
    ASSERT_EQ (av.avformat_open_input (&container, "", nullptr, nullptr), 0);
    AvWrapper::unlockShared();
    expectHeld ("open", true);

    seen.shared = seen.own = true;
    container->streams[0]->codecpar->sample_rate = 0; // make the probe read packets
    EXPECT_GE (av.avformat_find_stream_info (container), 0);
    expectHeld ("probe", true);

    // Per-packet work runs on the caller's own context, never under the wrapper's locks.
    seen.shared = seen.own = false;
    // The seek goes first, so that reading starts from the beginning again. The 88,200 bytes of
    // samples far exceed the 4096-byte buffer, so reading them needs many callbacks.
    std::vector<std::function<int()>> perPacket{
        [&] { return av.av_seek_frame (container, -1, 0, AVSEEK_FLAG_BYTE); },
        [&]
        {
            auto* p = av.av_packet_alloc();
            int read = 0;
            while ((read = av.av_read_frame (container, p)) >= 0)
                av.av_packet_unref (p);
            av.av_packet_free (&p);
            return read == AVERROR_EOF ? 0 : read;
        }};
    for (auto& call : perPacket)
    {
        // expectHeld leaves the flags true. Here they must start false and are ORed, so one
        // callback that finds a lock held is enough to fail.
        seen.shared = seen.own = false;
        input.onIo = [&]
        {
            seen.called = true;
            seen.shared = seen.shared || !freeForOthers (AvWrapper::getSharedLock());
            seen.own = seen.own || !freeForOthers (av.getOwnLock());
        };
        EXPECT_GE (call(), 0);
        expectHeld ("per packet", false);
    }

    input.onIo = nullptr;
    av.avformat_close_input (&container);
    // Custom I/O is left alone by the close. The buffer is freed through io, since it may no
    // longer be the one allocated above, and before the context that holds its pointer.
    av.av_freep (&io->buffer);
    avio_context_free (&io);
}

} // namespace
