#include "settings/PlaneTransformEditorComponent.h"
#include "settings/PlaneTransformPropertyEditor.h"
#include "settings/PropertyValue.h"

#include "settings/tests/support/EditorComponentSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{
using settings::PlaneTransformEditorComponent;
using settings::PropertyValue;

constexpr const char* kIdentity = "0,0;1,0;1,1;0,1";

std::unique_ptr<PlaneTransformEditorComponent> makeEditor (PropertyValue& value)
{
    return editor_test_support::create<PlaneTransformEditorComponent> (
        settings::PlaneTransformPropertyEditor(), value);
}

juce::Point<int> centreOf (PlaneTransformEditorComponent& editor, int corner)
{
    return editor.getDragger (corner).getBounds().getCentre();
}

/** The stored corners, as numbers. */
std::vector<double> cornersOf (const juce::String& text)
{
    std::vector<double> numbers;

    for (const auto& pair : juce::StringArray::fromTokens (text, ";", ""))
        for (const auto& number : juce::StringArray::fromTokens (pair, ",", ""))
            numbers.push_back (number.getDoubleValue());

    return numbers;
}

/** A press on the handle, a drag by (dx, dy) in steps, and the release, as the mouse gives them. */
void dragHandle (PlaneTransformEditorComponent::CornerDragger& handle, int dx, int dy)
{
    const juce::Point<float> down{15.0f, 15.0f};
    const auto event = [&] (juce::Point<float> at, bool dragged)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f,
                                 0.0f, 0.0f, 0.0f, &handle, &handle, now, down, now, 1, dragged);
    };
    handle.mouseDown (event (down, false));

    const auto start = handle.getPosition().toFloat();

    for (int step = 1; step <= 4; ++step)
    {
        // Each event is where the pointer is now, relative to where the handle has got to.
        const auto pointer = start + down + juce::Point<float> ((float)dx, (float)dy) * ((float)step / 4.0f);
        handle.mouseDrag (event (pointer - handle.getPosition().toFloat(), true));
    }

    handle.mouseUp (event (down, true));
}
} // namespace

TEST (PlaneTransformEditorComponent, PlacesEachHandleWhereItsStoredCornerPutsItAndWritesTheTextBack)
{
    struct Case
    {
        const char* stored;
        std::array<juce::Point<int>, 4> centres;
        const char* writtenBack;
    };
    // 540 x 300: the reference rectangle runs from (135, 75) to (405, 225). A corner moved out by a tenth
    // of the picture shows its handle moved in by as much (27 px across, 15 px down).
    const Case cases[] = {
        {kIdentity, {{{135, 75}, {405, 75}, {405, 225}, {135, 225}}}, kIdentity},
        {"", {{{135, 75}, {405, 75}, {405, 225}, {135, 225}}}, kIdentity},
        {"-0.1,-0.1;1,0;1.1,1.1;0,1",
         {{{162, 90}, {405, 75}, {378, 210}, {135, 225}}},
         "-0.1,-0.1;1,0;1.1,1.1;0,1"},
        // Not corners: the wrong count of pairs, a pair of one or three numbers, a number that is none or out
        // of reach.
        {"0,0;1,0;1,1", {{{135, 75}, {405, 75}, {405, 225}, {135, 225}}}, kIdentity},
        {"0.4;1,0;1,1,7;0,1", {{{135, 75}, {405, 75}, {405, 225}, {135, 225}}}, kIdentity},
        {"inf,0;1,0;1,1;0,1", {{{135, 75}, {405, 75}, {405, 225}, {135, 225}}}, kIdentity},
        {"1e9,0;1,0;1,1;0,-1e300", {{{135, 75}, {405, 75}, {405, 225}, {135, 225}}}, kIdentity},
        // A part that is no number reads as 0, as the video output reads it: the top-right corner at the
        // picture's top-left, its handle mirrored out past the editor's right.
        {"0,0;a,b;1,1;0,1", {{{135, 75}, {675, 75}, {405, 225}, {135, 225}}}, "0,0;0,0;1,1;0,1"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored);
        PropertyValue value{juce::String (c.stored)};
        auto editor = makeEditor (value);
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 540);
        EXPECT_EQ (editor->getHeight(), 300);

        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ (centreOf (*editor, corner), c.centres[(size_t)corner]) << "corner " << corner;

        // Written back as it was read, to the precision of the handles' places.
        const auto written = cornersOf (value.getString()), expected = cornersOf (c.writtenBack);
        ASSERT_EQ (written.size(), expected.size()) << value.getString();

        for (size_t i = 0; i < written.size(); ++i)
            EXPECT_NEAR (written[i], expected[i], 1e-6) << value.getString();

        if (juce::String (c.writtenBack) == kIdentity)
        {
            EXPECT_EQ (value.getString(), kIdentity);
        }
    }
}

