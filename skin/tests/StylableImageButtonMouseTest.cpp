// Built outside the unity build: it presses the real mouse through XTest, so that the presses, drags and
// releases come through the window system as the performer's do.

#include "skin/tests/support/StateSkin.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include "control/ControlState.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

// Last: Xlib defines macros that other headers trip over.
#include "skin/tests/support/XTestMouse.h"

namespace
{

using control::ControlState;
using control::ControlValue;
using maquillage::StylableImageButtonComponent;
using skin_testing::KindControls;
using skin_testing::StateSkin;
using skin_testing::XTestMouse;
using Types = control::ControlAction::Types;

/** Counts the clicks of one button. */
struct ClickEar : juce::Button::Listener
{
    // Counts clicks only; a change of state is looked up on the button itself.
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

/** A button element bound to the control, with one parameter. */
juce::String boundButton (const char* id, const char* control, const char* param, const char* value)
{
    // The texts go into the markup as they are, inside single quotes, so none of them may hold a
    // quote or other markup characters.
    return juce::String ("<button id='") + id + "' controlAddress='" + control +
           "' width='60' height='20'><param name='" + param + "' value='" + value + "'/></button>";
}

/** Three buttons of one mouse group in a row, and a fourth of the group in a panel beside the row. */
struct GroupRows
{
    // Lays the buttons out so that the fourth is next to the third on screen but has another
    // parent. The row covers x 0 to 120 of the window and the panel 120 to 240, which lets a drag
    // cross from one to the other while the depth of the group search decides whether it counts.
    GroupRows (bool broadcast, int maxDeepSearch)
    {
        window.setBounds (100, 300, 240, 40);
        row.setBounds (0, 0, 120, 40);
        side.setBounds (120, 0, 120, 40);
        window.addAndMakeVisible (row);
        window.addAndMakeVisible (side);
        for (int i = 0; i < 4; ++i)
        {
            auto element = skin_testing::widgetElement ("button");
            auto* param = element->createNewChildElement ("param");
            param->setAttribute ("name", "mouseGroup");
            param->setAttribute ("value", "pads");
            // How many parents up the group is looked for: 1 finds buttons under the same parent,
            // 2 goes by way of the window and finds those in the panel as well.
            param->setAttribute ("maxDeepSearch", maxDeepSearch);
            param->setAttribute ("dragCanBroadcastMouseUpEvent", broadcast);
            buttons[i].initialise ({}, {}, nullptr, nullptr, &*element);
            buttons[i].addListener (&ears[i]);
            (i < 3 ? row : side).addAndMakeVisible (buttons[i]);
            // The remainder puts the fourth button at 0 within its own panel, which is 120 in the
            // window, directly after the third at 80.
            buttons[i].setBounds ((i % 3) * 40, 10, 40, 20);
        }
        window.addToDesktop (0);
        window.setVisible (true);
    }

    // Given in screen coordinates, since the real pointer knows nothing of components.
    juce::Point<int> centreOf (int index) { return buttons[index].getScreenBounds().getCentre(); }

