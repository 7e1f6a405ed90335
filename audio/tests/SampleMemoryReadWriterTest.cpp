/*
 * Loads test signals into SampleMemoryReadWriterFromReader and checks the 16-bit samples it holds,
 * reads made during loading, the files written from it and its entry in MediaFormatTrasher.
 * Loading and writing run on shared threads, so tests wait on atomics: waitLoaded for a load, a
 * Completion for a write. LoadingHold parks the loading thread and LimitedFileStream parks or
 * fails the writing thread, and both raise a flag first, so a test can act in the middle of a load
 * or write. Expected samples mostly come from testSampleFloat put through
 * CachedAudioSampleBuffer::toSample.
 */
#include "audio/CachedByteCount.h"
#include "audio/ExtendedSampleMemoryReadWriter.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/PositionableResamplingAudioSource.h"
#include "audio/SampleMemoryReadWriterFromReader.h"
#include "audio/SharedCachableLoadingThread.h"
#include "audio/tests/support/AudioTestReaders.h"
#include "audio/tests/support/MediaTools.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace sample_memory_test
{
using brio::CachedAudioSampleBuffer;
using brio::SampleMemoryReadWriter;
using Memory = brio::SampleMemoryReadWriterFromReader;
using audio_test::testSampleFloat;
using testing_support::waitUntil;

// An upper limit, not a delay: the waits end as soon as their condition holds, and only a failing
// test uses up the full minute.
constexpr auto kLongWait = std::chrono::milliseconds (60000);

bool waitLoaded (const Memory& memory)
{
    return waitUntil ([&] { return memory.getNumLoaded() >= memory.lengthInSamples; }, kLongWait);
}

/** A float test-signal source of `length` samples. */
audio_test::TestSignalReader* signal (juce::int64 length, int channels = 2, double rate = 44100.0)
{
    // The rate is set from outside and not checked here, which lets a test ask for a source rate
    // of 0 or below.
    auto* reader = new audio_test::TestSignalReader (length, channels, true);
    reader->sampleRate = rate;
    return reader;
}

/** A two-channel float sine reader. */
class SineReader : public juce::AudioFormatReader
{
public:
    SineReader (double frequency, juce::int64 length)
        : juce::AudioFormatReader (nullptr, "Sine"), hz (frequency)
    {
        sampleRate = 44100.0;
        bitsPerSample = 32;
        numChannels = 2;
        usesFloatingPointData = true;
        lengthInSamples = length;
    }

    // JUCE passes int pointers even to float readers; with usesFloatingPointData set, the caller
    // takes the 32 bits as a float, hence the cast. A null pointer marks a channel that is not
    // wanted. The phase comes from the absolute position, so reads of different sizes join without
    // a jump.
    bool readSamples (int* const* dest, int numDest, int offset, juce::int64 start, int count) override
    {
        for (int c = 0; c < numDest; ++c)
            if (dest[c] != nullptr)
                for (int i = 0; i < count; ++i)
                    reinterpret_cast<float*> (dest[c])[offset + i] =
                        0.5f * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * hz *
                                                             static_cast<double> (start + i) / sampleRate));
        return true;
    }

private:
    double hz;
};

/** Frequency from the rising zero crossings of channel 0 of the reader's region. */
double measuredFrequency (juce::AudioFormatReader& reader, juce::int64 start, int count)
{
    juce::AudioBuffer<float> buffer (2, count);
    reader.read (&buffer, 0, count, start, true, true);
    const float* x = buffer.getReadPointer (0);
    int first = -1, last = -1, crossings = 0;

    for (int i = 1; i < count; ++i)
    {
        // Strictly below zero, then at or above it, so a sample that is exactly 0 on the way up
        // counts once and not twice.
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            if (first < 0)
                first = i;
            else
                ++crossings;
            last = i;
        }
    }

    return crossings > 0 ? crossings * reader.sampleRate / (last - first) : 0.0;
}