TEST (PlaneTransformEditorComponent, AHandleDraggedMovesItsCornerTheOtherWayAndStaysInside)
{
    PropertyValue value{juce::String (kIdentity)};
    auto editor = makeEditor (value);
    ASSERT_NE (editor, nullptr);

    // A tenth of the editor's width to the right is a fifth of the picture's: the corner moves left by it.
    dragHandle (editor->getDragger (0), 54, 0);
    EXPECT_EQ (centreOf (*editor, 0), juce::Point<int> (189, 75));
    auto corners = cornersOf (value.getString());
    ASSERT_EQ (corners.size(), 8u);
    EXPECT_NEAR (corners[0], -0.2, 1e-6);
    EXPECT_NEAR (corners[1], 0.0, 1e-6);
    EXPECT_EQ (value.getString().fromFirstOccurrenceOf (";", false, false), "1,0;1,1;0,1");

    // Dragged far out, a handle stops with its whole disc inside: its centre 15 px from each edge.
    dragHandle (editor->getDragger (0), -1000, -1000);
    EXPECT_EQ (centreOf (*editor, 0), juce::Point<int> (15, 15));
    dragHandle (editor->getDragger (2), 1000, 1000);
    EXPECT_EQ (centreOf (*editor, 2), juce::Point<int> (525, 285));

    // A new layout keeps where the user put them, in the editor's proportions.
    const auto dragged = value.getString();
    editor->setSize (1080, 600);
    EXPECT_EQ (centreOf (*editor, 0), juce::Point<int> (30, 30));
    EXPECT_EQ (centreOf (*editor, 1), juce::Point<int> (810, 150));
    EXPECT_EQ (value.getString(), dragged);
    corners = cornersOf (dragged);
    ASSERT_EQ (corners.size(), 8u);
    EXPECT_NEAR (corners[0], 2.0 * 0.0 - (15.0 / 540.0 - 0.25) / 0.5, 1e-6);
    EXPECT_NEAR (corners[4], 2.0 * 1.0 - (525.0 / 540.0 - 0.25) / 0.5, 1e-6);
}

TEST (PlaneTransformEditorComponent, WritesItsCornersWithAPointWhateverTheLocale)
{
    // A process whose numeric locale writes decimal commas (a host may set one) stores the same text.
    const auto* before = std::setlocale (LC_NUMERIC, nullptr);
    const std::string saved = before != nullptr ? before : "C";
    const bool commaLocale = std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                             std::setlocale (LC_NUMERIC, "fr_FR.UTF-8") != nullptr;

    PropertyValue value{juce::String ("-0.25,0;1,0;1,1.5;0,1")};
    auto editor = makeEditor (value);
    const auto written = value.getString();
    std::setlocale (LC_NUMERIC, saved.c_str());

    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (written, "-0.25,0;1,0;1,1.5;0,1");
    if (!commaLocale)
        GTEST_SKIP() << "no locale with a decimal comma is installed; the text is written in the C locale";
}

TEST (PlaneTransformEditorComponent, ADoubleClickOnTheBackgroundPutsEveryCornerBack)
{
    PropertyValue value{juce::String ("0.2,0.1;0.9,0;1,1;0,0.8")};
    auto editor = makeEditor (value);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (value.getString(), kIdentity);

    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> at{270.0f, 20.0f};
    editor->mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                                juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), now,
                                                at, now, 2, false));
    EXPECT_EQ (value.getString(), kIdentity);
    EXPECT_EQ (centreOf (*editor, 3), juce::Point<int> (135, 225));
}

TEST (PlaneTransformEditorComponent, DrawsThePictureOutlineAndTheQuadrilateralOfTheHandles)
{
    // Every corner out by a tenth of the picture: the handles' quadrilateral lies inside the outline.
    PropertyValue value{juce::String ("-0.1,-0.1;1.1,-0.1;1.1,1.1;-0.1,1.1")};
    auto editor = makeEditor (value);
    ASSERT_NE (editor, nullptr);
    ASSERT_EQ (centreOf (*editor, 0), juce::Point<int> (162, 90));

    juce::Image image (juce::Image::ARGB, 540, 300, true);
    {
        juce::Graphics g (image);
        editor->paintEntireComponent (g, false);
    }

    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (20, 150), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (135, 150), juce::Colours::white);
    EXPECT_EQ (image.getPixelAt (270, 80), juce::Colours::black);
    EXPECT_GT (image.getPixelAt (250, 150).getBlue(), 150);
    EXPECT_LT (image.getPixelAt (250, 150).getRed(), 100);
    // A handle's disc is light over the quadrilateral, below its name.
    EXPECT_GT (image.getPixelAt (162 + 4, 90 + 9).getBrightness(), 0.75f);
}
