/*
 * Checks playback of media whose samples equal their frame numbers, so an output value tells both
 * which frame was read and what fade weight it got. With smoothing on, a frame near either end of
 * long media is weighted by its distance from that end over 256. The tests set smoothing, looping
 * and position on the source, render a block, then check the samples and where the position went.
 */
#include "audio/SmoothingAudioFormatReaderSource.h"
#include "audio/tests/support/PositionValuedReader.h"
#include "audio/tests/support/RenderedSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using brio::SmoothingAudioFormatReaderSource;
using brio_test::PositionValuedReader;

std::vector<float> renderSmoothed (SmoothingAudioFormatReaderSource& source, int numSamples)
{
    return brio_test::renderLeftChannel (source, numSamples);
}

TEST (SmoothingAudioFormatReaderSource, LoopingReadWrapsAtTheMediaEndAndFadesBothSidesOfTheSeam)
{
    PositionValuedReader reader (1000);
    SmoothingAudioFormatReaderSource source (&reader, false);
    source.setSmoothing (true);
    source.setLooping (true);
    source.setNextReadPosition (900);

    // Value 0 is 900 * 100 / 256 = 351.56. Value 200 is media frame 100, weighted 100 / 256, so
    // 39.06.
    const auto values = renderSmoothed (source, 256);

    // 100 frames from 900, fading out towards the media's end, then 156 from 0 fading in again.
    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR (values[(size_t)i], (900.0 + i) * (100 - i) / 256.0, 1.0e-3) << "frame " << i;
    for (int i = 100; i < 256; ++i)
        ASSERT_NEAR (values[(size_t)i], (i - 100.0) * (i - 100.0) / 256.0, 1.0e-3) << "frame " << i;

    EXPECT_EQ (source.getNextReadPosition(), 156);
}

TEST (SmoothingAudioFormatReaderSource, NotLoopingWeightsOnlyWhatIsLeftOfTheMedia)
{
    PositionValuedReader reader (1000);
    SmoothingAudioFormatReaderSource source (&reader, false);
    source.setSmoothing (true);
    source.setNextReadPosition (900);

    const auto values = renderSmoothed (source, 256);

    for (int i = 0; i < 100; ++i)
        ASSERT_NEAR (values[(size_t)i], (900.0 + i) * (100 - i) / 256.0, 1.0e-3);
    for (int i = 100; i < 256; ++i)
        ASSERT_EQ (values[(size_t)i], 0.0f);

    // Without looping the position is not held at the end: it runs on to 900 + 256, then by
    // another 256 over the silent block.
    EXPECT_EQ (source.getNextReadPosition(), 1156);

    // At or past the end there is nothing left to weight, and no negative count.
    for (auto v : renderSmoothed (source, 256))
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (source.getNextReadPosition(), 1412);
}

TEST (SmoothingAudioFormatReaderSource, MediaKeepsItsStartUnlessSmoothedAndPlaysTheMiddleUntouched)
{
    for (const bool smoothed : {false, true})
    {
        SCOPED_TRACE (smoothed ? "smoothing on" : "smoothing off");
        PositionValuedReader reader (100000);
        SmoothingAudioFormatReaderSource source (&reader, false);
        source.setSmoothing (smoothed);
        // Starts at 1, since frame 0 has the value 0 and could not show whether a weight was
        // applied.
        source.setNextReadPosition (1);

        const auto start = renderSmoothed (source, 512);
        EXPECT_NEAR (start[0], smoothed ? 1.0 / 256.0 : 1.0, 1.0e-6);
        // Index 127 is media frame 128, halfway up the fade: 128 * 128 / 256 = 64. Index 300 is
        // past the fade and stays at 301 either way.
        EXPECT_NEAR (start[127], smoothed ? 128.0 * 0.5 : 128.0, 1.0e-3);
        EXPECT_EQ (start[300], 301.0f);

        source.setNextReadPosition (99990);
        // Index 9 is the media's last frame, one step from the end, so smoothing leaves it 1 / 256
        // of its value.
        EXPECT_NEAR (renderSmoothed (source, 512)[9], smoothed ? 99999.0 / 256.0 : 99999.0, 1.0e-2);
    }
}

TEST (SmoothingAudioFormatReaderSource, MediaShorterThanTheBlockWrapsOnceAndTheRestIsSilent)
{
    PositionValuedReader reader (100);
    SmoothingAudioFormatReaderSource source (&reader, false);
    source.setSmoothing (true);
    source.setLooping (true);
    source.setNextReadPosition (50);

    // The fade shrinks to 50 frames, half the media. Value 0 is therefore at full weight, and
    // value 55, media frame 5, gets 5 / 50, giving 0.5.
    const auto values = renderSmoothed (source, 256);

    // 50 frames from 50, then 6 from 0 (the block ends at (50 + 256) mod 100), then silence.
    EXPECT_NEAR (values[0], 50.0f * 50.0f / 50.0f, 1.0e-3);
    EXPECT_EQ (values[50], 0.0f);
    EXPECT_NEAR (values[55], 5.0f * 5.0f / 50.0f, 1.0e-3);
    for (size_t i = 56; i < 256; ++i)
        ASSERT_EQ (values[i], 0.0f);
    EXPECT_EQ (source.getNextReadPosition(), 6);
}

TEST (SmoothingAudioFormatReaderSource, EmptyAndOneSampleMediaPlayWithoutDividingByZero)
{
    PositionValuedReader empty (0);
    SmoothingAudioFormatReaderSource emptySource (&empty, false);
    emptySource.setLooping (true);
    // Position 300 lies outside an empty media, and wrapping it by a remainder would divide by 0;
    // the source is expected to end up at 0.
    emptySource.setNextReadPosition (300);
    for (auto v : renderSmoothed (emptySource, 64))
        ASSERT_EQ (v, 0.0f);
    EXPECT_EQ (emptySource.getNextReadPosition(), 0);

    PositionValuedReader single (1);
    SmoothingAudioFormatReaderSource singleSource (&single, false);
    singleSource.setLooping (true);
    for (auto v : renderSmoothed (singleSource, 64))
        ASSERT_EQ (v, 0.0f); // the only sample is position 0, which is 0 itself; no fade to apply
    EXPECT_EQ (singleSource.getNextReadPosition(), 0);
}

} // namespace
