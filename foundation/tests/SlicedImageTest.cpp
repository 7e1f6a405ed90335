/*
 * Checks how SlicedImage fits a picture to a target size, by drawing images whose columns or rows
 * carry their index in the red channel. Reading a drawn pixel back tells which band of the source
 * it came from, so stretching, cutting and scaling can be compared as lists of numbers. Further
 * tests cover the mapping back to image positions, the rebuild count of the cache, clones and
 * empty input.
 */
#include "foundation/vice/SlicedImage.h"

#include <gtest/gtest.h>

namespace
{

/** Each column (or row) in its own colour: red 10 x index, green 100. */
juce::Image bandedImage (int width, int height, bool byRow)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    // Red must stay within 8 bits, which allows bands 0 to 25. The largest image here has 20, so
    // its last band has red 190.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (10 * (byRow ? y : x)), (juce::uint8)100, 0));
    return image;
}

/** The band a pixel came from, -1 where nothing was drawn. */
int bandAt (const juce::Image& image, int x, int y)
{
    const auto pixel = image.getPixelAt (x, y);
    // Alpha decides first, because band 0 has red 0 as well and would otherwise look like an
    // undrawn pixel.
    return pixel.getAlpha() == 0 ? -1 : pixel.getRed() / 10;
}

juce::Image drawn (vice::SlicedImage& sliced, int width, int height, juce::Point<int> origin = {})
{
    juce::Image target (juce::Image::ARGB, width, height, true);
    juce::Graphics g (target);
    sliced.draw (g, origin);
    return target;
}

struct AxisCase
{
    int width, height, targetWidth, targetHeight;
    bool byRow;
    std::vector<int> expectedBands; // along the stretched axis of the target
};

