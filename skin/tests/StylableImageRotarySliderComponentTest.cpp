/*
 * These tests drive a rotary knob that draws one frame of an image strip, chosen by the angle of
 * its value, and check the result by reading back painted pixels. The strip gives every frame its
 * own grey, so the colour of the knob's middle pixel tells which frame was drawn. The Knob fixture
 * registers the images, initialises the widget and gives it bounds before a test sets values and
 * samples pixels. Other tests call the static helpers for the frame index and the mask directly,
 * without a widget.
 */
#include "skin/widgets/StylableImageRotarySliderComponent.h"

#include "skin/tests/support/WidgetSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace film_strip_test
{

using control::ControlValue;
using maquillage::LayoutComponentStyle;
using maquillage::StylableImageRotarySliderComponent;
using skin_testing::pixelOfWidget;
using skin_testing::widgetElement;

constexpr int kFrames = 64;
constexpr int kFrameSide = 4;

/** A strip of 64 frames of 4 by 4, frame k in the grey 4k, side by side or stacked. */
juce::Image greyStrip (bool horizontal)
{
    // The last argument clears the new image to transparent, so a pixel outside the frames would
    // read as alpha 0.
    juce::Image strip (juce::Image::ARGB, horizontal ? kFrames * kFrameSide : kFrameSide,
                       horizontal ? kFrameSide : kFrames * kFrameSide, true);
    for (int k = 0; k < kFrames; ++k)
    {
        // The largest value is 4 * 63 = 252, which still fits in eight bits, so no two frames
        // share a grey and dividing by 4 gives the index back exactly.
        const auto grey = static_cast<juce::uint8> (4 * k);
        const auto frame = horizontal ? juce::Rectangle<int> (k * kFrameSide, 0, kFrameSide, kFrameSide)
                                      : juce::Rectangle<int> (0, k * kFrameSide, kFrameSide, kFrameSide);
        strip.clear (frame, juce::Colour (grey, grey, grey));
    }
    return strip;
}

/** A knob of 20 by 20 showing the strip "strip.png" in its middle. */
struct Knob
{
    // The style is taken by value because the constructor fills in a default strip. A test that
    // sets buttonNormal itself, even to a name without an image, keeps its own choice.
    explicit Knob (LayoutComponentStyle style = {},
                   const std::vector<std::pair<juce::String, juce::String>>& params = {})
    {
        source.images["strip.png"] = greyStrip (true);
        source.images["stacked.png"] = greyStrip (false);
        // One flat red for the whole strip: whichever ghost frame is picked, the middle pixel
        // turns red, a colour the grey strip cannot produce.
        source.addImage ("ghost.png", kFrames * kFrameSide, kFrameSide, juce::Colours::red);
        source.addImage ("opaque.png", 20, 20, juce::Colours::black);
        source.images["clear.png"] = juce::Image (juce::Image::ARGB, 20, 20, true);
        if (!style.buttonNormal.isSet())
            style.buttonNormal = juce::String ("strip.png");
        // The element is a temporary that is destroyed at the end of this statement, so it can
        // only be read during initialise and a pointer to it must not be kept.
        knob.initialise (style, {}, &source, nullptr, &*widgetElement ("slider-rotary", params));
        knob.setBounds (0, 0, 20, 20);
    }

    /** The grey of the knob's middle pixel, as the frame index it shows. */
    int frameShown() { return pixelOfWidget (knob, 10, 10).getRed() / 4; }

    // Declared before the knob, so it is built first and destroyed last; the knob was handed its
    // address in the constructor.
    skin_testing::ColourImageSkinSource source;
    StylableImageRotarySliderComponent knob;
};

// JUCE's default rotary range runs from 1.2 pi to 2.8 pi, clockwise from 12 o'clock. Value 0 is
// therefore 0.6 of a turn, about frame 38 of 64. Value 1 is 1.4 turns, which wraps to 0.4 of a
// turn and gives frame 25, so the index falls although the value rises.
TEST (StylableImageRotarySliderComponent, TheFrameFollowsTheValuesAngle)
{
    Knob rig;
    EXPECT_EQ (rig.knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (rig.knob.getTypeName(), "slider-rotary");
    rig.knob.setValue (0.0, juce::dontSendNotification);
    EXPECT_EQ (rig.frameShown(), 38);
    rig.knob.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (rig.frameShown(), 25);

    // The same frames stacked downwards must give the same index for the same value; only the
    // slicing direction differs.
    LayoutComponentStyle stacked;
    stacked.buttonNormal = juce::String ("stacked.png");
    stacked.buttonSliceHorizontal = false;
    Knob vertical (stacked);
    vertical.knob.setValue (0.0, juce::dontSendNotification);
    EXPECT_EQ (vertical.frameShown(), 38);
}

// Exactly one turn gives the last frame, 63, and does not wrap to 0, whereas 1.25 turns wraps to a
// quarter and gives 16. A count of zero or less gives frame 0 instead of a division by zero or a
// negative index.
TEST (StylableImageRotarySliderComponent, TheFrameIndexCoversAFullTurn)
{
    constexpr auto turn = juce::MathConstants<float>::twoPi;
    const std::vector<std::tuple<float, int, int>> cases{{0.0f, 64, 0},         {turn, 64, 63},
                                                         {turn * 0.5f, 64, 32}, {turn * 1.25f, 64, 16},
                                                         {1.0f, 0, 0},          {1.0f, -3, 0}};
    for (const auto& [angle, count, frame] : cases)
        EXPECT_EQ (StylableImageRotarySliderComponent::frameIndexFor (angle, count), frame)
            << angle << " " << count;
}

// "start" is a proportion of the rotary range: 1.2 pi + 0.5 * 1.6 pi = 2 pi, which is 12 o'clock.
// "position" sets both the initial value and the value a double click returns to.
TEST (StylableImageRotarySliderComponent, TheStartParameterMovesTheOrigin)
{
    Knob rig ({}, {{"start", "0.5"}, {"position", "0.25"}});
    EXPECT_FLOAT_EQ (rig.knob.getAngles().origin, juce::MathConstants<float>::twoPi);
    EXPECT_DOUBLE_EQ (rig.knob.getDoubleClickReturnValue(), 0.25);
    EXPECT_DOUBLE_EQ (rig.knob.getValue(), 0.25);
}

TEST (StylableImageRotarySliderComponent, AMaskScalesEveryPremultipliedChannel)
{
    juce::Image image (juce::Image::ARGB, 2, 1, true);
    image.setPixelAt (0, 0, juce::Colour (200, 100, 40));
    image.setPixelAt (1, 0, juce::Colour (200, 100, 40));
    juce::Image mask (juce::Image::ARGB, 2, 1, true);
    mask.setPixelAt (0, 0, juce::Colours::black.withAlpha (juce::uint8 (128)));
    mask.setPixelAt (1, 0, juce::Colours::black);

    // The mask works inversely: the more opaque its pixel, the less of the image is left. Alpha
    // 128 leaves 128/256 of each channel and alpha 255 leaves nothing.
    StylableImageRotarySliderComponent::maskOut (image, mask);
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);
    // The stored pixel is read directly because getPixelAt would undo the premultiplication and
    // hide the scaling of the colour channels. The expected values are 127 for alpha, 100 for red
    // and 20 for blue.
    const auto* half = reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (0, 0));
    EXPECT_EQ (half->getAlpha(), 255 * 128 / 256);
    EXPECT_EQ (half->getRed(), 200 * 128 / 256);
    EXPECT_EQ (half->getBlue(), 40 * 128 / 256);
    EXPECT_EQ (reinterpret_cast<const juce::PixelARGB*> (data.getPixelPointer (1, 0))->getAlpha(), 0);
}

