/*
 * Checks a reader that loads its source into memory on a background thread and serves reads from
 * what has been loaded so far. Most tests wait for getLoaded to reach a known count, then compare
 * the samples with a signal whose value at each frame is known. Where timing matters, a gate in
 * the source holds the loader back. The reader takes ownership of its source and deletes it when
 * loading ends, so a test may use its raw pointer only until then.
 */
#include "audio/CachedAudioReader.h"
#include "audio/CachedByteCount.h"
#include "audio/SharedCachableLoadingThread.h"
#include "audio/tests/support/AudioTestReaders.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
/** Reads [start, start + count) of both channels; returns the reader's result. */
bool readStereo (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& out, juce::int64 start, int count)
{
    // The buffer isn't cleared and may reuse its old memory, so zeros found by a test were written
    // by the reader.
    out.setSize (2, count, false, false, true);
    // JUCE passes int pointers even for floating-point readers. The cast fits because this reader
    // sets usesFloatingPointData and stores floats through them.
    return reader.readSamples (reinterpret_cast<int* const*> (out.getArrayOfWritePointers()), 2, 0, start,
                               count);
}
} // namespace

TEST (CachedAudioReader, LoadsInChunksOf65536AndServesOnlyWhatIsLoaded)
{
    // Declared before the reader so that it outlives the source, which counts its deletion here.
    std::atomic<int> deletions{0};
    auto* source = new audio_test::TestSignalReader (100000, 2);
    source->deletions = &deletions;
    // While gated, a source read waits for allowRead, so the test decides when a chunk arrives.
    source->setGated (true);

    // The count is shared by all readers, so only the difference from here on is compared.
    const double bytesBefore = brio::CachedByteCount::get();
    brio::CachedAudioReader reader (source, -1);
    // 2 bytes a sample for 100000 frames of 2 channels make 400000 bytes, counted in full although
    // nothing is loaded yet.
    EXPECT_EQ (brio::CachedByteCount::get() - bytesBefore, 2.0 * 100000 * 2);
    EXPECT_EQ (reader.lengthInSamples, 100000);
    EXPECT_EQ (reader.getFormatName(), "Cached");
    EXPECT_TRUE (reader.usesFloatingPointData);
    EXPECT_EQ (reader.bitsPerSample, 32u);

    juce::AudioBuffer<float> out;
    EXPECT_FALSE (readStereo (reader, out, 0, 10)); // nothing loaded yet: zeros, false
    EXPECT_EQ (out.getMagnitude (0, 10), 0.0f);
    EXPECT_FALSE (reader.isRegionAvailable (0, 1));

    source->allowRead();
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return reader.getLoaded() == 65536; }));

    // Of the frames 60000 to 69999 only those up to 65535 are loaded. These 5536 are delivered,
    // the other 4464 are zeroed, and the result is false.
    EXPECT_FALSE (readStereo (reader, out, 60000, 10000));
    EXPECT_EQ (out.getSample (0, 5535), audio_test::testSampleFloat (0, 65535));
    EXPECT_EQ (out.getSample (1, 0), audio_test::testSampleFloat (1, 60000));
    EXPECT_EQ (out.getMagnitude (5536, 4464), 0.0f);
    EXPECT_EQ (reader.getNumAvailableSamples (60000, 10000), 5536);
    EXPECT_TRUE (reader.isRegionAvailable (60000, 5536));
    EXPECT_FALSE (reader.isRegionAvailable (60000, 5537));
    EXPECT_DOUBLE_EQ (reader.getLoadedFraction(), 0.65536);

    // Releases the second and last chunk of 34464 frames. The source may be deleted at any time
    // after this, so it isn't touched again.
    source->allowRead();
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return reader.getLoaded() == 100000; }));

    EXPECT_TRUE (readStereo (reader, out, 60000, 10000));
    EXPECT_EQ (out.getSample (1, 9999), audio_test::testSampleFloat (1, 69999));
    EXPECT_TRUE (reader.isRegionAvailable (99000, 5000)); // cut at the length

    // The step after the last chunk deletes the source, and the thread drops the reader.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return deletions.load() == 1; }));

    // Past the end and before the start.
    EXPECT_TRUE (readStereo (reader, out, 99990, 20));
    // Only frames 99990 to 99999 exist. The 10 after them read as silence and, unlike frames still
    // to be loaded, don't make the read fail.
    EXPECT_EQ (out.getMagnitude (10, 10), 0.0f);
    EXPECT_TRUE (readStereo (reader, out, -5, 10));
    // Frames -5 to -1 are silent, which puts frame 0 of the media at index 5.
    EXPECT_EQ (out.getMagnitude (0, 5), 0.0f);
    EXPECT_EQ (out.getSample (0, 5), audio_test::testSampleFloat (0, 0));
}

