/*
 * Checks that a picture can stand in as audio: the format answers with a reader of pure silence
 * whose length is either a default or one given in seconds. A stream that reports a failure when
 * read and counts its own destruction shows that the picture's bytes are not needed, and that the
 * stream lives exactly as long as its reader. Readers are made through JUCE's format manager, from
 * a stream and from a file, and directly through createImageReader.
 */
#include "audio/ImageAudioFormat.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace image_format_test
{
/** A stream that counts its deletions and fails the test when read. */
class WatchedStream : public juce::InputStream
{
public:
    // Keeps a reference to the caller's counter, so the counter must outlive the stream.
    explicit WatchedStream (int& deletionCount) : deletions (deletionCount) {}
    ~WatchedStream() override { ++deletions; }

    juce::int64 getTotalLength() override { return 100; }
    bool isExhausted() override { return false; }
    // ADD_FAILURE is not fatal: the test is marked as failed but runs on, and returning 0 tells
    // the caller that no bytes came.
    int read (void*, int) override
    {
        ADD_FAILURE() << "a picture's bytes are never read";
        return 0;
    }
    juce::int64 getPosition() override { return 0; }
    bool setPosition (juce::int64) override { return true; }

private:
    int& deletions;
};
} // namespace image_format_test

using image_format_test::WatchedStream;

TEST (ImageAudioFormat, APictureOpenedThroughTheFormatManagerIsThirtyMillisecondsOfStereoSilence)
{
    juce::AudioFormatManager formats;
    // The manager takes ownership of the format, so the test does not delete it.
    formats.registerFormat (new brio::ImageAudioFormat(), false);
    // The format lists ".png" in lower case, so this lookup also shows that case is ignored.
    auto* format = formats.findFormatForFileExtension (".PNG");
    ASSERT_NE (format, nullptr);
    EXPECT_EQ (format->getFormatName(), "Image Audio format");
    EXPECT_EQ (format->getFileExtensions(), juce::StringArray ({".jpg", ".jpeg", ".png", ".bmp"}));

    int deletions = 0;
    {
        std::unique_ptr<juce::AudioFormatReader> reader (
            formats.createReaderFor (std::make_unique<WatchedStream> (deletions)));
        ASSERT_NE (reader, nullptr);
        // 30 ms at 44100 Hz is 0.03 * 44100 = 1323 samples.
        EXPECT_EQ (reader->lengthInSamples, 1323);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, 16u);
        EXPECT_FALSE (reader->usesFloatingPointData);
        EXPECT_EQ (reader->getFormatName(), "Image Audio format");

        juce::AudioBuffer<float> out (2, 1323);
        out.applyGain (0.0f);
        // Filled with ones so that the zero magnitude below must come from the reader writing
        // silence, not from a buffer that was silent already.
        for (int c = 0; c < 2; ++c)
            juce::FloatVectorOperations::fill (out.getWritePointer (c), 1.0f, 1323);
        EXPECT_TRUE (reader->read (&out, 0, 1323, 0, true, true));
        EXPECT_EQ (out.getMagnitude (0, 1323), 0.0f);
        // The stream still exists while its reader does; the count becomes 1 when the scope ends.
        EXPECT_EQ (deletions, 0);
    }
    EXPECT_EQ (deletions, 1);

    testing_support::TempDirectory folder;
    const auto picture = folder.file ("a.PNG");
    // The content is plain text, so the file is accepted by its extension.
    ASSERT_TRUE (picture.replaceWithText ("not really a picture"));
    std::unique_ptr<juce::AudioFormatReader> fromFile (formats.createReaderFor (picture));
    ASSERT_NE (fromFile, nullptr);
    EXPECT_EQ (fromFile->lengthInSamples, 1323);
    EXPECT_EQ (fromFile->getFormatName(), "Image Audio format");
}

TEST (ImageAudioFormat, APictureWithALengthOfItsOwnReadsThatLongAndBadLengthsFallBack)
{
    struct Case
    {
        const char* name;
        double seconds;
        juce::int64 samples;
    };

    // 2.5 s gives 2.5 * 44100 = 110250. The tie is exactly half a sample, which rounds to 0 and is
    // kept as a valid empty length rather than replaced by the default. Negative and non-finite
    // lengths give the default 1323. A day needs 3810240000 samples, more than a signed 32-bit
    // count can hold.
    for (const auto& c : {Case{"2.5 s", 2.5, 110250}, Case{"a tie rounds to even", 0.5 / 44100.0, 0},
                          Case{"negative", -1.0, 1323}, Case{"not a number", std::nan (""), 1323},
                          Case{"infinite", std::numeric_limits<double>::infinity(), 1323},
                          Case{"a day", 86400.0, 3810240000}})
    {
        SCOPED_TRACE (c.name);
        int deletions = 0;
        std::unique_ptr<juce::AudioFormatReader> reader (
            brio::ImageAudioFormat::createImageReader (new WatchedStream (deletions), c.seconds));
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, c.samples);
        // Destroyed by hand so that the deletion can be counted while the counter is still in
        // scope.
        reader.reset();
        EXPECT_EQ (deletions, 1);
    }
}

TEST (ImageAudioFormat, PicturesCannotBeWritten)
{
    brio::ImageAudioFormat format;
    juce::MemoryOutputStream stream;
    // The stream lives on the stack, so a format that refuses to write must also leave it
    // undeleted.
    EXPECT_EQ (format.createWriterFor (&stream, 44100.0, 2, 16, {}, 0), nullptr);
    EXPECT_EQ (format.createWriterFor (nullptr, 48000.0, 1, 24, {}, 1), nullptr);
    EXPECT_EQ (format.getPossibleSampleRates(), juce::Array<int> ({22050, 32000, 44100, 48000}));
    EXPECT_EQ (format.getPossibleBitDepths(), juce::Array<int> ({16, 24, 32}));
    EXPECT_TRUE (format.canDoStereo() && format.canDoMono() && format.isCompressed());
}
