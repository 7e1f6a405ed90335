/*
 * Checks three components by their layout, their drawn pixels and their handling of child
 * ownership: a titled frame, a layer of scan lines and a holder for one child. Most drawing checks
 * render a snapshot without a window and read single pixels, so they depend on exact coordinates.
 * The counting helpers record layouts, paints and deletions. The frame and the holder differ on
 * replacement: the frame hands the old content back to the caller, while the holder deletes it.
 */
#include "foundation/vice/Frame.h"

#include "foundation/tests/ComponentTestSupport.h"
#include "foundation/tests/support/TestSupport.h"
#include "foundation/vice/ComponentHolder.h"
#include "foundation/vice/ScanLineLayer.h"

#include <gtest/gtest.h>

namespace
{

using Rect = juce::Rectangle<int>;

struct CountingComponent final : juce::Component
{
    CountingComponent() = default;
    explicit CountingComponent (bool& flagToSet) : deleted (&flagToSet) {}
    // Writes through the flag only if one was given, so the flag has to outlive the component.
    ~CountingComponent() override
    {
        if (deleted != nullptr)
            *deleted = true;
    }
    void resized() override { ++layouts; }
    bool* deleted = nullptr;
    int layouts = 0;
};

struct CountingFrame final : vice::Frame
{
    using vice::Frame::Frame;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        vice::Frame::paint (g);
    }
    int paints = 0;
};

// Counts even the faintest pixel as drawn, which makes the checks for empty pixels strict: an
// antialiased edge spilling into the next column would fail them.
bool drawn (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 0;
}

// Measures in the bold default font. The expected gap in the top line is computed from this width,
// so it has to match the font the frame uses for its title.
int titleWidth (const juce::String& title)
{
    return juce::Font().boldened().getStringWidth (title);
}

} // namespace

TEST (Frame, DefaultInsetsPlaceTheContentAndTheOutlineHalfWayIntoThem)
{
    auto* content = new CountingComponent();
    vice::Frame frame (content, "Devices");
    frame.setSize (300, 200);
    // The insets are 20 at the sides and 15 at the top and bottom: 300 - 2 * 20 = 260 wide and 200
    // - 2 * 15 = 170 high.
    EXPECT_EQ (content->getBounds(), Rect (20, 15, 260, 170));
    EXPECT_EQ (frame.getInsets(), vice::Frame::getDefaultInsets());

    const auto image = frame.createComponentSnapshot (frame.getLocalBounds(), true, 1.0f);
    const auto line = image.getPixelAt (10, 100);
    EXPECT_NEAR (line.getRed(), 0x55, 3);
    EXPECT_NEAR (line.getFloatAlpha(), 0.5f, 0.01f);
    // Half of the 20 inset puts the vertical lines at x 10 and 290; half of 15 is 7.5, seen here
    // as rows 8 and 192. The list after this one takes the pixels on either side, which proves the
    // line is one pixel thick.
    for (auto [x, y] : {std::pair{10, 50}, {290, 50}, {20, 8}, {200, 8}, {150, 192}})
        EXPECT_TRUE (drawn (image, x, y)) << x << ", " << y;
    for (auto [x, y] : {std::pair{9, 50}, {11, 50}, {289, 50}, {291, 50}, {20, 7}, {150, 193}, {150, 100}})
        EXPECT_FALSE (drawn (image, x, y)) << x << ", " << y;

    const auto t = titleWidth ("Devices");
    EXPECT_FALSE (drawn (image, 40, 8)) << "the line breaks from 30 to 70 + T";
    EXPECT_FALSE (drawn (image, 68 + t, 8));
    EXPECT_TRUE (drawn (image, 71 + t, 8));
    // The title is looked for from x 50, which leaves 20 pixels between the end of the line at 30
    // and the text, and 20 more before the line resumes at 70 + T. The threshold of 20 pixels
    // tolerates font differences between platforms.
    auto textPixels = 0;
    for (int y = 1; y < 16; ++y)
        for (int x = 50; x < 50 + t; ++x)
            textPixels += drawn (image, x, y) ? 1 : 0;
    EXPECT_GT (textPixels, 20);

    component_test_support::keepSnapshot (component_test_support::snapshotOver (frame), "frame");
}

TEST (Frame, TitleWiderThanTheLineLessFourGapsIsLeftOutAndTheTopLineDrawnWhole)
{
    // Grows the title to the longest run of W that still fits. The line is 280 long, from 10 to
    // 290, and four gaps of 20 leave 200 for text, so one more W must tip it over.
    juce::String title = "W";
    while (titleWidth (title + "W") <= 200)
        title << "W";

    for (auto [text, shown] : {std::pair{title, true}, {title + "W", false}})
    {
        SCOPED_TRACE (text);
        vice::Frame frame (nullptr, text);
        frame.setSize (300, 100);
        const auto image = frame.createComponentSnapshot (frame.getLocalBounds(), true, 1.0f);
        EXPECT_EQ (!drawn (image, 40, 8), shown);
        auto textPixels = 0;
        // Rows 3 and 11 lie above and below the line at row 8, so only glyphs can put pixels
        // there.
        for (int x = 50; x < 250; ++x)
            textPixels += drawn (image, x, 3) || drawn (image, x, 11) ? 1 : 0;
        EXPECT_EQ (textPixels > 0, shown);
    }
}