    juce::Component window, row, side;
    StylableImageButtonComponent buttons[4];
    ClickEar ears[4];
};

} // namespace

TEST (StylableImageButtonMouse, APressClicksOnTheWayDownAndSendsTheButtonsValueOrStep)
{
    XTestMouse mouse;
    ASSERT_NE (mouse.display, nullptr);
    skin_testing::ActionRig rig;

    using V = ControlValue;
    // Each row pairs an element with the single action its press must send. The last one shows
    // that a negative step turns into a subtraction of its size: -0.1 is sent as subNormal with
    // 0.1.
    const std::pair<juce::String, juce::String> cases[] = {
        {boundButton ("two", "integer", "controlValue", "2"),
         KindControls::expected ("integer", Types::setInteger, V (V::integerTag, 2))},
        {boundButton ("half", "normal", "controlValue", "0.5"),
         KindControls::expected ("normal", Types::setNormal, V (V::normalTag, 0.5))},
        {boundButton ("down", "normal", "normalControlValueDelta", "-0.1"),
         KindControls::expected ("normal", Types::subNormal, V (V::normalTag, 0.1))},
    };
    for (const auto& [element, expected] : cases)
    {
        SCOPED_TRACE (element);
        auto node = rig.node (std::make_unique<StylableImageButtonComponent>(), element);
        auto* button = dynamic_cast<StylableImageButtonComponent*> (node->getComponent());
        ASSERT_NE (button, nullptr);
        ClickEar ear;
        button->addListener (&ear);
        node->setBounds (100, 100, 60, 20);
        // The node gets the place on screen and the button fills it, so the centre of the button
        // is a point that surely hits it.
        button->setBounds (node->getLocalBounds());
        node->addToDesktop (0);
        node->setVisible (true);
        // The window system maps a window in its own time, and a press made before then would land
        // on whatever is there.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return mouse.isViewable (*node); }));

        mouse.moveTo (button->getScreenBounds().getCentre());
        mouse.left (true);
        // Gathers everything taken during the polling and after the release. Comparing the whole
        // list with one expected action at the end therefore catches both a missing and a surplus
        // one.
        juce::StringArray sent;
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                sent.addArray (rig.controls.take());
                return !sent.isEmpty();
            }));
        // Read while the mouse button is still held, so this click can only come from the press.
        EXPECT_EQ (ear.clicks, 1) << "clicked before the release";
        mouse.left (false);
        // The release travels through the server, so it gets time to arrive before the second look
        // at what was sent.
        testing_support::drainMessages (std::chrono::milliseconds (30));
        sent.addArray (rig.controls.take());
        EXPECT_EQ (sent, juce::StringArray (expected)) << "the release sends nothing";
        EXPECT_EQ (ear.clicks, 1);
        // The ear lives only for this pass and is destroyed before the node, so it leaves the
        // button's list first.
        button->removeListener (&ear);
    }
}

TEST (StylableImageButtonMouse, AButtonThatIsNotEditableLeavesThePressToWhatLiesBeneath)
{
    XTestMouse mouse;
    ASSERT_NE (mouse.display, nullptr);

    // The parent doubles as the thing beneath: when the child refuses the hit test, the toolkit
    // offers the press to the component that holds it.
    struct Beneath : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { ++presses; }
        int presses = 0;
    } beneath;
    StylableImageButtonComponent button;
    button.initialise ({}, {}, nullptr, nullptr,
                       &*skin_testing::widgetElement ("button", {{"editable", "false"}}));
    ClickEar ear;
    button.addListener (&ear);
    beneath.setBounds (100, 400, 80, 40);
    beneath.addAndMakeVisible (button);
    button.setBounds (10, 10, 60, 20);
    beneath.addToDesktop (0);
    beneath.setVisible (true);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return mouse.isViewable (beneath); }));

    mouse.moveTo (button.getScreenBounds().getCentre());
    mouse.left (true);
    // The press reaching the parent also proves that it was delivered, so the zero clicks checked
    // below are not just an early look.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return beneath.presses == 1; }));
    mouse.left (false);
    EXPECT_EQ (ear.clicks, 0);
    EXPECT_FALSE (button.hitTest (30, 10));
}

TEST (StylableImageButtonMouse, APressSlidesOverTheMembersOfItsMouseGroup)
{
    XTestMouse mouse;
    ASSERT_NE (mouse.display, nullptr);

    for (const bool broadcast : {true, false})
    {
        SCOPED_TRACE (broadcast ? "broadcasting the release" : "releasing at once");
        // Each pass has a window of its own, destroyed at the end of the pass, so neither counts
        // nor pressed states carry over to the other mode.
        GroupRows rows (broadcast, 1);
        ASSERT_TRUE (testing_support::waitUntil ([&] { return mouse.isViewable (rows.window); }));
        auto& [a, b, c, d] = rows.buttons;

        mouse.moveTo (rows.centreOf (0));
        mouse.left (true);
        // Both conditions are awaited together, because the drag must not begin before the first
        // button has taken the press.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return rows.ears[0].clicks == 1 && a.isDown(); }));

        mouse.dragTo (rows.centreOf (1));
        EXPECT_TRUE (testing_support::waitUntil ([&] { return rows.ears[1].clicks == 1 && b.isDown(); }));
        EXPECT_EQ (a.isDown(), broadcast) << "the first stays shown down only when broadcasting";

        mouse.dragTo (rows.centreOf (2));
        EXPECT_TRUE (testing_support::waitUntil ([&] { return rows.ears[2].clicks == 1 && c.isDown(); }));
        EXPECT_FALSE (b.isDown());

        // With one level of search only the row's own buttons take the press over.
        mouse.dragTo (rows.centreOf (3));
        // Leaving the last member releases it even though no other button takes over, so the press
        // is then held by none of the group except, when broadcasting, the first.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !c.isDown(); }));
        EXPECT_EQ (rows.ears[3].clicks, 0);
        EXPECT_FALSE (d.isDown());

        mouse.left (false);
        // Matters only for the broadcasting pass, where the first button has been shown down all
        // along; in the other it came up at the first slide.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return !a.isDown(); }));
        EXPECT_EQ (rows.ears[0].clicks, 1);
        EXPECT_EQ (rows.ears[1].clicks, 1);
        EXPECT_EQ (rows.ears[2].clicks, 1);
    }

    // Two levels reach the panel beside the row.
    GroupRows rows (true, 2);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return mouse.isViewable (rows.window); }));
    mouse.moveTo (rows.centreOf (0));
    mouse.left (true);
    // Goes straight from the first button to the fourth. With one level this drag would end
    // without a click there, as the loop above shows.
    mouse.dragTo (rows.centreOf (3));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return rows.ears[3].clicks == 1; }));
    EXPECT_TRUE (rows.buttons[3].isDown());
    mouse.left (false);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !rows.buttons[3].isDown(); }));
}