/** An item of the loading thread that holds the thread, outside every lock of the memory, once the memory
    it watches has loaded `atLeast` samples, until released. */
struct LoadingHold : public brio::Cachable
{
    explicit LoadingHold (juce::int64 samples) : atLeast (samples)
    {
        // Joins the thread while there is nothing to watch yet. Until the test sets watched,
        // loadNextChunk only asks for another turn.
        brio::SharedCachableLoadingThread::add (this);
    }
    ~LoadingHold()
    {
        // Signalled before the removal, so that a thread still parked in loadNextChunk, as after
        // an early return from a failed ASSERT, can go on.
        release.signal();
        brio::SharedCachableLoadingThread::remove (this);
    }

    bool loadNextChunk() override
    {
        auto* memory = watched.load();

        // true asks for another turn, in which the loaded count is looked at again; the false
        // after the wait ends this item's work.
        if (memory == nullptr || memory->getNumLoaded() < atLeast)
            return true;

        // Raised before the wait: once a test sees it, the loading thread is busy here and the
        // memory's loaded count stands still until release is signalled.
        holding = true;
        release.wait (-1);
        return false;
    }

    juce::int64 atLeast;
    std::atomic<Memory*> watched{nullptr};
    std::atomic<bool> holding{false};
    juce::WaitableEvent release;
};

/** What a completion callback saw. */
struct Completion
{
    std::atomic<int> calls{0};
    juce::String error;
    juce::String threadName;
    bool onMessageThread = false;
    SampleMemoryReadWriter* reader = nullptr;
    juce::int64 writtenAtCallback = -1;
    juce::File file;                       // when set, opened inside the callback
    juce::int64 lengthSeenAtCallback = -1; // the frames a reader opened there finds

    // Static, with the object passed as a void pointer, because writeTo takes a plain function and
    // a context. The Completion has to live until the write has called back.
    static void callback (void* self, SampleMemoryReadWriter* reader, const juce::String& error)
    {
        auto& c = *static_cast<Completion*> (self);
        c.error = error;
        auto* thread = juce::Thread::getCurrentThread();
        // A thread that was not made as a juce::Thread, such as the message thread, has no current
        // Thread object, so its name stays empty.
        c.threadName = thread != nullptr ? thread->getThreadName() : juce::String();
        c.onMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
        c.reader = reader;
        c.writtenAtCallback = reader->getSamplesWritten();
        if (c.file != juce::File())
        {
            const auto opened = testing_support::openWithBasicFormats (c.file);
            c.lengthSeenAtCallback = opened != nullptr ? opened->lengthInSamples : -1;
        }
        // Raised last. The other fields are plain variables that may be written on another thread;
        // a test reads them after it has seen calls change, and the atomic makes the earlier
        // writes visible to it.
        ++c.calls;
    }
};

/** A file stream that takes at most `limit` bytes past position 0 (so a header can still be rewritten),
    and can hold a writing thread inside its first write until released. */
class LimitedFileStream : public juce::FileOutputStream
{
public:
    LimitedFileStream (const juce::File& target, juce::int64 byteLimit)
        : juce::FileOutputStream (target), limit (byteLimit)
    {
    }

    bool write (const void* data, size_t bytes) override
    {
        // The header is written where the writer is made; only the writing thread is held.
        if (holdWrites && !juce::MessageManager::getInstance()->isThisTheMessageThread())
        {
            // Set before the wait, so a test that sees it knows the write is under way and will
            // stay so until goOn is signalled.
            inWrite = true;
            goOn.wait (-1);
        }

        // A write that would pass the limit is refused whole, so the file holds no part of it.
        if (getPosition() + static_cast<juce::int64> (bytes) > limit)
        {
            // The flag tells the test that the failing write has been reached. The thread then
            // stays in it until failedWrite is signalled, which gives the test time to act during
            // the failure.
            failing = true;
            failedWrite.wait (-1);
            return false;
        }

        return juce::FileOutputStream::write (data, bytes);
    }

