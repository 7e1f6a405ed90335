/*
 * Drives a linear image slider through control values, direct calls and mouse events, then checks
 * its value, its notices and the pixels it paints. Most tests use one rig: a red thumb on blue, so
 * a single pixel tells whether the thumb is there. The thumb is 10 wide on a track of 200, so its
 * left edge travels from 0 to 190 and the expected positions follow from that. Two listeners are
 * counted apart, because a quiet change reaches one and not the other.
 */
#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include "skin/tests/support/WidgetSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace linear_slider_test
{

using Params = std::vector<std::pair<juce::String, juce::String>>;

using control::ControlValue;
using maquillage::LayoutComponentStyle;
using maquillage::StylableImageLinearSliderComponent;
using skin_testing::coloursAlike;
using skin_testing::pixelOfWidget;
using skin_testing::widgetElement;

/** Counts the values the slider applied and the changes it told its JUCE listeners of. */
struct SliderEar : StylableImageLinearSliderComponent::Listener, juce::Slider::Listener
{
    // Rises for quiet changes too, as when a control value is set, while the JUCE listener below
    // stays at 0 for those.
    void imageSliderValueChanged (maquillage::StylableImageSliderComponent*) override { ++applied; }
    void sliderValueChanged (juce::Slider*) override { ++told; }
    int applied = 0, told = 0;
};

/** A horizontal slider of 200 by 20 whose thumb is a red 10 by 20 image on a blue background. */
struct ImageSlider
{
    explicit ImageSlider (const std::vector<std::pair<juce::String, juce::String>>& params = {},
                          const char* tag = "slider-horizontal")
    {
        // The name must match the one in style.buttonNormal, by which the slider finds its thumb
        // image in the source.
        source.addImage ("thumb.png", 10, 20, juce::Colours::red);
        LayoutComponentStyle style;
        style.backgroundColor = juce::Colours::blue;
        style.buttonNormal = juce::String ("thumb.png");
        // The element is a temporary that is gone after this statement, so the slider may not hold
        // on to it.
        slider.initialise (style, {}, &source, nullptr, &*widgetElement (tag, params));
        slider.setBounds (0, 0, 200, 20);
        slider.addImageSliderListener (&ear);
        slider.addListener (&ear);
    }

    // Declared before the slider, which is given its address, so that it is destroyed after it.
    skin_testing::ColourImageSkinSource source;
    StylableImageLinearSliderComponent slider;
    SliderEar ear;
};

TEST (StylableImageLinearSliderComponent, TheElementsTagPicksTheOrientation)
{
    for (const auto& [tag, style] : std::vector<std::pair<const char*, juce::Slider::SliderStyle>>{
             {"slider-horizontal", juce::Slider::LinearHorizontal},
             {"slider", juce::Slider::LinearHorizontal},
             {"knob", juce::Slider::LinearHorizontal},
             {"slider-vertical", juce::Slider::LinearVertical}})
    {
        // Made vertical on purpose: a horizontal result then shows that the tag was applied. Only
        // "slider-vertical" gives a vertical slider; the other tags, "knob" among them, give a
        // horizontal one.
        StylableImageLinearSliderComponent slider (juce::Slider::LinearVertical);
        slider.initialise ({}, {}, nullptr, nullptr, &*widgetElement (tag));
        EXPECT_EQ (slider.getSliderStyle(), style) << tag;
        EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    }
    EXPECT_EQ (maquillage::StylableImageLinearSliderComponentVertical().getSliderStyle(),
               juce::Slider::LinearVertical);
}

TEST (StylableImageLinearSliderComponent, ControlValuesSetItQuietlyAndInvertWhenAsked)
{
    ImageSlider plain;
    plain.slider.setControlValue ({}, ControlValue (ControlValue::normalTag, 0.25));
    EXPECT_DOUBLE_EQ (plain.slider.getValue(), 0.25);
    EXPECT_EQ (plain.ear.told, 0);
    EXPECT_EQ (plain.ear.applied, 1);
    EXPECT_DOUBLE_EQ (plain.slider.getControlValue().getNormal(), 0.25);

    ImageSlider inverted (Params{{"invert", "true"}});
    // Inverting takes the value from 1, in both directions: control value 0 becomes slider value
    // 1, and slider value 0.75 is reported as 0.25.
    inverted.slider.setControlValue ({}, ControlValue (ControlValue::normalTag, 0.0));
    EXPECT_DOUBLE_EQ (inverted.slider.getValue(), 1.0);
    inverted.slider.setValue (0.75, juce::dontSendNotification);
    EXPECT_NEAR (inverted.slider.getControlValue().getNormal(), 0.25, 1e-9);
    // The thumb sits at the right end for the control value 0.
    EXPECT_TRUE (coloursAlike (pixelOfWidget (plain.slider, 5, 10), juce::Colours::blue));
    inverted.slider.setControlValue ({}, ControlValue (ControlValue::normalTag, 0.0));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (inverted.slider, 195, 10), juce::Colours::red));
}