TEST (StylableImageButtonMouse, StatesFromTheControlCentreShowWithoutClickingOrSending)
{
    using V = ControlValue;
    struct Case
    {
        const char* name;
        juce::String button;
        std::vector<ControlState> states;
        // The toggle state expected once the last of the posted states has been applied.
        bool toggled;
    };
    // The controls are named after their kinds, so one name gives both the address and the sort of
    // value it takes.
    const auto stateOf = [] (const char* control, const V& value)
    { return ControlState (KindControls::address (KindControls::idOf (control)), value); };
    const std::vector<Case> cases{
        {"logic",
         "<button id='b' controlAddress='logic' width='60' height='20'/>",
         {stateOf ("logic", V (V::logicTag, true))},
         true},
        {"integer at the value",
         boundButton ("b", "integer", "controlValue", "2"),
         {stateOf ("integer", V (V::integerTag, 2))},
         true},
        {"integer elsewhere",
         boundButton ("b", "integer", "controlValue", "2"),
         {stateOf ("integer", V (V::integerTag, 3))},
         false},
        {"normal at the value",
         boundButton ("b", "normal", "controlValue", "0.5"),
         {stateOf ("normal", V (V::normalTag, 0.5))},
         true},
        {"real at the value",
         boundButton ("b", "real", "realControlValue", "1.5"),
         {stateOf ("real", V (V::realTag, 1.5))},
         true},
        {"string at the value",
         boundButton ("b", "string", "stringControlValue", "Loop"),
         {stateOf ("string", V (V::stringTag, "Loop"))},
         true},
        {"another kind compared with the value at the end",
         boundButton ("b", "real", "controlValue", "2"),
         {stateOf ("real", V (V::realTag, 7.5))},
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StateSkin skin (c.button);
        ASSERT_EQ (skin.loaded, 0);
        auto* button = skin.widget<StylableImageButtonComponent> ("b");
        ASSERT_NE (button, nullptr);
        ClickEar ear;
        button->addListener (&ear);
        // Starts from the opposite state, so each row, including those expecting false, has to see
        // a real change made by the posted state. No notification goes out, which keeps the click
        // count at zero.
        button->setToggleState (!c.toggled, juce::dontSendNotification);

        for (const auto& state : c.states)
            skin.rig.centre.postState (state);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return button->getToggleState() == c.toggled; }));
        // Lets the remaining messages run, then checks again: a state that was right for a moment
        // and flipped back would be caught, as would a late click or an action sent in return.
        skin.rig.settle();
        EXPECT_EQ (button->getToggleState(), c.toggled);
        EXPECT_EQ (ear.clicks, 0);
        EXPECT_TRUE (skin.rig.controls.take().isEmpty()) << "nothing goes back";
        button->removeListener (&ear);
    }

    // A trigger shows the button down for a moment, without a click.
    StateSkin skin ("<button id='b' controlAddress='trigger' width='60' height='20'/>");
    auto* button = skin.widget<StylableImageButtonComponent> ("b");
    ASSERT_NE (button, nullptr);
    ClickEar ear;
    button->addListener (&ear);
    skin.rig.centre.postState (stateOf ("trigger", V (V::triggerTag)));
    // Seeing the button down must come first, because it is up at the start and the next condition
    // alone would hold before the trigger had arrived.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return button->isDown(); }));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !button->isDown(); }));
    EXPECT_EQ (ear.clicks, 0);
    button->removeListener (&ear);
}