    juce::int64 limit;
    std::atomic<bool> holdWrites{false}, inWrite{false}, failing{false};
    // Both are manual-reset events: once signalled they stay open, so a later write on the same
    // stream passes without another signal.
    juce::WaitableEvent goOn{true}, failedWrite{true};
};

} // namespace sample_memory_test

using namespace sample_memory_test;

TEST (SampleMemoryReadWriter, ConvertsToTheTargetRateAndCountsItsBytesUntilDestroyed)
{
    // The count is shared by whatever is cached in the process, so it is compared with its value
    // from before and not with 0.
    const double before = brio::CachedByteCount::get();

    {
        Memory memory (signal (44100), 0, 44100, 0, 48000.0);
        EXPECT_EQ (memory.lengthInSamples, 48000);
        EXPECT_EQ (memory.sampleRate, 48000.0);
        EXPECT_EQ (memory.bitsPerSample, 32u);
        EXPECT_TRUE (memory.usesFloatingPointData);
        // 48000 frames of 2 channels at 2 bytes make 192000. The check does not wait for the load,
        // so the whole size has to be counted at construction and not as chunks arrive.
        EXPECT_EQ (brio::CachedByteCount::get() - before, 2.0 * 48000 * 2);

        ASSERT_TRUE (waitLoaded (memory));
        bool complete = false;
        EXPECT_EQ (memory.getLoadingProgress (complete), core::Interval (0.0, 1.0));
        EXPECT_TRUE (complete);
        EXPECT_EQ (memory.getLoadedRange(), vice::Int64Interval (0, 48000));
        EXPECT_EQ (memory.getNumSamplesInMemory(), 48000);
    }

    EXPECT_EQ (brio::CachedByteCount::get(), before);
}

TEST (SampleMemoryReadWriter, AtEqualRatesHoldsTheSourceThroughTheSixteenBitRuleAcrossChunks)
{
    // With chunks of 65536, 150000 samples take in the joins at 65536 and 131072. The start of
    // 3000 makes a sample taken from the wrong source position show up as a mismatch.
    constexpr int start = 3000, count = 150000;
    Memory memory (signal (start + count + 10), start, count, 0, 44100.0);
    ASSERT_TRUE (waitLoaded (memory));

    const auto& samples = memory.getSampleMemory();
    int mismatches = 0;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < count; ++i)
            if (samples.getChannel (static_cast<uint64_t> (c))[i] !=
                CachedAudioSampleBuffer::toSample (testSampleFloat (c, start + i)))
                ++mismatches;

    EXPECT_EQ (mismatches, 0);
}

TEST (SampleMemoryReadWriter, ConvertedMemoryEqualsOneUninterruptedResampling)
{
    constexpr int count = 150000;
    Memory memory (signal (count), 0, count, 0, 48000.0);
    ASSERT_TRUE (waitLoaded (memory));

    // Lives on the stack, which is why the AudioFormatReaderSource below gets false: it must not
    // delete the reader.
    audio_test::TestSignalReader reference (count, 2, true);
    brio::PositionableResamplingAudioSource resampler (new juce::AudioFormatReaderSource (&reference, false),
                                                       true, 44100.0);
    resampler.prepareToPlay (2048, 48000.0);
    resampler.setNextReadPosition (0);
    const auto length = static_cast<int> (memory.lengthInSamples);
    juce::AudioBuffer<float> expected (2, length);
    // The reference gets the whole length in one call, while the memory gets there chunk by chunk.
    // The two agree in each sample only if the loader carries the resampler's state and position
    // over from one chunk to the next.
    resampler.getNextAudioBlock (juce::AudioSourceChannelInfo (&expected, 0, length));

    int mismatches = 0, firstMismatch = -1;

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < length; ++i)
            if (memory.getSampleMemory().getChannel (static_cast<uint64_t> (c))[i] !=
                CachedAudioSampleBuffer::toSample (expected.getSample (c, i)))
            {
                if (firstMismatch < 0)
                    firstMismatch = i;
                ++mismatches;
            }

    EXPECT_EQ (mismatches, 0) << "first at " << firstMismatch;
}