TEST (SlicedImageTest, StretchBandIsRepeatedAndTheRestCut)
{
    // Growing from 20 to 30 repeats band 5 ten more times, so it appears 11 times in all.
    // Shrinking repeats nothing and cuts instead: a narrower target loses the right end and keeps
    // 0 to 14, while a lower one loses the top and keeps 5 to 19.
    const AxisCase cases[] = {
        {20, 10, 30, 10, false, {0, 1, 2, 3, 4, 5,  5,  5,  5,  5,  5,  5,  5,  5,  5,
                                 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {20, 10, 15, 10, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {10, 20, 10, 15, true, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
    };
    for (const auto& c : cases)
    {
        vice::SlicedImage sliced;
        // The stretch row comes before the stretch column, and -1 means that the axis has none.
        sliced.setImage (bandedImage (c.width, c.height, c.byRow), c.byRow ? 5 : -1, c.byRow ? -1 : 5);
        sliced.setTargetSize (c.targetWidth, c.targetHeight);
        const auto picture = drawn (sliced, c.targetWidth, c.targetHeight);
        for (size_t i = 0; i < c.expectedBands.size(); ++i)
        {
            const auto at = (int)i;
            // The position 3 across the bands is arbitrary, as a band has one colour over its
            // whole length.
            EXPECT_EQ (c.expectedBands[i], c.byRow ? bandAt (picture, 3, at) : bandAt (picture, at, 3))
                << c.width << "x" << c.height << " at " << c.targetWidth << "x" << c.targetHeight << ", "
                << at;
        }
    }
}

TEST (SlicedImageTest, MapsTargetToImage)
{
    vice::SlicedImage sliced;
    sliced.setImage (bandedImage (20, 10, false), -1, 5);
    sliced.setTargetSize (30, 10);
    EXPECT_EQ (10, sliced.getExtraWidth());
    EXPECT_EQ (4, sliced.mapToImageX (4));
    // Targets 5 to 15 all show column 5, so 14 maps to 5. Beyond them the 10 extra columns are
    // taken off: 16 - 10 = 6.
    EXPECT_EQ (5, sliced.mapToImageX (14));
    EXPECT_EQ (6, sliced.mapToImageX (16));
    EXPECT_EQ (7, sliced.mapToImageY (7));
}

TEST (SlicedImageTest, WithoutStretchScalesUpOrDrawsNothing)
{
    vice::SlicedImage sliced;
    sliced.setImage (bandedImage (20, 10, false), -1, -1);
    sliced.setTargetSize (40, 20);
    auto larger = drawn (sliced, 40, 20);
    EXPECT_EQ (0, bandAt (larger, 0, 0));
    // At double size target pixel 39 belongs to band 19, and the check leaves room for blending at
    // the edge.
    EXPECT_GE (bandAt (larger, 39, 19), 18);
    EXPECT_EQ (10, bandAt (larger, 20, 10));

    sliced.setTargetSize (10, 5);
    auto smaller = drawn (sliced, 10, 5);
    // A target smaller than the image leaves both corners untouched, so without a stretch band
    // nothing is scaled down.
    EXPECT_EQ (-1, bandAt (smaller, 0, 0));
    EXPECT_EQ (-1, bandAt (smaller, 9, 4));
}

TEST (SlicedImageTest, CacheIsRebuiltOnlyAfterAChange)
{
    vice::SlicedImage sliced;
    sliced.setImage (bandedImage (20, 10, false), -1, 5);
    sliced.setTargetSize (30, 10);
    drawn (sliced, 30, 10);
    drawn (sliced, 30, 10);
    // The second draw changed nothing and reuses the first result. A different origin, as in the
    // next draw, costs a rebuild even at the same size.
    EXPECT_EQ (1, sliced.getRebuildCount());

    drawn (sliced, 30, 10, {3, 0});
    EXPECT_EQ (2, sliced.getRebuildCount());

    sliced.setOpacityAndColour (0.5f, {});
    drawn (sliced, 30, 10, {3, 0});
    // The step to 0.5 keeps the cache, while the following step to 0.0 rebuilds it, so not every
    // change of opacity has the same cost.
    EXPECT_EQ (2, sliced.getRebuildCount());
    sliced.setOpacityAndColour (0.0f, {});
    drawn (sliced, 30, 10, {3, 0});
    EXPECT_EQ (3, sliced.getRebuildCount());

    sliced.setOpacityAndColour (0.0f, juce::Colours::blue);
    const auto tinted = drawn (sliced, 30, 10, {3, 0});
    EXPECT_EQ (4, sliced.getRebuildCount());
    // The tint replaces the band colours completely: nothing of their red or green is left, even
    // with the opacity at 0.0.
    EXPECT_EQ (juce::Colours::blue, tinted.getPixelAt (7, 5));

    sliced.setTargetSize (31, 10);
    drawn (sliced, 31, 10, {3, 0});
    EXPECT_EQ (5, sliced.getRebuildCount());
}

TEST (SlicedImageTest, CloneAndEmptyInput)
{
    vice::SlicedImage sliced;
    sliced.setImage (bandedImage (20, 10, false), 2, 5);
    sliced.setTargetSize (25, 12);
    const auto copy = sliced.clone();
    // The copy takes over the target size and both stretch positions, but still has its drawing to
    // build.
    EXPECT_TRUE (copy->isDirty());
    EXPECT_EQ (25, copy->getTargetWidth());
    EXPECT_EQ (2, copy->getStretchRow());
    EXPECT_EQ (5, copy->getStretchColumn());

    vice::SlicedImage empty;
    empty.setImage ({}, 3, 3);
    // An empty image discards the requested stretch positions, so 3 becomes -1, and drawing it
    // leaves the target untouched.
    EXPECT_EQ (-1, empty.getStretchRow());
    EXPECT_EQ (0, empty.getTargetWidth());
    EXPECT_EQ (-1, bandAt (drawn (empty, 5, 5), 0, 0));

    sliced.setTargetSize (0, 0);
    // There is no result to compare here: drawing with a target size of zero only has to return.
    drawn (sliced, 5, 5);
}

} // namespace