TEST (StylableImageLinearSliderComponent, TheThumbTravelsBetweenThePaddings)
{
    ImageSlider rig;
    rig.slider.setValue (0.0, juce::dontSendNotification);
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 5, 10), juce::Colours::red));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 195, 10), juce::Colours::blue));

    rig.slider.setValue (1.0, juce::dontSendNotification);
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 195, 10), juce::Colours::red));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 5, 10), juce::Colours::blue));

    rig.slider.setValue (0.5, juce::dontSendNotification);
    // Half of the 190 pixels of travel is 95, the thumb's left edge. It then covers 95 to 105, so
    // the pixel at 100 is red.
    EXPECT_EQ (rig.slider.getThumbPosition (0.5), juce::Point<float> (95.0f, 0.0f));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 100, 10), juce::Colours::red));
}

TEST (StylableImageLinearSliderComponent, AnIntervalKeepsTheRequestedValueAsAHalfThumb)
{
    ImageSlider rig (Params{{"interval", "0.1"}});
    // The value snaps to the nearest step, 0.3, while the take-over value keeps the 0.34 that was
    // asked for.
    rig.slider.setValue (0.34, juce::dontSendNotification);
    EXPECT_NEAR (rig.slider.getValue(), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ (rig.slider.getTakeOverValue(), 0.34);

    // The full thumb at 0.3 (x 57..67), the half one at 0.34 (x 64.6..74.6): its right part is a blend.
    const auto half = pixelOfWidget (rig.slider, 72, 10);
    EXPECT_GT (half.getRed(), 100);
    EXPECT_GT (half.getBlue(), 100);
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 60, 10), juce::Colours::red));

    // With the take-over value equal to the value there is no half thumb, and x 72 lies outside
    // the full thumb's 57 to 67.
    rig.slider.setTakeOverValue (0.3);
    EXPECT_TRUE (coloursAlike (pixelOfWidget (rig.slider, 72, 10), juce::Colours::blue));
}

TEST (StylableImageLinearSliderComponent, ADragBetweenStepsKeepsTheRequestAsAHalfThumb)
{
    ImageSlider rig (Params{{"interval", "0.1"}});
    rig.slider.addToDesktop (0);
    rig.slider.mouseDown (skin_testing::mouseEventAt (rig.slider, {5.0f, 10.0f}));
    // With the thumb's centre under the mouse, x 68 means about (68 - 5) / 190 = 0.33. The value
    // snaps to 0.3 and the take-over value keeps the request, hence the bounds around 0.33.
    rig.slider.mouseDrag (skin_testing::mouseEventAt (rig.slider, {68.0f, 10.0f}));
    rig.slider.mouseUp (skin_testing::mouseEventAt (rig.slider, {68.0f, 10.0f}));

    EXPECT_NEAR (rig.slider.getValue(), 0.3, 1e-9);
    EXPECT_GT (rig.slider.getTakeOverValue(), 0.31);
    EXPECT_LT (rig.slider.getTakeOverValue(), 0.35);
}

