/*
 * Renders each image layer into an off-screen picture and compares single pixels with the colours
 * expected there. The tests share snapshot(), which needs a component that already has a size, so
 * setSize comes before it. Some pictures are also handed to keepSnapshot before the pixel checks.
 */
#include "foundation/lube/CheckerBoardLayer.h"
#include "foundation/lube/ColorLayer.h"
#include "foundation/lube/EffectBox.h"
#include "foundation/lube/ScaledImageLayer.h"
#include "foundation/lube/SlicedImageLayer.h"
#include "foundation/tests/ComponentTestSupport.h"

#include <gtest/gtest.h>

namespace
{

juce::Image snapshot (juce::Component& component)
{
    // At scale 1 one picture pixel is one component unit, so the tests can use component
    // coordinates. Converting to ARGB keeps alpha readable whatever format JUCE chose.
    return component.createComponentSnapshot (component.getLocalBounds(), false, 1.0f)
        .convertedToFormat (juce::Image::ARGB);
}

TEST (ImageLayersTest, OpaqueSlicedLayerShowsRedUnderTransparency)
{
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    // Only columns 0 to 4 are filled; the rest stays transparent, so x = 7 shows what the layer
    // puts beneath the image.
    image.clear ({0, 0, 5, 10}, juce::Colours::blue);
    lube::SlicedImageLayer layer (image, -1, -1);
    bool self = true, children = false;
    layer.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
    layer.setOpaque (true);
    layer.setSize (10, 10);
    const auto picture = snapshot (layer);
    component_test_support::keepSnapshot (picture, "OpaqueSlicedLayer");
    EXPECT_EQ (juce::Colours::blue, picture.getPixelAt (2, 5));
    EXPECT_EQ (juce::Colour (255, 0, 0), picture.getPixelAt (7, 5));
}

TEST (ImageLayersTest, CheckerBoardCellsStartWithTheFirstColour)
{
    lube::CheckerBoardLayer board (juce::Colours::white, juce::Colours::black, 8);
    board.setSize (20, 10);
    const auto picture = snapshot (board);
    component_test_support::keepSnapshot (picture, "CheckerBoard");
    const struct
    {
        // A cell is white when x / 8 + y / 8 is even: (19, 9) lies in column 2, row 1, and 3 is
        // odd, so it is black, even though both cells are cut off by the edge.
        int x, y;
        juce::Colour colour;
    } cells[] = {{0, 0, juce::Colours::white},  {7, 7, juce::Colours::white}, {8, 0, juce::Colours::black},
                 {16, 0, juce::Colours::white}, {0, 8, juce::Colours::black}, {8, 8, juce::Colours::white},
                 {19, 9, juce::Colours::black}};
    for (const auto& cell : cells)
        EXPECT_EQ (cell.colour, picture.getPixelAt (cell.x, cell.y)) << cell.x << ", " << cell.y;
}

TEST (ImageLayersTest, ScaledLayerStretchesImagesAndIgnoresOtherData)
{
    const char garbage[] = "not an image at all";
    lube::ScaledImageLayer broken (garbage, sizeof (garbage));
    EXPECT_FALSE (broken.hasDrawable());
    broken.setSize (10, 10);
    EXPECT_EQ (0, snapshot (broken).getPixelAt (5, 5).getAlpha());

    juce::Image red (juce::Image::ARGB, 4, 2, true);
    red.clear (red.getBounds(), juce::Colours::red);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (red, png));
    lube::ScaledImageLayer layer (png.getData(), png.getDataSize());
    ASSERT_TRUE (layer.hasDrawable());
    // The 4 by 2 image has to fill 20 by 30 without keeping its proportions. A proportional fit
    // would be 20 by 10, and (1, 28) would stay empty.
    layer.setSize (20, 30);
    const auto picture = snapshot (layer);
    EXPECT_EQ (juce::Colours::red, picture.getPixelAt (10, 15));
    EXPECT_EQ (juce::Colours::red, picture.getPixelAt (1, 28));
}

TEST (ImageLayersTest, ColourLayerFillsItself)
{
    lube::ColorLayer layer (juce::Colours::green);
    layer.setSize (6, 6);
    EXPECT_EQ (juce::Colours::green, snapshot (layer).getPixelAt (5, 5));
}

/** Paints a white square in its top-left quarter. */
struct CornerSquare final : juce::Component
{
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::white);
        g.fillRect (0, 0, 20, 20);
    }
};

TEST (ImageLayersTest, EffectBoxShadowsItsFilledChild)
{
    lube::EffectBox box;
    auto* child = new CornerSquare();
    box.addAndMakeVisible (child);
    box.setSize (40, 40);
    // The child was never given bounds, so the box must have stretched it over itself.
    EXPECT_EQ (box.getLocalBounds(), child->getBounds());
    const auto picture = snapshot (box);
    component_test_support::keepSnapshot (picture, "EffectBox");
    EXPECT_EQ (juce::Colours::white, picture.getPixelAt (5, 5));
    // The square ends at 19, so (25, 25) shows nothing but shadow, dark and fairly dense, while
    // (36, 36) is beyond its reach.
    EXPECT_GT (picture.getPixelAt (25, 25).getAlpha(), 150);
    EXPECT_LT (picture.getPixelAt (25, 25).getBrightness(), 0.1f);
    EXPECT_EQ (0, picture.getPixelAt (36, 36).getAlpha());
    box.deleteAllChildren();
}

} // namespace
