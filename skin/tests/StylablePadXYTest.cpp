/*
 * These tests exercise a pad whose puck is moved by the mouse or by control values, with one
 * slider for each axis holding the position. A mouse move places the puck, sets both sliders and
 * tells their listeners; a control value moves the puck but tells no slider listener. The Pad
 * fixture loads a skin, builds the pad from XML and attaches a counter to each slider. Positions
 * follow from the travel: the pad's size, the puck's size and the part of the puck that must stay
 * on screen.
 */
#include "skin/widgets/StylablePadXY.h"

#include "skin/tests/support/StyledProgramSkin.h"
#include "skin/tests/support/WidgetSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace pad_test
{

using control::ControlValue;
using maquillage::StylablePadXY;
using skin_testing::mouseEventAt;

/** Counts the changes a slider tells its listeners of. */
struct AxisEar : juce::Slider::Listener
{
    // Counts calls only, so a test can tell a silent update from one that was announced.
    void sliderValueChanged (juce::Slider*) override { ++told; }
    int told = 0;
};

const control::ControlAddress xAddress (control::ControlAddress::modifierTag, 1);
const control::ControlAddress yAddress (control::ControlAddress::modifierTag, 2);

/** The attribute with the two axis addresses, and a third when asked. */
juce::String addressList (const char* attribute, bool third = false)
{
    // Gives attribute="x;y" followed by a space, so that several lists can be joined into one tag.
    // The optional third entry makes a list too long for two axes.
    return juce::String (attribute) + "=\"" + xAddress.toString() + ";" + yAddress.toString() +
           (third ? ";" + xAddress.toString() : juce::String()) + "\" ";
}

// Built from the two addresses above at start-up, so it must stay below them: objects in one
// source file are initialised in the order of their definitions.
const juce::String kAddresses =
    addressList ("controlAddressIn") + addressList ("onValueChangedControlAddressOut");

/** A pad of 200 by 100 with a puck of 20 by 10 (the "puck" class) and the params given. */
struct Pad
{
    // The pin is written before the params, and a test can replace it to build a pad without a
    // puck.
    explicit Pad (const juce::String& params = {}, const juce::String& attributes = kAddresses,
                  const juce::String& pin = R"(<pad-pin id="puck" class="puck" )"
                                            R"(onLeftMouseDownControlAddressOut="/down"/>)")
        : element (juce::parseXML ("<pad " + attributes + ">" + pin + params + "</pad>"))
    {
        // Runs after the members are built, so the skin with the "puck" entry is already loaded
        // when the pad reads its pin. The bounds come next because the puck's position depends on
        // the pad's size.
        pad.initialise ({}, {}, nullptr, nullptr, element.get());
        pad.setBounds (0, 0, 200, 100);
        pad.getXSlider().addListener (&xEar);
        pad.getYSlider().addListener (&yEar);
    }

    juce::Point<int> puckCentre() { return pad.getPuck().getBounds().getCentre(); }

    // The order of the members matters: the skin is loaded before the pad is built and outlives
    // it.
    skin_testing::StyledProgramSkin skin{"<puck width='20' height='10'/>"};
    std::unique_ptr<juce::XmlElement> element;
    StylablePadXY pad;
    AxisEar xEar, yEar;
};

// With the whole puck kept on screen, its top left corner can travel 200 - 20 = 180 across and 100
// - 10 = 90 down.
TEST (StylablePadXY, AClickPutsThePuckThereAndADragKeepsItInside)
{
    Pad rig (R"(<param name="onScreenMinimumProportion" value="1"/>)");
    ASSERT_TRUE (rig.pad.hasPuck());
    EXPECT_EQ (rig.pad.getPuck().getComponentID(), "puck");
    EXPECT_EQ (rig.puckCentre(), juce::Point<int> (100, 50));

    // The puck centres on the click, so its top left corner is at (40, 25). That gives x = 40 /
    // 180, about 0.222, and y = 1 - 25 / 90, about 0.722, as the vertical value grows upwards.
    rig.pad.mouseDown (mouseEventAt (rig.pad, {50.0f, 30.0f}));
    EXPECT_EQ (rig.puckCentre(), juce::Point<int> (50, 30));
    EXPECT_NEAR (rig.pad.getXSlider().getValue(), 40.0 / 180.0, 0.001);
    EXPECT_NEAR (rig.pad.getYSlider().getValue(), 1.0 - 25.0 / 90.0, 0.001);

    // A point far outside to the top right is limited to the corner (180, 0), where both values
    // are exactly 1.
    rig.pad.mouseDrag (mouseEventAt (rig.pad, {400.0f, -50.0f}));
    rig.pad.mouseUp (mouseEventAt (rig.pad, {400.0f, -50.0f}));
    EXPECT_EQ (rig.pad.getPuck().getBounds(), juce::Rectangle<int> (180, 0, 20, 10));
    EXPECT_DOUBLE_EQ (rig.pad.getXSlider().getValue(), 1.0);
    EXPECT_DOUBLE_EQ (rig.pad.getYSlider().getValue(), 1.0);
    // Pending messages are delivered before the counts are read. The test asks for at least one
    // call per axis, not one per move.
    testing_support::drainMessages();
    EXPECT_GE (rig.xEar.told, 1);
    EXPECT_GE (rig.yEar.told, 1);
}

// When half of the puck may leave the pad, its left edge runs from -10 to 190 and its centre from
// 0 to 200. For v = 0.25 the centre is at (50, 75).
TEST (StylablePadXY, AtHalfOnScreenTheCentreReachesTheEdges)
{
    Pad rig (R"(<param name="onScreenMinimumProportion" value="0.5"/>)");
    for (const auto v : {0.0, 0.25, 1.0})
    {
        rig.pad.setControlValue (xAddress, ControlValue (ControlValue::normalTag, v));
        rig.pad.setControlValue (yAddress, ControlValue (ControlValue::normalTag, v));
        const auto centre = rig.puckCentre();
        EXPECT_NEAR (centre.x, 200 * v, 1) << v;
        EXPECT_NEAR (centre.y, 100 * (1 - v), 1) << v; // the vertical value 1 is the top
        // Laying out again at the same size must put the puck back where its values say, without
        // drift.
        rig.pad.resized();
        EXPECT_EQ (rig.puckCentre(), centre) << v;
    }
    testing_support::drainMessages();
    // Values that arrive as control values must not be reported as user moves; the messages are
    // drained first so that a late call would be counted too.
    EXPECT_EQ (rig.xEar.told + rig.yEar.told, 0);
}

TEST (StylablePadXY, ADoubleClickOnThePuckSetsTheDefaultPosition)
{
    {
        Pad rig (R"(<param name="defaultPosition" value="0.5,1"/>)");
        EXPECT_EQ (rig.pad.getDefaultPosition(), juce::Point<double> (0.5, 1.0));
        // The double click sets the sliders to the default. The puck's place is checked only after
        // the control values below have come back.
        rig.pad.getPuck().mouseDoubleClick (mouseEventAt (rig.pad.getPuck(), {2.0f, 2.0f}));
        EXPECT_DOUBLE_EQ (rig.pad.getXSlider().getValue(), 0.5);
        EXPECT_DOUBLE_EQ (rig.pad.getYSlider().getValue(), 1.0);

        // The controls report back, and the puck goes to the top centre.
        rig.pad.setControlValue (xAddress, ControlValue (ControlValue::normalTag, 0.5));
        rig.pad.setControlValue (yAddress, ControlValue (ControlValue::normalTag, 1.0));
        // No onScreenMinimumProportion is given here, yet the puck's top is at 0 and not at -5, so
        // by default the whole puck stays inside.
        EXPECT_EQ (rig.pad.getPuck().getBounds(), juce::Rectangle<int> (90, 0, 20, 10));
    }

    // One skin at a time: each pad below loads its own.
    for (const auto* odd : {"0.5", "0.5,1,2", ""})
    {
        // Anything but two numbers, so one, three or an empty text, leaves the default position at
        // (-1, -1), outside the 0 to 1 range of real positions.
        Pad none (juce::String (R"(<param name="defaultPosition" value=")") + odd + "\"/>");
        EXPECT_EQ (none.pad.getDefaultPosition(), juce::Point<double> (-1.0, -1.0)) << odd;
    }
}

TEST (StylablePadXY, WithoutAPinThereIsNoPuckAndTheParamsAreStillRead)
{
    Pad rig (R"(<param name="onScreenMinimumProportion" value="0.25"/>)", kAddresses, "<block/>");
    EXPECT_FALSE (rig.pad.hasPuck());
    EXPECT_DOUBLE_EQ (rig.pad.getOnScreenMinimumProportion(), 0.25);
    // Pressing and releasing without a puck must simply do nothing.
    rig.pad.mouseDown (mouseEventAt (rig.pad, {50.0f, 30.0f}));
    rig.pad.mouseUp (mouseEventAt (rig.pad, {50.0f, 30.0f}));
}

// Both lists must hold exactly two addresses, or neither is used. The cases are a missing out
// list, an in list with one entry, and three entries in both. The mouse still moves the puck,
// since that needs no address.
TEST (StylablePadXY, OddAddressListsBindNothingAndThePuckStillMoves)
{
    for (const auto& attributes :
         {addressList ("controlAddressIn"),
          "controlAddressIn=\"" + xAddress.toString() + "\" " +
              addressList ("onValueChangedControlAddressOut"),
          addressList ("controlAddressIn", true) + addressList ("onValueChangedControlAddressOut", true)})
    {
        Pad rig ({}, attributes);
        EXPECT_TRUE (rig.pad.getXNode().getControlAddresses().isEmpty()) << attributes;
        EXPECT_TRUE (rig.pad.getYNode().valueChangedAddressesOut.isEmpty()) << attributes;
        rig.pad.mouseDown (mouseEventAt (rig.pad, {50.0f, 30.0f}));
        EXPECT_EQ (rig.puckCentre(), juce::Point<int> (50, 30)) << attributes;
    }
}

// The travel is 20 - 20 = 0 and 10 - 10 = 0, so working out a value from the position would divide
// by zero. The sliders must keep their values.
TEST (StylablePadXY, AMoveWithoutTravelSetsNothing)
{
    // A puck as wide and high as the pad, wholly inside it, has nowhere to go.
    Pad rig (R"(<param name="onScreenMinimumProportion" value="1"/>)");
    rig.pad.setBounds (0, 0, 20, 10);
    rig.pad.getXSlider().setValue (0.3, juce::dontSendNotification);
    rig.pad.mouseDown (mouseEventAt (rig.pad, {5.0f, 5.0f}));
    // Moves the puck directly, without the mouse, which must not set a value either when there is
    // no travel.
    rig.pad.getPuck().setTopLeftPosition (3, 0);
    EXPECT_DOUBLE_EQ (rig.pad.getXSlider().getValue(), 0.3);
    EXPECT_FALSE (std::isnan (rig.pad.getYSlider().getValue()));
}

TEST (StylablePadXY, ItsNodeSendsThePucksPressCommands)
{
    Pad rig;
    EXPECT_EQ (rig.pad.getPuckNode().leftDownAddressOut, "/down");
    maquillage::LayoutComponent node;
    // Adding the pad to a layout node hands the puck's press address on to that node.
    node.addAndMakeVisible (rig.pad);
    EXPECT_EQ (node.leftDownAddressOut, "/down");
    EXPECT_DOUBLE_EQ (rig.pad.getControlValue (yAddress).getNormal(), rig.pad.getYSlider().getValue());
    // The pad belongs to the fixture, and the node, declared later, is destroyed first; taking the
    // pad out ends the link while both still exist.
    node.removeChildComponent (&rig.pad);
}

} // namespace pad_test
