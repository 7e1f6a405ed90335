/*
 * Encodes a sine through the AAC and MP3 formats and checks what comes out, both by asking the
 * writer for its bit rate and by probing and decoding the finished files. The same generated sine
 * serves as the encoder's input and as the reference for alignment. Ownership of the output stream
 * matters throughout: it passes to the writer when one is created and stays with the caller when
 * creation is refused.
 */
#include "audio/UMCWriter.h"

#include "audio/AACWriterUMCAudioFormat.h"
#include "audio/MP3WriterUMCAudioFormat.h"
#include "audio/tests/support/MediaTools.h"
#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int kRate = 44100;
constexpr int kFrames = 10 * kRate;

std::vector<float> sine440()
{
    std::vector<float> v (kFrames);
    for (int i = 0; i < kFrames; ++i)
        v[size_t (i)] = float (0.5 * std::sin (2.0 * M_PI * 440.0 * i / kRate));
    return v;
}

/** Writes ten seconds of a stereo 440 Hz sine through `format` into `file`. */
bool writeSine (juce::AudioFormat& format, const juce::File& file, int quality)
{
    // One mono signal feeds both channels, so left and right are identical.
    const auto signal = sine440();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return false;

    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), kRate, 2, 16, {}, quality));
    if (writer == nullptr)
        return false;
    // Given up only once a writer exists. Releasing earlier would leak the stream on the null
    // return above, and not releasing would delete it twice.
    stream.release();

    for (int done = 0; done < kFrames; done += 1000)
    {
        // write() is declared for int samples but receives float data here, hence the cast below.
        const float* channels[] = {signal.data() + done, signal.data() + done};
        if (!writer->write (reinterpret_cast<const int**> (channels), std::min (1000, kFrames - done)))
            return false;
    }
    // The writer is destroyed on return, so callers open the file after encoding has ended.
    return true;
}

int bitRateOf (juce::AudioFormat& format, int quality)
{
    juce::MemoryOutputStream* stream = new juce::MemoryOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream, kRate, 2, 16, {}, quality));
    // The cast of a null writer is null as well, so -1 covers both a refused writer and one of
    // another type.
    auto* umc = dynamic_cast<media::UMCWriter*> (writer.get());
    return umc != nullptr ? umc->getBitRate() : -1;
}

} // namespace

TEST (UMCWriter, QualityOptionsGiveTheBitRates)
{
    media::AACWriterUMCAudioFormat aac;
    media::MP3WriterUMCAudioFormat mp3;
    EXPECT_EQ (aac.getFileExtensions()[0], ".m4a");
    // The same rate has a different index in each format: 2 for AAC, 0 for MP3.
    EXPECT_EQ (aac.getQualityOptions()[2], "128 kbps");
    EXPECT_EQ (bitRateOf (aac, 2), 128000);
    EXPECT_EQ (bitRateOf (mp3, 0), 128000);
    // Outside the list the option's rate is 0, which encodes at the default 128 kb/s.
    EXPECT_EQ (bitRateOf (aac, -1), 128000);
    EXPECT_EQ (bitRateOf (aac, 8), 128000);
}

TEST (UMCWriter, ZeroSamplesAreTakenAndMoreThanTwoChannelsAreRefused)
{
    media::AACWriterUMCAudioFormat aac;
    // On the stack, which works because the three-channel request is refused; an accepted stream
    // would be deleted by its writer.
    juce::MemoryOutputStream stream;
    std::unique_ptr<juce::AudioFormatWriter> refused (aac.createWriterFor (&stream, kRate, 3, 16, {}, 2));
    EXPECT_EQ (refused, nullptr); // the stream stays with its caller
    stream.writeByte (1);

    auto* owned = new juce::MemoryOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (aac.createWriterFor (owned, kRate, 2, 16, {}, 2));
    ASSERT_NE (writer, nullptr);
    // With no samples the null channel list must not be read.
    EXPECT_TRUE (writer->write (nullptr, 0));
}

TEST (UMCWriter, TenSecondsOfSineReopenAsAacLcAlignedWithTheInput)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("sine.m4a");
    media::AACWriterUMCAudioFormat aac;
    ASSERT_TRUE (writeSine (aac, file, 2));

    EXPECT_EQ (testing_support::probeStream (file, "codec_name"), "aac");
    EXPECT_EQ (testing_support::probeStream (file, "profile"), "LC");
    EXPECT_EQ (testing_support::probeStream (file, "channels"), "2");
    EXPECT_EQ (testing_support::probeStream (file, "sample_rate"), "44100");
    EXPECT_NEAR (testing_support::probeStream (file, "bit_rate").getDoubleValue(), 128000.0, 16000.0);

    const auto decoded = testing_support::decodeWithFfmpeg (file, folder.file ("out.f32"));
    // The decoded floats are interleaved stereo, so two values make one frame.
    const auto frames = int (decoded.size() / 2);
    // The tolerance is one AAC frame of 1024 samples.
    EXPECT_NEAR (frames, kFrames, 1024); // the tail is drained, not lost

    const auto reference = sine440();
    // The 440 Hz period is about 100 frames, so shifts of 5 and 20 are about 18 and 72 degrees and
    // lower the correlation. Larger lags would be no use: a shift near 100 frames looks like none.
    const double atZero = testing_support::correlationAt (decoded, 2, reference, 0, 44100, 44100);
    for (int lag : {-20, -5, 5, 20})
        EXPECT_GT (atZero, testing_support::correlationAt (decoded, 2, reference, lag, 44100, 44100)) << lag;
}

TEST (UMCWriter, TenSecondsOfSineBecomeAPlainMp3Stream)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("sine.mp3");
    media::MP3WriterUMCAudioFormat mp3;
    ASSERT_TRUE (writeSine (mp3, file, 0));

    EXPECT_EQ (testing_support::probeStream (file, "codec_name"), "mp3");
    EXPECT_EQ (testing_support::probeStream (file, "channels"), "2");
    const auto decoded = testing_support::decodeWithFfmpeg (file, folder.file ("out.f32"));
    // Two MP3 frames of 1152 samples are allowed for padding.
    EXPECT_NEAR (int (decoded.size() / 2), kFrames, 2304);

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Ensures that the three bytes compared below exist.
    ASSERT_GT (bytes.getSize(), 3u);
    EXPECT_NE (juce::String (static_cast<const char*> (bytes.getData()), 3), "ID3"); // no tag
}