TEST (CachedAudioReader, DestructionWhileLoadingWaitsForTheRunningStepAndGivesTheBytesBack)
{
    std::atomic<int> deletions{0};
    // Longer than one chunk of 65536 frames, so loading is far from done when the reader is
    // destroyed.
    auto* source = new audio_test::TestSignalReader (300000, 2);
    source->deletions = &deletions;
    source->setGated (true);

    const double bytesBefore = brio::CachedByteCount::get();
    auto reader = std::make_unique<brio::CachedAudioReader> (source, -1);
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return source->readsStarted.load() == 1; }));

    // The reset below waits for the read held at the gate, so another thread has to open it; a
    // call placed after reset on this thread would never be reached.
    std::thread releaser ([&] { source->allowRead(); });
    reader.reset(); // waits for the step that the gate held
    releaser.join();

    EXPECT_EQ (deletions.load(), 1);
    EXPECT_EQ (brio::CachedByteCount::get(), bytesBefore);
}

TEST (CachedAudioReader, MediaOfMoreThanTwoChannelsKeepsTwoAndTheOthersReadAsSilence)
{
    const double bytesBefore = brio::CachedByteCount::get();
    brio::CachedAudioReader reader (new audio_test::TestSignalReader (1000, 6), -1);
    EXPECT_EQ (reader.numChannels, 6u);
    EXPECT_EQ (reader.getSamplesInMemory(), 1000);
    // Two channels are paid for, not six: 2 * 1000 * 2 = 4000 bytes.
    EXPECT_EQ (brio::CachedByteCount::get() - bytesBefore, 2.0 * 1000 * 2);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return reader.getLoaded() == 1000; }));

    juce::AudioBuffer<float> out (6, 100);
    // Starts from 0.7 so that a channel the reader left untouched would fail the check for
    // silence.
    for (int c = 0; c < 6; ++c)
        juce::FloatVectorOperations::fill (out.getWritePointer (c), 0.7f, 100);

    ASSERT_TRUE (reader.read (&out, 0, 100, 500, true, true));
    EXPECT_EQ (out.getSample (1, 7), audio_test::testSampleFloat (1, 507));
    for (int c = 2; c < 6; ++c)
        EXPECT_EQ (out.getMagnitude (c, 0, 100), 0.0f) << "channel " << c;
}

TEST (CachedAudioReader, ReadsStartingAtTheEndOfLoadedMediaSucceedWithSilence)
{
    brio::CachedAudioReader reader (new audio_test::TestSignalReader (1000, 2), -1);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return reader.getLoaded() == 1000; }));

    juce::AudioBuffer<float> out;
    // 1000 is the first frame past the end and 1001 lies wholly beyond it; neither counts as a
    // failed read.
    for (juce::int64 start : {1000, 1001})
    {
        SCOPED_TRACE (start);
        EXPECT_TRUE (readStereo (reader, out, start, 64));
        EXPECT_EQ (out.getMagnitude (0, 64), 0.0f);
    }
}