TEST (SampleMemoryReadWriter, ReadsWhileLoadingServeTheLoadedPartFromMemoryAndTheRestLive)
{
    // A region that starts well into its source: the live part must not be cut short by that start.
    constexpr int start = 100000, count = 3 * 65536;
    LoadingHold hold (65536);
    Memory memory (signal (start + count), start, count, 0, 44100.0);
    hold.watched = &memory;
    ASSERT_TRUE (waitUntil ([&] { return hold.holding.load(); }, kLongWait));
    // The exact count matters, because the expected values below switch from memory to source at
    // sample 65536.
    ASSERT_EQ (memory.getNumLoaded(), 65536);

    struct Case
    {
        const char* name;
        juce::int64 from;
        int count;
    };

    // The first case covers samples 60000 to 79999: 5536 come from memory and 14464 from the
    // source. The last ends on the region's final sample, 196607.
    for (const auto& c : {Case{"across the loaded end", 60000, 20000}, Case{"beyond it", 100000, 30000},
                          Case{"up to the end", count - 5000, 5000}})
    {
        SCOPED_TRACE (c.name);
        juce::AudioBuffer<float> out (2, c.count);
        out.clear();
        EXPECT_TRUE (memory.read (&out, 0, c.count, c.from, true, true));

        int wrong = 0;

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.count; ++i)
            {
                const auto at = c.from + i;
                const float source = testSampleFloat (ch, start + at);
                // A loaded sample has been through 16 bits and comes back as a multiple of 1 /
                // 32768, while a live one keeps its full float value. With no tolerance in the
                // comparison, a sample served by the wrong path counts as wrong wherever the two
                // values differ.
                const float fromMemory =
                    static_cast<float> (CachedAudioSampleBuffer::toSample (source)) / 32768.0f;
                const float expected = at < 65536 ? fromMemory : source;

                if (std::abs (out.getSample (ch, i) - expected) > 0.0f)
                    ++wrong;
            }

        EXPECT_EQ (wrong, 0);
    }

    hold.release.signal();
    EXPECT_TRUE (waitLoaded (memory));
}

TEST (SampleMemoryReadWriter, TransposedUpAnOctaveASineHoldsTwiceItsFrequencyLoadedAndLive)
{
    LoadingHold hold (2048);
    // The 12 is a transposition in semitones, one octave, which doubles 440 Hz to 880 Hz.
    Memory memory (new SineReader (440.0, 44100), 0, 44100, 12, 44100.0);
    hold.watched = &memory;
    ASSERT_TRUE (waitUntil ([&] { return hold.holding.load(); }, kLongWait));

    // The writer reads 16,384 at a time: far more than the stretcher takes in one call.
    EXPECT_NEAR (measuredFrequency (memory, 20000, 16384), 880.0, 15.0);

    hold.release.signal();
    ASSERT_TRUE (waitLoaded (memory));
    // This reading is served from loaded memory. 32768 samples hold about 654 periods of 880 Hz,
    // so one miscounted crossing moves the result by little more than 1 Hz, well inside the
    // tolerance of 15.
    EXPECT_NEAR (measuredFrequency (memory, 4096, 32768), 880.0, 15.0);
}

