/*
 * Checks how an image list reports its size, how an anchor picks and places the picture for a
 * state, and how an orientation value steps, moves a position and draws a line. The painting tests
 * draw into an image that starts out transparent and read pixels back, so an alpha of 0 means
 * nothing was painted there.
 */
#include "foundation/lube/ImageAnchorable.h"
#include "foundation/lube/Orientation.h"

#include <gtest/gtest.h>

namespace
{

juce::Image filledImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    return image;
}

struct TestAnchor final : lube::ImageAnchorable
{
    juce::String getAnchorTitle() override { return "anchor"; }
    juce::String getAnchorDescription() override { return "anchor's description"; }
};

bool isBlank (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

TEST (ImageListTest, SizesComeFromTheFirstImage)
{
    const lube::ImageList mixed (filledImage (10, 10, juce::Colours::red),
                                 filledImage (10, 20, juce::Colours::red));
    EXPECT_EQ (2, mixed.size());
    EXPECT_FALSE (mixed.haveSameSize());
    EXPECT_EQ (10, mixed.getWidth());
    EXPECT_EQ (10, mixed.getHeight());

    // An empty list counts as having one size and reports 0 by 0, so callers can ask for its size
    // without checking it first.
    lube::ImageList empty;
    EXPECT_TRUE (empty.haveSameSize());
    EXPECT_EQ (0, empty.getWidth());
    EXPECT_EQ (0, empty.getHeight());
}

TEST (ImageAnchorableTest, StateIndexCombinesTheFlags)
{
    // In these cases the third flag adds 1 and either of the first two adds 2, so (false, true,
    // true) gives 2 + 1 = 3.
    EXPECT_EQ (3, lube::ImageAnchorable::stateIndex (false, true, true));
    EXPECT_EQ (1, lube::ImageAnchorable::stateIndex (false, false, true));
    EXPECT_EQ (2, lube::ImageAnchorable::stateIndex (true, false, false));
    EXPECT_EQ (0, lube::ImageAnchorable::stateIndex (false, false, false));
}

TEST (ImageAnchorableTest, StatesWithoutAnImageDrawNothing)
{
    TestAnchor anchor;
    juce::Image target (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (target);
    anchor.paintAnchor (g, target.getBounds(), nullptr, 0);
    EXPECT_TRUE (isBlank (target));

    auto list = std::make_unique<lube::ImageList> (filledImage (10, 10, juce::Colours::blue));
    // The anchor takes the list over and leaves the caller's pointer null.
    anchor.setImages (list);
    EXPECT_EQ (nullptr, list);
    // The list holds a single image, for state 0. States past its end and a negative state must
    // paint nothing rather than index outside the list.
    anchor.paintAnchor (g, target.getBounds(), nullptr, 2);
    anchor.paintAnchor (g, target.getBounds(), nullptr, 4);
    anchor.paintAnchor (g, target.getBounds(), nullptr, -1);
    EXPECT_TRUE (isBlank (target));
}

TEST (ImageAnchorableTest, ImageIsFittedAndCentred)
{
    TestAnchor anchor;
    auto list = std::make_unique<lube::ImageList> (filledImage (100, 50, juce::Colours::blue));
    anchor.setImages (list);
    juce::Image target (juce::Image::ARGB, 100, 100, true);
    {
        juce::Graphics g (target);
        anchor.paintAnchor (g, target.getBounds(), nullptr, 0);
    }
    // The 100 by 50 image already fits the width, so it keeps its size. The 50 spare rows are
    // split evenly, 25 above and 25 below, and the picture covers rows 25 to 74.
    EXPECT_EQ (0, target.getPixelAt (50, 24).getAlpha());
    EXPECT_EQ (juce::Colours::blue, target.getPixelAt (50, 25));
    EXPECT_EQ (juce::Colours::blue, target.getPixelAt (0, 74));
    EXPECT_EQ (0, target.getPixelAt (50, 75).getAlpha());
}

TEST (OrientationTest, StepsAdvancesAndLines)
{
    lube::Orientation three (3);
    three.next();
    EXPECT_EQ (0, three.getValue());

    const lube::Orientation standard;
    EXPECT_EQ (1, standard.getValue());
    EXPECT_TRUE (standard.isOneOrTwo());
    int first = 5, second = 5;
    // Value 1 leaves the first position alone and moves the second back by its step, 5 - 3 = 2.
    // Value 2 moves the first forward, 5 + 2 = 7.
    standard.advance (first, 2, second, 3);
    EXPECT_EQ (5, first);
    EXPECT_EQ (2, second);
    lube::Orientation (2).advance (first, 2, second, 3);
    EXPECT_EQ (7, first);

    juce::Image target (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (target);
        g.setColour (juce::Colours::white);
        // Value 1 draws a vertical line at x = 3 over the full height, value 3 a horizontal one at
        // y = 7. The empty pixel at (5, 3) shows that the 3 was not taken as a row.
        standard.drawLine (g, 10, 10, 3);
        lube::Orientation (3).drawLine (g, 10, 10, 7);
    }
    EXPECT_EQ (juce::Colours::white, target.getPixelAt (3, 0));
    EXPECT_EQ (juce::Colours::white, target.getPixelAt (3, 9));
    EXPECT_EQ (juce::Colours::white, target.getPixelAt (0, 7));
    EXPECT_EQ (0, target.getPixelAt (5, 3).getAlpha());
}

} // namespace