TEST (CachedAudioReader, ADecodeErrorOfTheSourceStaysWithTheReaderAfterTheSourceIsGone)
{
    std::atomic<int> deletions{0};
    auto* source = new audio_test::TestSignalReader (100000, 2);
    source->deletions = &deletions;
    source->failReads = true;
    source->setGated (true);

    brio::CachedAudioReader reader (source, -1);
    // The loader's first read waits at the gate: nothing has failed yet.
    ASSERT_TRUE (
        testing_support::waitUntilWithoutMessageLoop ([&] { return source->readsStarted.load() >= 1; }));
    EXPECT_FALSE (reader.hasReadError());
    // The gate is lifted first so that later reads don't wait, then the read already held there is
    // let go.
    source->setGated (false);
    source->allowRead();
    // Once the source is gone, the error can come only from what the reader has kept itself.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return deletions.load() == 1; }));
    EXPECT_TRUE (reader.hasReadError());
    EXPECT_TRUE (brio::AudioReaderBase::readErrorOf (&reader));
}

TEST (CachedAudioReader, ReadsAWavFileWrittenByJuceSampleExactly)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("signal.wav");
    ASSERT_TRUE (audio_test::writeTestWav (file, 100000, 2, 48000.0));

    // The reader becomes the owner of the source, so the smart pointer has to release it.
    brio::CachedAudioReader reader (audio_test::openWav (file).release(), -1);
    EXPECT_EQ (reader.sampleRate, 48000.0);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return reader.getLoaded() == 100000; }));

    juce::AudioBuffer<float> out;
    ASSERT_TRUE (readStereo (reader, out, 0, 100000));

    // One count stands for 200000 comparisons, so a bad file gives one failure and not a flood of
    // them.
    int mismatches = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 100000; ++i)
            mismatches += out.getSample (c, i) != audio_test::testSampleFloat (c, i);

    EXPECT_EQ (mismatches, 0);
}

TEST (CachedAudioReader, ReadsTheCommittedSoxFileExactlyAsSoxDecodesIt)
{
    // sox-sine-stereo.s16 is sox's own decoding of the WAV file: interleaved little-endian 16-bit frames.
    const auto folder = audio_test::testDataFolder();
    juce::MemoryBlock raw;
    ASSERT_TRUE (folder.getChildFile ("sox-sine-stereo.s16").loadFileAsData (raw));
    // A frame takes 4 bytes, two channels of 16 bits, so 2205 frames are 8820 bytes.
    const auto length = static_cast<int> (raw.getSize() / 4);
    ASSERT_EQ (length, 2205);

    brio::CachedAudioReader reader (
        audio_test::openWav (folder.getChildFile ("sox-sine-stereo.wav")).release(), -1);
    ASSERT_EQ (reader.lengthInSamples, length);
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return reader.getLoaded() == length; }));

    juce::AudioBuffer<float> out;
    ASSERT_TRUE (readStereo (reader, out, 0, length));

    const auto* bytes = static_cast<const uint8_t*> (raw.getData());
    int mismatches = 0;

    for (int i = 0; i < length; ++i)
        for (int c = 0; c < 2; ++c)
        {
            // For example, frame 3 of the right channel starts at byte (3 * 2 + 1) * 2 = 14.
            const auto* at = bytes + (i * 2 + c) * 2;
            // The low byte comes first, and the cast restores the sign: the bytes 0xFF 0xFF give
            // 65535, which becomes -1.
            const auto expected = static_cast<int16_t> (at[0] | (at[1] << 8));
            // Scaling by 32768, a power of two, loses nothing in a float, so the values can be
            // compared exactly.
            mismatches += out.getSample (c, i) * 32768.0f != static_cast<float> (expected);
        }

    EXPECT_EQ (mismatches, 0);
    EXPECT_GT (out.getMagnitude (0, 0, length), 0.4f); // a -6 dB sine, not silence
}