TEST (SampleMemoryReadWriter, WritesEachFormatAndSoxAgreesOnWhatWasWritten)
{
    struct Case
    {
        const char* format;
        const char* fileName;
        const char* soxType;
        int length;
        bool exact;
    };

    testing_support::TempDirectory folder;

    // 65536 samples fill one chunk exactly, and 150001 end part of the way into a third. Ogg
    // Vorbis is lossy, so that row has exact set to false and skips the comparison of samples, but
    // not those of type, rate, channels and length.
    for (const auto& c :
         {Case{"wav", "take.wav", "wav", 65536, true}, Case{"wav", "long.wav", "wav", 150001, true},
          Case{"aiff", "take.aif", "aiff", 100000, true}, Case{"flac", "take.flac", "flac", 100000, true},
          Case{"ogg", "take.ogg", "vorbis", 100000, false}})
    {
        SCOPED_TRACE (c.fileName);
        Memory memory (signal (c.length), 0, c.length, 0, 44100.0);
        ASSERT_TRUE (waitLoaded (memory));

        const auto file = folder.file (c.fileName);
        // The unique_ptr keeps the stream until writeTo has accepted it. If the call is refused,
        // the ASSERT leaves the test and the stream is still deleted here; after success it
        // belongs to the writer, hence the release.
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        Completion done;
        done.file = file;
        ASSERT_TRUE (memory.writeTo (stream.get(), c.format, 2, 16, &Completion::callback, 44100.0, &done));
        stream.release();
        // calls changes inside the callback, while the write may not be wound up yet, so isWriting
        // is waited for as well.
        ASSERT_TRUE (waitUntil ([&] { return done.calls.load() == 1 && !memory.isWriting(); }, kLongWait));
        if (c.exact) // the file is finished and closed before the callback
        {
            EXPECT_EQ (done.lengthSeenAtCallback, c.length);
        }

        EXPECT_EQ (done.error, "");
        EXPECT_EQ (done.threadName, "SharedSampleMemoryWritingThread");
        EXPECT_EQ (done.reader, &memory);
        EXPECT_EQ (done.writtenAtCallback, c.length); // all written before the step that calls back

        EXPECT_EQ (testing_support::soxi ("-t", file), c.soxType);
        EXPECT_EQ (testing_support::soxi ("-r", file), "44100");
        EXPECT_EQ (testing_support::soxi ("-c", file), "2");
        EXPECT_EQ (testing_support::soxi ("-s", file), juce::String (c.length));

        auto back = testing_support::openWithBasicFormats (file);
        ASSERT_NE (back, nullptr);
        ASSERT_EQ (back->lengthInSamples, c.length);

        if (!c.exact)
            continue;

        juce::AudioBuffer<int> ints (2, c.length);
        back->read (ints.getArrayOfWritePointers(), 2, 0, c.length, false);
        int mismatches = 0;

        // JUCE hands out integer samples left-justified in 32 bits, so a 16-bit value comes 65536
        // times too large: -196608 stands for -3. The division is exact because the low 16 bits
        // are zero.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < c.length; ++i)
                if (ints.getSample (ch, i) / 65536 !=
                    memory.getSampleMemory().getChannel (static_cast<uint64_t> (ch))[i])
                    ++mismatches;

        EXPECT_EQ (mismatches, 0);
    }
}

TEST (SampleMemoryReadWriter, WritesWhatIsNotLoadedYetByTheSameRule)
{
    testing_support::TempDirectory folder;
    constexpr int count = 4 * 65536;
    LoadingHold hold (65536);
    Memory memory (signal (count), 0, count, 0, 44100.0);
    hold.watched = &memory;
    // From here the loading thread stays parked until the write has called back, so samples that
    // are not in memory by now have to come from the source while the file is written.
    ASSERT_TRUE (waitUntil ([&] { return hold.holding.load(); }, kLongWait));

    const auto file = folder.file ("early.wav");
    Completion done;
    auto* stream = new juce::FileOutputStream (file);
    ASSERT_TRUE (memory.writeTo (stream, "wav", 2, 16, &Completion::callback, 44100.0, &done));
    ASSERT_TRUE (waitUntil ([&] { return done.calls.load() == 1; }, kLongWait));
    // Shows that the write ended before the load did. Had loading been complete, the comparison
    // below would say nothing about unloaded samples.
    EXPECT_LT (memory.getNumLoaded(), count);
    hold.release.signal();

    auto back = testing_support::openWithBasicFormats (file);
    ASSERT_NE (back, nullptr);
    juce::AudioBuffer<int> ints (2, count);
    back->read (ints.getArrayOfWritePointers(), 2, 0, count, false);
    int mismatches = 0;

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < count; ++i)
            if (ints.getSample (ch, i) / 65536 != CachedAudioSampleBuffer::toSample (testSampleFloat (ch, i)))
                ++mismatches;

    EXPECT_EQ (mismatches, 0);
}