// An opaque mask removes the arcs and a fully transparent one leaves them, so one expected flag
// serves both the track and the value arc.
TEST (StylableImageRotarySliderComponent, TheArcsShowWhereTheMaskIsClear)
{
    for (const auto& [mask, shown] :
         std::vector<std::pair<const char*, bool>>{{"clear.png", true}, {"opaque.png", false}})
    {
        LayoutComponentStyle style;
        style.buttonMask = juce::String (mask);
        style.backgroundColor = juce::Colours::green;
        style.color = juce::Colours::red;
        Knob rig (style);
        // At 9 o'clock: on the track, and on the value arc once the value passes it.
        rig.knob.setValue (0.0, juce::dontSendNotification);
        // 9 o'clock is 1.5 pi, which the value reaches at (1.5 - 1.2) / 1.6, about 0.19. At value
        // 0 the pixel shows the green track and at value 1 the red arc covers it.
        EXPECT_EQ (pixelOfWidget (rig.knob, 1, 10).getGreen() > 100, shown) << mask;
        rig.knob.setValue (1.0, juce::dontSendNotification);
        EXPECT_EQ (pixelOfWidget (rig.knob, 1, 10).getRed() > 200, shown) << mask;
    }
}

// The ghost appears only when the take-over value differs from the knob's value and a ghost strip
// is set. Without the strip, the normal frame stays in view.
TEST (StylableImageRotarySliderComponent, ATakeOverKnobNeedsAGhostStrip)
{
    for (const auto ghost : {false, true})
    {
        LayoutComponentStyle style;
        if (ghost)
            style.buttonGhost = juce::String ("ghost.png");
        Knob rig (style);
        rig.knob.setValue (0.0, juce::dontSendNotification);
        // Equal to the knob's own value, so the normal frame is expected with or without a ghost
        // strip.
        rig.knob.setTakeOverValue (0.0);
        EXPECT_EQ (rig.frameShown(), 38);
        rig.knob.setTakeOverValue (0.5);
        EXPECT_EQ (pixelOfWidget (rig.knob, 10, 10) == juce::Colours::red, ghost);
    }
}

