/*
 * Tests a rotary knob that draws its value as an arc seen through a mask image. Angles are given
 * in multiples of pi, clockwise from twelve o'clock, with a default range from 1.2 to 2.8. The
 * tests go from the angle arithmetic to the rendered arc and its take-over ghost, then to the
 * style of the default position and the popover. The popover follows value changes and belongs to
 * the knob.
 */
#include "skin/widgets/StylableDrawableRotarySliderComponent.h"

#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/widgets/StylableCalloutBox.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace drawable_knob_test
{

using maquillage::LayoutComponentStyle;
using maquillage::StylableDrawableRotarySliderComponent;
using skin_testing::widgetElement;

constexpr auto pi = juce::MathConstants<float>::pi;

/** A knob of 20 by 20 whose arc shows through an opaque mask, in red. */
struct Knob
{
    // The style is taken by value so that the mask and the colour can be added to whatever a test
    // passes in. The mask has the size of the knob, so one mask pixel covers one knob pixel.
    explicit Knob (LayoutComponentStyle style = {}, const juce::XmlElement* element = nullptr)
    {
        source.addImage ("mask.png", 20, 20, juce::Colours::black);
        style.buttonMask = juce::String ("mask.png");
        style.color = juce::Colours::red;
        const auto plain = widgetElement ("slider-rotary-drawable");
        knob.initialise (style, {}, &source, nullptr, element != nullptr ? element : plain.get());
        knob.setBounds (0, 0, 20, 20);
    }

    // Declared before the knob, so it is destroyed after it and the knob never outlives its image
    // source.
    skin_testing::ColourImageSkinSource source;
    StylableDrawableRotarySliderComponent knob;
};

TEST (StylableDrawableRotarySliderComponent, TheArcsOriginMovesAFullTurnBeyondHalfATurn)
{
    struct Case
    {
        float origin, start, angle, expected;
    };
    // From origin 0 an angle of 2.8 is 2.8 away, but only 0.8 from 2.0, the same direction one
    // turn on, so the origin moves there. At 0.9 the distance is below half a turn and the origin
    // stays. It also stays in the two cases where it equals the start, however far the angle is.
    for (const auto& c : {Case{0.0f, 1.2f, 2.8f, 2.0f}, Case{0.0f, 0.0f, 2.8f, 0.0f},
                          Case{0.0f, 1.2f, 0.9f, 0.0f}, Case{1.2f, 1.2f, 2.8f, 1.2f}})
    {
        LayoutComponentStyle style;
        style.buttonAngleOrigin = c.origin;
        style.buttonAngleStart = c.start;
        Knob rig (style);
        EXPECT_FLOAT_EQ (rig.knob.arcOriginFor (c.angle * pi), c.expected * 3.1415927f)
            << c.origin << c.angle;
    }
}

TEST (StylableDrawableRotarySliderComponent, TheArcIsRenderedAtTheScaleAndDrawnIntoTheSlider)
{
    Knob rig;
    rig.knob.setValue (1.0, juce::dontSendNotification);
    // The scale of 2 turns the 20 by 20 knob into an image of 40 by 40.
    const auto arc = rig.knob.renderArc (juce::Colours::red, rig.knob.getAngles().at (1.0), 2.0f);
    EXPECT_EQ (arc.getWidth(), 40);
    EXPECT_EQ (arc.getHeight(), 40);
    // At 9 o'clock the arc from 1.2 to 2.8 turns of pi covers the slider's left edge, not its bottom.
    EXPECT_GT (arc.getPixelAt (2, 20).getRed(), 200);
    // Six o'clock is at 1.0 or 3.0, both outside the range from 1.2 to 2.8, so this point stays
    // empty even at full value.
    EXPECT_EQ (arc.getPixelAt (20, 38).getAlpha(), 0);
    // The same spot as (2, 20) in the image at scale 2.
    EXPECT_GT (skin_testing::pixelOfWidget (rig.knob, 1, 10).getRed(), 200);
}

TEST (StylableDrawableRotarySliderComponent, TheTakeOverArcIsBrighter)
{
    Knob rig;
    rig.knob.setValue (0.0, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (rig.knob.getTakeOverValue(), 0.0);
    // Nothing is drawn here at value 0, so the colour found below can come only from the take-over
    // arc.
    EXPECT_EQ (skin_testing::pixelOfWidget (rig.knob, 1, 10).getAlpha(), 0);
    rig.knob.setTakeOverValue (1.0);
    const auto ghost = skin_testing::pixelOfWidget (rig.knob, 1, 10);
    EXPECT_TRUE (skin_testing::coloursAlike (ghost, juce::Colours::red.brighter (0.6f)));
}

TEST (StylableDrawableRotarySliderComponent, TheDefaultPositionStyleHoldsWhileItRestsThere)
{
    skin_testing::StyledProgramSkin skin ("<resting color='#00ff00'/>");
    ASSERT_EQ (skin.loaded, 0);
    Knob rig ({}, &*widgetElement ("slider-rotary-drawable",
                                   {{"defaultPosition", "0.5"}, {"defaultPositionStyleClass", "resting"}}));
    // 0.5 is the default position named in the element, and the knob has to notice it although no
    // listener is notified.
    rig.knob.setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (rig.knob.isAtDefaultPosition());
    rig.knob.setValue (0.75, juce::dontSendNotification);
    EXPECT_FALSE (rig.knob.isAtDefaultPosition());
}

TEST (StylableDrawableRotarySliderComponent, AChangeShowsThePopoverUntilTheTimeoutAndItGoesWithTheKnob)
{
    skin_testing::StyledProgramSkin skin ("<pop width='60' height='30'/>");
    ASSERT_EQ (skin.loaded, 0);
    const auto element =
        juce::parseXML (R"(<slider-rotary-drawable><param name="popoverHideTimeout" value="100"/>)"
                        R"(<popover class="pop"><block id="inside"/></popover></slider-rotary-drawable>)");
    juce::Component panel;
    auto rig = std::make_unique<Knob> (LayoutComponentStyle(), element.get());
    panel.setBounds (200, 200, 100, 100);
    panel.addAndMakeVisible (rig->knob);
    panel.addToDesktop (0);
    panel.setVisible (true);
    EXPECT_EQ (rig->knob.getPopoverHideTimeout(), 100);

    // A safe pointer turns null when its component is deleted, which lets the last check see that
    // the box went with the knob.
    const juce::Component::SafePointer<maquillage::StylableCalloutBox> box (rig->knob.getPopover());
    ASSERT_NE (box.getComponent(), nullptr);
    EXPECT_FALSE (box->isVisible());
    // Taken before the change, so the measured time includes the whole timeout. The lower limit is
    // 90 and not 100, which leaves room for the coarseness of timers.
    const auto shownAt = juce::Time::getMillisecondCounter();
    // The popover reacts to the value itself: it opens although notification is turned off.
    rig->knob.setValue (0.5, juce::dontSendNotification);
    EXPECT_TRUE (box->isVisible());
    EXPECT_FALSE (box->isCurrentlyModal());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !box->isVisible(); }));
    EXPECT_GE (juce::Time::getMillisecondCounter() - shownAt, 90u);

    rig.reset();
    EXPECT_EQ (box.getComponent(), nullptr);
}

TEST (StylableDrawableRotarySliderComponent, APopoverWithoutChildrenIsIgnored)
{
    skin_testing::StyledProgramSkin skin ("<pop width='60' height='30'/>");
    const auto element =
        juce::parseXML (R"(<slider-rotary-drawable><popover class="pop"/><param name="start"/>)"
                        R"(<param value="1"/></slider-rotary-drawable>)");
    // The popover names an existing style but has no children, so no box is made and the value
    // change below must work without one. The two parameters are each incomplete, one without a
    // value and one without a name, and the origin keeps its default of 1.2.
    Knob rig ({}, element.get());
    EXPECT_EQ (rig.knob.getPopover(), nullptr);
    rig.knob.setValue (0.5, juce::dontSendNotification);
    EXPECT_FLOAT_EQ (rig.knob.getAngles().origin, 1.2f * pi);
}

} // namespace drawable_knob_test