TEST (SampleMemoryReadWriter, RefusesFormatsItCannotWriteAndASecondWriteWhileWriting)
{
    testing_support::TempDirectory folder;
    Memory memory (signal (3 * 65536), 0, 3 * 65536, 0, 44100.0);
    ASSERT_TRUE (waitLoaded (memory));

    Completion done;
    // Lives on the stack, so both refused calls have to leave the stream with the caller; a
    // writeTo that deleted it would corrupt the test.
    juce::MemoryOutputStream unused;
    EXPECT_FALSE (memory.writeTo (&unused, "mp3", 2, 16, &Completion::callback, 44100.0, &done));

    auto* stream = new LimitedFileStream (folder.file ("held.wav"), 1 << 30);
    stream->holdWrites = true;
    stream->goOn.reset();
    ASSERT_TRUE (memory.writeTo (stream, "wav", 2, 16, &Completion::callback, 44100.0, &done));
    // Without this wait the first write might not have begun or might already be over, and the
    // refusal below would depend on timing.
    ASSERT_TRUE (waitUntil ([&] { return stream->inWrite.load(); }, kLongWait));
    EXPECT_FALSE (memory.writeTo (&unused, "wav", 2, 16, &Completion::callback, 44100.0, &done));
    // Done while the writing thread is still held inside the stream. After the signal the writer
    // may finish and delete the stream, so the test does not touch it again.
    stream->holdWrites = false;
    stream->goOn.signal();

    ASSERT_TRUE (waitUntil ([&] { return done.calls.load() == 1; }, kLongWait));
    EXPECT_EQ (done.error, "");
    // Gives messages that are already queued a chance to be delivered, so a late callback from the
    // refused write would be counted before the check.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (done.calls.load(), 1); // the refused write never calls back
    EXPECT_EQ (testing_support::openWithBasicFormats (folder.file ("held.wav"))->lengthInSamples, 3 * 65536);
}

TEST (SampleMemoryReadWriter, AFailedWriteReportsOnTheMessageThreadWithoutHoldingUpOtherTakes)
{
    testing_support::TempDirectory folder;
    Memory memory (signal (3 * 65536), 0, 3 * 65536, 0, 44100.0);
    Memory other (signal (1000), 0, 1000, 0, 44100.0);
    ASSERT_TRUE (waitLoaded (memory));
    ASSERT_TRUE (waitLoaded (other));

    // Room for the header and the first chunk only.
    auto* stream = new LimitedFileStream (folder.file ("full.wav"), 44 + 65536 * 4 + 100);
    // The limit is 262288 bytes. A 44-byte header and 65536 frames of 4 bytes end at 262188 and
    // fit; a second such chunk would end at 524332 and is refused whole.
    stream->failedWrite.reset();
    Completion failed, second;
    failed.file = folder.file ("full.wav");
    ASSERT_TRUE (memory.writeTo (stream, "wav", 2, 16, &Completion::callback, 44100.0, &failed));
    // From here the writing thread sits in the failing write, so the stream still exists when the
    // test signals it below.
    ASSERT_TRUE (waitUntil ([&] { return stream->failing.load(); }, kLongWait));

    // Another take starts on the message thread while the failing step is under way.
    stream->failedWrite.signal();
    juce::MemoryOutputStream secondStream;
    auto* secondFile = new juce::FileOutputStream (folder.file ("second.wav"));
    EXPECT_TRUE (other.writeTo (secondFile, "wav", 2, 16, &Completion::callback, 44100.0, &second));

    // Both callbacks are needed: the failure has to be reported, and it must not keep the second
    // take from being written on the same thread.
    ASSERT_TRUE (waitUntil ([&] { return failed.calls.load() == 1 && second.calls.load() == 1; }, kLongWait));
    EXPECT_EQ (failed.error, "Error while writing.");
    EXPECT_TRUE (failed.onMessageThread);
    EXPECT_EQ (second.error, "");
    ASSERT_TRUE (waitUntil ([&] { return !memory.isWriting(); }, kLongWait));

    auto back = testing_support::openWithBasicFormats (folder.file ("full.wav"));
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->lengthInSamples, 65536);       // finished as far as it was written
    EXPECT_EQ (failed.lengthSeenAtCallback, 65536); // and so before the callback
}

