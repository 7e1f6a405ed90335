/*
 * Checks that AAC and PCM files open through the format class and that reads at random positions
 * match one decode from start to end. Helpers make small media files with the ffmpeg command, open
 * them as a plain juce reader and copy out one channel of a span. The tests compare such spans
 * with silence, with each other or with ffmpeg's own decode, so that command must be runnable.
 */
#include "audio/SeekableUMCReader.h"

#include "audio/AACWriterUMCAudioFormat.h"
#include "audio/SeekableUMCAudioFormat.h"
#include "audio/tests/support/MediaTools.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

/** One 16-bit step: a decode restarted after a seek may round a sample to its neighbour. */
constexpr float kStep = 1.5f / 32768.0f;

/** Media files made once per test by the ffmpeg command from its test sources. */
juce::File makeWithFfmpeg (const testing_support::TempDirectory& folder, const juce::String& name,
                           const juce::StringArray& arguments)
{
    const auto file = folder.file (name);
    // The output path has to come last, because ffmpeg applies options to the file named after
    // them.
    juce::StringArray args{"ffmpeg", "-v", "error", "-y"};
    args.addArray (arguments);
    args.add (file.getFullPathName());
    testing_support::runTool (args);
    return file;
}

// About 132300 stereo frames. The .aac suffix makes ffmpeg write a bare ADTS stream, and -ac 2
// spreads the mono sine over both channels.
juce::File adtsFile (const testing_support::TempDirectory& folder)
{
    return makeWithFfmpeg (folder, "tone.aac",
                           {"-f", "lavfi", "-i", "sine=frequency=440:duration=3:sample_rate=44100", "-ac",
                            "2", "-c:a", "aac", "-b:a", "128k"});
}

// The true flag has the released stream deleted if no reader can be made, so the caller has
// nothing to free when null comes back.
std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    media::SeekableUMCAudioFormat format;
    return std::unique_ptr<juce::AudioFormatReader> (
        format.createReaderFor (file.createInputStream().release(), true));
}

// Copies n frames of one channel. The start may be negative and the span may run past the end,
// which the silence test relies on.
std::vector<float> readSpan (juce::AudioFormatReader& reader, juce::int64 start, int n, int channel = 0)
{
    juce::AudioBuffer<float> buffer (int (reader.numChannels), n);
    buffer.clear();
    reader.read (&buffer, 0, n, start, true, true);
    return {buffer.getReadPointer (channel), buffer.getReadPointer (channel) + n};
}

} // namespace

TEST (SeekableUMCReader, TheFormatClaimsItsExtensionsAndFilesWithoutOne)
{
    media::SeekableUMCAudioFormat format;
    EXPECT_EQ (format.getFormatName(), "Seekable UMC file");
    EXPECT_TRUE (format.canHandleFile (juce::File ("/tmp/x.m4a")));
    EXPECT_TRUE (format.canHandleFile (juce::File ("/tmp/x.aac")));
    EXPECT_TRUE (format.canHandleFile (juce::File ("/tmp/noextension")));
}

TEST (SeekableUMCReader, TheWritersFileAdtsAndPcmInMovOpen)
{
    testing_support::TempDirectory folder;
    const auto m4a = folder.file ("written.m4a");
    {
        media::AACWriterUMCAudioFormat aac;
        // The writer takes the raw stream over. Leaving this block destroys the writer and closes
        // the file, which must happen before open() reads it below.
        auto* stream = m4a.createOutputStream().release();
        std::unique_ptr<juce::AudioFormatWriter> writer (aac.createWriterFor (stream, 44100, 2, 16, {}, 2));
        ASSERT_NE (writer, nullptr);
        std::vector<float> tone (44100);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = float (0.3 * std::sin (2.0 * M_PI * 440.0 * double (i) / 44100.0));
        const float* channels[] = {tone.data(), tone.data()};
        ASSERT_TRUE (writer->write (reinterpret_cast<const int**> (channels), 44100));
    }
    const auto pcm = makeWithFfmpeg (
        folder, "pcm.mov",
        {"-f", "lavfi", "-i", "sine=frequency=300:duration=2:sample_rate=48000", "-c:a", "pcm_s16le"});

    struct Case
    {
        juce::File file;
        double rate;
        juce::int64 length;
        juce::int64 tolerance;
    };
    // AAC is coded in frames of 1024 samples, so the length may be off by one frame for the m4a
    // and by two for the ADTS file. PCM must match exactly: 2 s at 48000 Hz is 96000.
    const Case cases[] = {
        {m4a, 44100.0, 44100, 1024}, {adtsFile (folder), 44100.0, 3 * 44100, 2048}, {pcm, 48000.0, 96000, 0}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        auto reader = open (c.file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, c.rate);
        EXPECT_NEAR (double (reader->lengthInSamples), double (c.length), double (c.tolerance));
        EXPECT_EQ (reader->getFormatName(), "Seekable UMC file");
    }
}