TEST (StylableImageLinearSliderComponent, WithoutAThumbImageNoThumbIsDrawn)
{
    LayoutComponentStyle style;
    style.backgroundColor = juce::Colours::blue;
    StylableImageLinearSliderComponent slider;
    slider.initialise (style, {}, nullptr, nullptr, &*widgetElement ("slider-horizontal"));
    slider.setBounds (0, 0, 200, 20);
    slider.setValue (0.5, juce::dontSendNotification);

    // Without an image the thumb has no width to subtract, so the value 1 lies at the full 200.
    EXPECT_EQ (slider.getThumbPosition (1.0), juce::Point<float> (200.0f, 0.0f));
    for (const auto x : {1, 100, 199})
        EXPECT_TRUE (coloursAlike (pixelOfWidget (slider, x, 10), juce::Colours::blue)) << x;
}

TEST (StylableImageLinearSliderComponent, ADragSetsTheValueAndTellsTheListeners)
{
    ImageSlider rig;
    rig.slider.addToDesktop (0);
    rig.slider.setVisible (true);

    rig.slider.mouseDown (skin_testing::mouseEventAt (rig.slider, {5.0f, 10.0f}));
    // By the same reckoning x 150 is about 0.76; the bounds are loose so that the exact mapping of
    // the mouse does not matter.
    rig.slider.mouseDrag (skin_testing::mouseEventAt (rig.slider, {150.0f, 10.0f}));
    rig.slider.mouseUp (skin_testing::mouseEventAt (rig.slider, {150.0f, 10.0f}));

    EXPECT_GT (rig.slider.getValue(), 0.6);
    EXPECT_LT (rig.slider.getValue(), 0.9);
    EXPECT_GE (rig.ear.applied, 1);
    EXPECT_NEAR (rig.slider.getTakeOverValue(), rig.slider.getValue(), 0.0005);
    // The JUCE listener may be told through the message queue, so it runs before that count is
    // read.
    testing_support::drainMessages();
    EXPECT_GE (rig.ear.told, 1);
}

TEST (StylableImageLinearSliderComponent, APositionParameterSetsTheValueAndTheDoubleClickReturn)
{
    ImageSlider rig (Params{{"position", "0.5"}});
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.5);
    EXPECT_TRUE (rig.slider.isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (rig.slider.getDoubleClickReturnValue(), 0.5);

    // defaultPosition sets only the value a double click returns to, while position above also
    // sets the current one. The slider therefore still stands at 0.
    ImageSlider velocity (Params{{"velocityBased", "true"}, {"defaultPosition", "0.2"}});
    EXPECT_TRUE (velocity.slider.getVelocityBasedMode());
    EXPECT_DOUBLE_EQ (velocity.slider.getDoubleClickReturnValue(), 0.2);
    EXPECT_DOUBLE_EQ (velocity.slider.getValue(), 0.0);
}

TEST (StylableImageLinearSliderComponent, AValueFromAnotherThreadIsAppliedOnTheMessageThread)
{
    ImageSlider rig;
    // A thread of our own, joined: the toolkit's self-deleting launched thread races its own start.
    std::thread other ([&] { rig.slider.setValue (0.7, juce::sendNotificationSync); });
    // After the join the call has returned, yet the value is unchanged: even with a synchronous
    // notification the change is handed to the message thread, which has not dispatched anything
    // yet. The wait below lets it do so, and each listener hears of it once.
    other.join();
    EXPECT_DOUBLE_EQ (rig.slider.getValue(), 0.0);

    EXPECT_TRUE (testing_support::waitUntil ([&] { return rig.slider.getValue() > 0.69; }));
    EXPECT_EQ (rig.ear.told, 1);
    EXPECT_EQ (rig.ear.applied, 1);
}

} // namespace linear_slider_test