TEST (SampleMemoryReadWriter, BadRatesGiveAnEmptyReaderAndExtraChannelsReadAsSilence)
{
    const double before = brio::CachedByteCount::get();

    // The pairs put 0 and a negative rate on either side. NaN is a case of its own, as it compares
    // false with everything and a check of the form rate <= 0 would let it through.
    for (const auto& [sourceRate, targetRate] :
         {std::pair{0.0, 48000.0}, std::pair{-44100.0, 48000.0}, std::pair{44100.0, 0.0},
          std::pair{44100.0, -1.0}, std::pair{44100.0, std::nan ("")}})
    {
        SCOPED_TRACE (juce::String (sourceRate) + " to " + juce::String (targetRate));
        Memory memory (signal (1000, 2, sourceRate), 0, 1000, 0, targetRate);
        EXPECT_EQ (memory.lengthInSamples, 0);
        EXPECT_EQ (brio::CachedByteCount::get(), before);
        juce::AudioBuffer<float> out (2, 16);
        out.clear();
        // Holds if read refuses, and also if it succeeds but leaves silence. Only sound coming out
        // of an empty reader is wrong.
        EXPECT_FALSE (memory.read (&out, 0, 16, 0, true, true) && out.getMagnitude (0, 16) > 0.0f);
    }

    constexpr int count = 70000;
    // The source is made with three channels. 70000 samples reach into a second chunk, so the
    // silence of the third channel is checked beyond the first chunk too.
    Memory wide (signal (count, 3), 0, count, 0, 44100.0);
    EXPECT_EQ (wide.numChannels, 3u);
    ASSERT_TRUE (waitLoaded (wide));
    const int16_t* third = wide.getSampleMemory().getChannel (2);
    EXPECT_TRUE (std::all_of (third, third + count, [] (int16_t s) { return s == 0; }));

    juce::AudioBuffer<float> out (3, 1000);
    out.clear();
    // Starts 500 samples before the end and asks for 1000. The read still succeeds, and channel 0
    // is checked for sound only over the 500 samples that exist.
    EXPECT_TRUE (wide.read (&out, 0, 1000, count - 500, true, true));
    EXPECT_EQ (out.getMagnitude (2, 0, 1000), 0.0f);
    EXPECT_GT (out.getMagnitude (0, 0, 500), 0.0f);
}