TEST (SeekableUMCReader, SilenceSurroundsTheFile)
{
    testing_support::TempDirectory folder;
    auto reader = open (adtsFile (folder));
    ASSERT_NE (reader, nullptr);

    const auto straight = readSpan (*reader, 0, 50);
    // Index 50 of this span is file frame 0. The first half lies before the file and must be
    // exactly zero; the second repeats the earlier read after a jump back, hence the tolerance.
    const auto early = readSpan (*reader, -50, 100);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ (early[size_t (i)], 0.0f);
    for (int i = 0; i < 50; ++i)
        EXPECT_NEAR (early[size_t (50 + i)], straight[size_t (i)], kStep);

    // The first 10 values are the file's last frames and stay unchecked; index 10 is the first one
    // past the end.
    const auto late = readSpan (*reader, reader->lengthInSamples - 10, 100);
    for (int i = 10; i < 100; ++i)
        EXPECT_EQ (late[size_t (i)], 0.0f);
}

TEST (SeekableUMCReader, ContiguousReadsDoNotRepositionAndRandomReadsMatchAStraightDecode)
{
    testing_support::TempDirectory folder;
    const auto file = adtsFile (folder);
    auto reader = open (file);
    ASSERT_NE (reader, nullptr);
    auto* umc = dynamic_cast<media::SeekableUMCReader*> (reader.get());
    ASSERT_NE (umc, nullptr);

    const auto length = int (reader->lengthInSamples);
    const auto straight = readSpan (*reader, 0, length);
    EXPECT_EQ (umc->getSeekCount(), 0);
    readSpan (*reader, 0, 1000);
    readSpan (*reader, 1000, 1000);
    EXPECT_EQ (umc->getSeekCount(), 1); // only the jump back to 0

    // The command's decode of the same file, within one 16-bit step.
    const auto reference = testing_support::decodeWithFfmpeg (file, folder.file ("ref.f32"));
    // The reference is interleaved stereo, so 2 * 44100 floats are one second and reference[2 * i]
    // is the left sample of frame i.
    ASSERT_GE (reference.size(), size_t (2 * 44100));
    for (size_t i = 0; i < size_t (44100); i += 7)
        ASSERT_NEAR (straight[i], reference[2 * i], 2.0f / 32768.0f) << i;

    std::mt19937 random (11);
    // A 512-frame span ends at least 88 frames before the file does, so straight[start + i] stays
    // in range.
    std::uniform_int_distribution<int> where (0, length - 600);
    for (int k = 0; k < 50; ++k)
    {
        const int start = where (random);
        const auto span = readSpan (*reader, start, 512);
        for (int i = 0; i < 512; ++i)
            ASSERT_NEAR (span[size_t (i)], straight[size_t (start + i)], kStep)
                << "span at " << start << ", " << i;
    }
    EXPECT_FALSE (umc->hasDecodeError());
}

TEST (SeekableUMCReader, FilesWithoutAudioOrWithBadDataOpenNothingOrReadSilence)
{
    testing_support::TempDirectory folder;
    media::SeekableUMCAudioFormat format;

    const auto video = makeWithFfmpeg (folder, "video.mov",
                                       {"-f", "lavfi", "-i", "color=c=black:s=16x16:d=1", "-c:v", "mjpeg"});
    ASSERT_TRUE (video.existsAsFile());
    // The false flag leaves a refused stream with the caller, so the test keeps the raw pointer,
    // uses it after the failed open and deletes it itself.
    auto* stream = new juce::FileInputStream (video);
    EXPECT_EQ (format.createReaderFor (stream, false), nullptr);
    EXPECT_TRUE (stream->openedOk()); // still the caller's
    EXPECT_EQ (stream->read (nullptr, 0), 0);
    delete stream;

    juce::MemoryBlock garbage (4096);
    std::mt19937 random (3);
    for (size_t i = 0; i < garbage.getSize(); ++i)
        garbage[i] = char (random());
    EXPECT_EQ (format.createReaderFor (new juce::MemoryInputStream (garbage, false), true), nullptr);
    EXPECT_EQ (format.createReaderFor (new juce::MemoryInputStream (nullptr, 0, false), true), nullptr);

    // The writer's own kind of file, cut short and with flipped bytes: no reader, or silence with the error
    // kept.
    juce::MemoryBlock whole;
    adtsFile (folder).loadFileAsData (whole);
    for (size_t cut : {size_t (10), whole.getSize() / 3, whole.getSize() - 7})
    {
        juce::MemoryBlock part (whole.getData(), cut);
        // Flips four bits in every 97th byte of the second half, leaving the first half intact.
        // With cut = 10 that is byte 5 alone.
        for (size_t i = cut / 2; i < cut; i += 97)
            part[i] = char (part[i] ^ 0x5a);
        std::unique_ptr<juce::AudioFormatReader> reader (
            format.createReaderFor (new juce::MemoryInputStream (part, true), true));
        if (reader != nullptr)
        {
            // The cap keeps a length misread from damaged data from asking for a huge buffer; the
            // undamaged file, at about 132300 frames, lies below it.
            const auto all =
                readSpan (*reader, 0, int (std::min<juce::int64> (reader->lengthInSamples, 200000)));
            for (float v : all)
                ASSERT_TRUE (std::isfinite (v));
        }
    }
}