TEST (Frame, SameTitleOrInsetsAgainNeitherRepaintsNorLaysOut)
{
    auto* content = new CountingComponent();
    CountingFrame frame (content, "Inputs");
    frame.setBounds (0, 0, 300, 200);
    // Paints are only delivered to a component that is on the desktop and visible, so this test
    // needs a real window and a running message loop.
    frame.addToDesktop (0);
    frame.setVisible (true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return frame.paints > 0; }));

    const auto layouts = content->layouts;
    frame.setInsets (vice::Frame::getDefaultInsets());
    EXPECT_EQ (content->layouts, layouts);
    frame.setInsets ({10, 10, 10, 10});
    EXPECT_EQ (content->getBounds(), Rect (10, 10, 280, 180));

    // The change of insets may have left a repaint pending. It has to be delivered before the
    // counter is cleared, or it would be blamed on setTitle().
    testing_support::drainMessages (std::chrono::milliseconds (100));
    frame.paints = 0;
    frame.setTitle ("Inputs");
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (frame.paints, 0);
    frame.setTitle ("Outputs");
    EXPECT_TRUE (testing_support::waitUntil ([&] { return frame.paints > 0; }));
}

TEST (Frame, ContentIsReplacedWithoutDeletingAndChildrenGoWithTheFrame)
{
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new CountingComponent (firstDeleted);
    {
        vice::Frame frame (first, "Outputs", {100, 100, 100, 100});
        frame.setSize (150, 150);
        // 150 - 2 * 100 would be -50, so the width is held at 0.
        EXPECT_EQ (first->getBounds().getWidth(), 0) << "insets larger than the frame leave no room";

        auto* second = new CountingComponent (secondDeleted);
        frame.setContent (second);
        EXPECT_FALSE (firstDeleted);
        EXPECT_EQ (first->getParentComponent(), nullptr);
        EXPECT_EQ (frame.getContent(), second);
        EXPECT_TRUE (second->isVisible());
    }
    EXPECT_TRUE (secondDeleted);
    EXPECT_FALSE (firstDeleted);
    // The frame gave this component up when its content was replaced, so the test has to delete
    // it.
    delete first;
}

TEST (ScanLineLayer, EvenRowsOrColumnsTakeTheColourAtTheOpacityAndTheLinesFollowTheSize)
{
    for (bool horizontal : {true, false})
    {
        SCOPED_TRACE (horizontal ? "horizontal" : "vertical");
        vice::ScanLineLayer layer ("Lines", horizontal, juce::Colours::red, 0.5f);
        layer.setSize (20, 10);

        const auto image = layer.createComponentSnapshot (layer.getLocalBounds(), true, 1.0f);
        for (int i = 0; i < 10; ++i)
        {
            // Horizontal lines are probed down a column and vertical ones along a row; the fixed
            // coordinate 7 is odd, so it would show lines running the wrong way.
            const auto pixel = horizontal ? image.getPixelAt (7, i) : image.getPixelAt (i, 7);
            if (i % 2 == 0)
            {
                EXPECT_NEAR (pixel.getFloatAlpha(), 0.5f, 0.01f) << i;
                EXPECT_NEAR (pixel.getRed(), 255, 3) << i;
            }
            else
            {
                EXPECT_EQ (pixel.getAlpha(), 0) << i;
            }
        }

        layer.setSize (40, 30);
        const auto larger = layer.createComponentSnapshot (layer.getLocalBounds(), true, 1.0f);
        // The point (36, 28) lies outside the old 20 by 10 area, and both its coordinates are
        // even, so it is on a line in either direction.
        EXPECT_GT (larger.getPixelAt (36, 28).getAlpha(), 0) << "rebuilt at the new size";
    }
}

TEST (ComponentHolder, ContentFillsTheHolderAndIsDeletedWhenReplacedOrWithTheHolder)
{
    bool firstDeleted = false, secondDeleted = false;
    {
        vice::ComponentHolder holder;
        holder.setSize (120, 80);
        auto* first = new CountingComponent (firstDeleted);
        holder.setContent (first);
        EXPECT_EQ (first->getBounds(), Rect (0, 0, 120, 80));
        holder.setSize (60, 40);
        EXPECT_EQ (first->getBounds(), Rect (0, 0, 60, 40));
        // Setting the same content again must not delete it, or the holder would be left with a
        // dangling pointer.
        holder.setContent (first);
        EXPECT_FALSE (firstDeleted);

        holder.setContent (new CountingComponent (secondDeleted));
        EXPECT_TRUE (firstDeleted);
        EXPECT_EQ (holder.getContent()->getBounds(), Rect (0, 0, 60, 40));
    }
    EXPECT_TRUE (secondDeleted);
}