TEST (StylableImageRotarySliderComponent, OnlyNormalControlValuesMoveIt)
{
    Knob rig;
    rig.knob.setControlValue ({}, ControlValue (ControlValue::normalTag, 0.25));
    EXPECT_DOUBLE_EQ (rig.knob.getValue(), 0.25);
    // A value with the real tag is ignored, so the earlier 0.25 must survive.
    rig.knob.setControlValue ({}, ControlValue (ControlValue::realTag, 0.75));
    EXPECT_DOUBLE_EQ (rig.knob.getValue(), 0.25);
    EXPECT_DOUBLE_EQ (rig.knob.getControlValue().getNormal(), 0.25);
}

TEST (StylableImageRotarySliderComponent, AValueFromAnotherThreadIsAppliedLaterButTakenOverAtOnce)
{
    Knob rig;
    std::thread other ([&] { rig.knob.setValue (0.7, juce::dontSendNotification); });
    // After the join the call has returned, so the 0.0 read next means that the change was put
    // off, not that the thread is still busy.
    other.join();
    EXPECT_DOUBLE_EQ (rig.knob.getValue(), 0.0);
    EXPECT_DOUBLE_EQ (rig.knob.getTakeOverValue(), 0.7);
    // The bound lies just under 0.7 and far above the initial 0.0, so only the arrival of the new
    // value ends the wait.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.knob.getValue() > 0.69; }));
}

TEST (StylableImageRotarySliderComponent, MissingImagesDrawNothing)
{
    LayoutComponentStyle style;
    // Setting a name here also stops the fixture from putting in its default strip. Neither this
    // name nor the mask's is among the images that the fixture registers.
    style.buttonNormal = juce::String ("missing.png");
    style.buttonMask = juce::String ("broken.png");
    Knob rig (style);
    rig.knob.setValue (0.5, juce::dontSendNotification);
    EXPECT_EQ (pixelOfWidget (rig.knob, 10, 10).getAlpha(), 0);
}

} // namespace film_strip_test