TEST (ExtendedSampleMemoryReadWriter, OnceWrittenIsRegisteredUnderTheFilesFullPath)
{
    testing_support::TempDirectory folder;
    auto* memory = new Memory (signal (5000), 0, 5000, 0, 44100.0);
    auto* shared = new brio::ExtendedSampleMemoryReadWriter (memory);
    auto* registry = brio::MediaFormatTrasher::getInstance();
    brio::ExtendedAudioFormatReader* registered = shared;
    ASSERT_TRUE (
        registry->addReader (juce::String (brio::MediaFormatTrasher::kSampleMemoryPrefix) + "1", registered));
    ASSERT_TRUE (waitLoaded (*memory));

    bool complete = false;
    EXPECT_EQ (shared->getLoadedFraction (complete), core::Interval (0.0, 1.0));
    EXPECT_TRUE (complete);
    EXPECT_EQ (shared->getCachedFrames(), 5000);

    const auto file = folder.file ("kept.wav");
    Completion done;
    ASSERT_TRUE (shared->writeTo (new juce::FileOutputStream (file), "wav", 2, 16, &Completion::callback,
                                  44100.0, &done));
    ASSERT_TRUE (waitUntil ([&] { return done.calls.load() == 1; }, kLongWait));
    // The callback is given the inner memory and not the ExtendedSampleMemoryReadWriter on which
    // writeTo was called.
    EXPECT_EQ (done.reader, memory);
    EXPECT_EQ (done.error, "");

    // Looked up as soon as the callback has been seen, with no further wait, so the reader has to
    // be registered under the path before the callback runs.
    auto* found = registry->findReader (file.getFullPathName());
    EXPECT_EQ (found, shared);
    // found and shared are the same object, held once through addReader and once through
    // findReader, so it takes two releases to let it go.
    registry->releaseReader (found);
    registry->releaseReader (shared);
}

TEST (ExtendedSampleMemoryReadWriter, AWriteEndsWhileTheRegistryDeletesOtherReadersWithoutWaitingOnEachOther)
{
    testing_support::TempDirectory folder;
    auto* registry = brio::MediaFormatTrasher::getInstance();
    const juce::String prefix (brio::MediaFormatTrasher::kSampleMemoryPrefix);

    // The completion registers the written reader under the registry's lock while the registry, under the
    // same lock, deletes readers, which takes them off the writing thread.
    for (int round = 0; round < 10; ++round)
    {
        SCOPED_TRACE (round);
        auto* memory = new Memory (signal (3000), 0, 3000, 0, 44100.0);
        auto* written = new brio::ExtendedSampleMemoryReadWriter (memory);
        brio::ExtendedAudioFormatReader* registered = written;
        ASSERT_TRUE (registry->addReader (prefix + "w" + juce::String (round), registered));
        ASSERT_TRUE (waitLoaded (*memory));

        Completion done;
        const auto file = folder.file ("take" + juce::String (round) + ".wav");
        ASSERT_TRUE (written->writeTo (new juce::FileOutputStream (file), "wav", 2, 16, &Completion::callback,
                                       44100.0, &done));

        const auto deadline = std::chrono::steady_clock::now() + kLongWait;
        // Adds and releases readers for as long as the write is running. The deadline ends the
        // loop if the callback does not come, and the ASSERT after it then fails with calls still
        // at 0.
        for (int other = 0; done.calls.load() == 0 && std::chrono::steady_clock::now() < deadline; ++other)
        {
            auto* passing =
                new brio::ExtendedSampleMemoryReadWriter (new Memory (signal (10), 0, 10, 0, 44100.0));
            brio::ExtendedAudioFormatReader* added = passing;
            ASSERT_TRUE (registry->addReader (prefix + "o" + juce::String (other), added));
            // Gives up the only hold on the reader just added, so the registry deletes one in each
            // pass. At 10 samples a pass is short, which packs many deletions into the time of one
            // write.
            registry->releaseReader (passing);
        }

        ASSERT_EQ (done.calls.load(), 1);
        // The path must lead to the written reader even though the registry was adding and
        // deleting others meanwhile. As above, this lookup adds a hold, hence the two releases.
        auto* found = registry->findReader (file.getFullPathName());
        EXPECT_EQ (found, written);
        registry->releaseReader (found);
        registry->releaseReader (written);
    }
}
