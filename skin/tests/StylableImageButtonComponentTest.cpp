/*
 * Checks a skin button with synthetic mouse events, direct calls and painted pixels, so no real
 * pointer is needed. Helper structs turn a parameter list into a skin element, put the button on a
 * desktop window and attach an ear that counts clicks apart from state changes. The tests then
 * press the button or hand it control values, and read back its toggle state, text, own value or
 * colour. The rule behind many of them is that a press clicks at once, while a value coming from
 * the control side changes only what is shown. Effects that arrive through the message queue are
 * awaited before they are checked.
 */
#include "skin/widgets/StylableImageButtonComponent.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/ButtonEars.h"
#include "skin/tests/support/WidgetSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace image_button_test
{

using Params = std::vector<std::pair<juce::String, juce::String>>;

using control::ControlValue;
using maquillage::LayoutComponentStyle;
using maquillage::StylableImageButtonComponent;
using skin_testing::coloursAlike;
using skin_testing::mouseEventAt;
using skin_testing::pixelOfWidget;
using skin_testing::widgetElement;

/** Counts clicks and state changes of one button. */
struct ButtonEar : juce::Button::Listener, StylableImageButtonComponent::Listener
{
    void buttonClicked (juce::Button*) override { ++clicks; }
    void buttonStateChanged (StylableImageButtonComponent*) override { ++states; }
    int clicks = 0, states = 0;
};

/** A visible button of 40 by 20 on a window of its own, made from the parameters. */
struct ShownButton
{
    explicit ShownButton (const std::vector<std::pair<juce::String, juce::String>>& params = {},
                          const LayoutComponentStyle& style = {}, maquillage::SkinSource* source = nullptr)
    {
        // The element is a temporary that is gone at the end of this statement, so the button can
        // read it only during initialise. The listeners come afterwards and therefore miss
        // whatever initialise itself might send.
        button.initialise (style, {}, source, nullptr, &*widgetElement ("button", params));
        button.setBounds (0, 0, 40, 20);
        // The ear derives from two listener types and addListener has an overload for each, so the
        // casts pick the one that is meant.
        button.addListener (static_cast<juce::Button::Listener*> (&ear));
        button.addListener (static_cast<StylableImageButtonComponent::Listener*> (&ear));
        button.addToDesktop (0);
        button.setVisible (true);
    }

    StylableImageButtonComponent button;
    ButtonEar ear;
};

TEST (StylableImageButtonComponent, TheElementsTextShowsFromTheStartAndComesBackForAnEmptyOne)
{
    StylableImageButtonComponent button;
    // The prefix is not put before the text the element starts with, only before one set later:
    // "play" stays "play", while "stop" becomes "> stop". An empty text brings "play" back, again
    // without the prefix.
    button.initialise ({}, "play", nullptr, nullptr, &*widgetElement ("button", {{"preunit", "> "}}));
    EXPECT_EQ (button.getText(), "play") << "read before its parameters";
    EXPECT_EQ (button.getButtonText(), "play");
    button.setText ("stop");
    EXPECT_EQ (button.getText(), "> stop");
    button.setText ({});
    EXPECT_EQ (button.getText(), "play");
}

TEST (StylableImageButtonComponent, APressClicksAtOnceAndTheReleaseSendsNothing)
{
    ShownButton shown;
    shown.button.mouseDown (mouseEventAt (shown.button, {10.0f, 10.0f}));
    EXPECT_EQ (shown.ear.clicks, 1);
    EXPECT_TRUE (shown.button.isDown());
    // Only a lower bound is checked, because one press may pass through more than one change of
    // state.
    EXPECT_GE (shown.ear.states, 1);
    shown.button.mouseUp (mouseEventAt (shown.button, {10.0f, 10.0f}));
    EXPECT_EQ (shown.ear.clicks, 1);
    EXPECT_FALSE (shown.button.isDown());

    // Toggling only after "toggleable"; "click" arrives later, as a real click.
    EXPECT_FALSE (shown.button.getToggleState());
    ShownButton toggling (Params{{"toggleable", "true"}});
    toggling.button.invokeMethod ("click", {});
    // Still zero right after the call, because the click waits in the message queue; the wait
    // below lets it be delivered and then finds the state toggled.
    EXPECT_EQ (toggling.ear.clicks, 0);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return toggling.ear.clicks == 1; }));
    EXPECT_TRUE (toggling.button.getToggleState());

    ShownButton inert (Params{{"editable", "false"}});
    // A refused hit test is how the button gives up the mouse: the same point in the middle is
    // accepted by the ordinary button below.
    EXPECT_FALSE (inert.button.hitTest (10, 10));
    EXPECT_TRUE (shown.button.hitTest (10, 10));
}

TEST (StylableImageButtonComponent, TheControlsStateShowsWithoutClicking)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::String>> params;
        ControlValue value;
        bool toggled;
    };
    // Without a value of its own the button follows a logic state directly. With one it is on only
    // when kind and content both match: "2" is read as an integer and "0.5" as a normal, so a
    // normal of 2.0 does not match the integer 2, and "loop" does not match "Loop".
    const std::vector<Case> cases{
        {"logic", {}, ControlValue (ControlValue::logicTag, true), true},
        {"integer equal to the value",
         {{"controlValue", "2"}},
         ControlValue (ControlValue::integerTag, 2),
         true},
        {"integer of another value",
         {{"controlValue", "2"}},
         ControlValue (ControlValue::integerTag, 3),
         false},
        {"normal equal to the value",
         {{"controlValue", "0.5"}},
         ControlValue (ControlValue::normalTag, 0.5),
         true},
        {"normal against an integer value",
         {{"controlValue", "2"}},
         ControlValue (ControlValue::normalTag, 2.0),
         false},
        {"real", {{"realControlValue", "1.5"}}, ControlValue (ControlValue::realTag, 1.5), true},
        {"string equal",
         {{"stringControlValue", "Loop"}},
         ControlValue (ControlValue::stringTag, "Loop"),
         true},
        {"string another case",
         {{"stringControlValue", "Loop"}},
         ControlValue (ControlValue::stringTag, "loop"),
         false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A new button for each row starts switched off, so the rows expecting false show that the
        // value did not switch it on.
        ShownButton shown (c.params);
        shown.button.setControlValue ({}, c.value);
        EXPECT_EQ (shown.button.getToggleState(), c.toggled);
        EXPECT_EQ (shown.ear.clicks, 0);
    }

    // The prefix goes on before the first character is raised, so that character is "+" and "loop"
    // keeps its small letter. Without a prefix "half" becomes "Half s", and a number such as 4 has
    // nothing to raise.
    ShownButton texts (Params{{"preunit", "+"}, {"firstCharacterIsUpperCase", "true"}});
    texts.button.setControlValue ({}, ControlValue (ControlValue::stringTag, "loop"));
    EXPECT_EQ (texts.button.getText(), "+loop"); // the first character of the whole text counts
    ShownButton upper (Params{{"firstCharacterIsUpperCase", "true"}, {"unit", " s"}});
    upper.button.setControlValue ({}, ControlValue (ControlValue::integerTag, 4));
    EXPECT_EQ (upper.button.getText(), "4 s");
    upper.button.setText ("half");
    EXPECT_EQ (upper.button.getText(), "Half s");

    ShownButton flashing;
    flashing.button.setControlValue ({}, ControlValue (ControlValue::triggerTag));
    // A trigger has no lasting state to show, so the button goes down at once and comes up again
    // by itself once messages run.
    EXPECT_TRUE (flashing.button.isDown());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !flashing.button.isDown(); }));
    EXPECT_EQ (flashing.ear.clicks, 0);
}

TEST (StylableImageButtonComponent, ItStandsForItsValueElseItsToggleState)
{
    // The kind of the value follows from the parameter and its text: "2" gives an integer, "0.5" a
    // normal. A button with no value parameter answers with its toggle state as a logic value.
    ShownButton integer (Params{{"controlValue", "2"}});
    EXPECT_TRUE (integer.button.getControlValue().isInteger());
    EXPECT_EQ (integer.button.getControlValue().getInteger(), 2);
    ShownButton normal (Params{{"controlValue", "0.5"}});
    EXPECT_TRUE (normal.button.getControlValue().isNormal());
    ShownButton text (Params{{"stringControlValue", "Loop"}});
    EXPECT_EQ (*text.button.getControlValue().getString(), "Loop");
    ShownButton real (Params{{"realControlValue", "1.5"}});
    EXPECT_TRUE (real.button.getControlValue().isReal());
    ShownButton plain (Params{{"toggleState", "true"}});
    EXPECT_TRUE (plain.button.getControlValue().isLogic());
    EXPECT_TRUE (plain.button.getControlValue().getLogic());
    ShownButton step (Params{{"normalControlValueDelta", "-0.1"}});
    // The pointer is null when no step was given, so it is asserted before it is read. A normal
    // step fills only the normal slot; the general one stays null.
    ASSERT_NE (step.button.getNormalControlValueDelta(), nullptr);
    EXPECT_DOUBLE_EQ (step.button.getNormalControlValueDelta()->getNormal(), -0.1);
    EXPECT_EQ (step.button.getControlValueDelta(), nullptr);
}

TEST (StylableImageButtonComponent, PaintsItsNormalAndActiveLooks)
{
    skin_testing::ColourImageSkinSource source;
    // Both images have the button's size of 40 by 20, so the pixel read at its centre belongs to
    // the image and not to the background.
    source.addImage ("up.png", 40, 20, juce::Colours::green);
    source.addImage ("down.png", 40, 20, juce::Colours::red);

    LayoutComponentStyle style;
    style.backgroundColor = juce::Colours::blue;
    style.backgroundColorActive = juce::Colours::yellow;
    // With colours but no images the background itself tells the state. The style object is
    // extended further down for the next button, after this one has been checked.
    ShownButton coloured ({}, style, &source);
    EXPECT_TRUE (coloursAlike (pixelOfWidget (coloured.button, 20, 10), juce::Colours::blue));
    coloured.button.setControlValue ({}, ControlValue (ControlValue::logicTag, true));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (coloured.button, 20, 10), juce::Colours::yellow));

    style.buttonNormal = juce::String ("up.png");
    style.buttonDown = juce::String ("down.png");
    ShownButton imaged ({}, style, &source);
    EXPECT_TRUE (coloursAlike (pixelOfWidget (imaged.button, 20, 10), juce::Colours::green));
    imaged.button.setControlValue ({}, ControlValue (ControlValue::logicTag, true));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (imaged.button, 20, 10), juce::Colours::red));
    // Switched off again so that the red seen during the press below can come only from the press,
    // not from the toggle state.
    imaged.button.setControlValue ({}, ControlValue (ControlValue::logicTag, false));

    // A press is shown under the pointer: the "button-down-over" image.
    style.buttonDownOver = juce::String ("down.png");
    imaged.button.applyStyle (style, &source, true);
    imaged.button.mouseDown (mouseEventAt (imaged.button, {10.0f, 10.0f}));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (imaged.button, 20, 10), juce::Colours::red));
    imaged.button.mouseUp (mouseEventAt (imaged.button, {10.0f, 10.0f}));
    EXPECT_TRUE (coloursAlike (pixelOfWidget (imaged.button, 20, 10), juce::Colours::green));
}

/** Three buttons of one mouse group side by side in a parent on a window. */
struct ButtonRow
{
    explicit ButtonRow (bool broadcast)
    {
        parent.setBounds (0, 0, 120, 20);
        for (int i = 0; i < 3; ++i)
        {
            auto element = widgetElement ("button");
            // The element is built by hand because the group parameter needs further attributes
            // beside its name and value, which the plain list of pairs cannot carry. The flag is a
            // bool that setAttribute takes as an int, so it is written as 1 or 0.
            auto* param = element->createNewChildElement ("param");
            param->setAttribute ("name", "mouseGroup");
            param->setAttribute ("value", "pads");
            param->setAttribute ("maxDeepSearch", 1);
            param->setAttribute ("dragCanBroadcastMouseUpEvent", broadcast);
            buttons[i].initialise ({}, {}, nullptr, nullptr, &*element);
            // The buttons lie edge to edge from 0, 40 and 80, so x positions of 10, 50 and 90 fall
            // on the first, second and third.
            buttons[i].setBounds (i * 40, 0, 40, 20);
            buttons[i].addListener (static_cast<juce::Button::Listener*> (&ears[i]));
            parent.addAndMakeVisible (buttons[i]);
        }
        parent.addToDesktop (0);
        parent.setVisible (true);
    }

    /** A drag of the press that began on the first button, at x in the parent. */
    juce::MouseEvent dragAt (float x) { return mouseEventAt (buttons[0], {x, 10.0f}); }

    juce::Component parent;
    StylableImageButtonComponent buttons[3];
    ButtonEar ears[3];
};

TEST (StylableImageButtonComponent, APressSlidesOverItsMouseGroup)
{
    for (const bool broadcast : {true, false})
    {
        SCOPED_TRACE (broadcast ? "broadcasting" : "not broadcasting");
        ButtonRow row (broadcast);
        auto& [a, b, c] = row.buttons;

        // Each event of the gesture goes to the first button, as the toolkit keeps sending drags
        // to the component where the press began. That button has to find the one under the
        // pointer and press it. Its own left edge is at 0, so its coordinates equal those of the
        // parent.
        a.mouseDown (row.dragAt (10.0f));
        EXPECT_EQ (row.ears[0].clicks, 1);
        a.mouseDrag (row.dragAt (50.0f));
        EXPECT_EQ (row.ears[1].clicks, 1);
        EXPECT_TRUE (b.isDown());
        EXPECT_EQ (a.isDown(), broadcast); // shown down until the release only when broadcasting

        a.mouseDrag (row.dragAt (90.0f));
        EXPECT_EQ (row.ears[2].clicks, 1);
        // The member that was slid over comes up as soon as the next one takes the press, in both
        // modes; the broadcast flag changes only how long the first one is shown down.
        EXPECT_FALSE (b.isDown());
        EXPECT_TRUE (c.isDown());

        // The release also goes to the first button, which has to let go of the third one too. The
        // counts after it show that neither the release nor the way across added a click.
        a.mouseUp (row.dragAt (90.0f));
        EXPECT_FALSE (a.isDown());
        EXPECT_FALSE (c.isDown());
        EXPECT_EQ (row.ears[0].clicks, 1);
        EXPECT_EQ (row.ears[1].clicks, 1);
        EXPECT_EQ (row.ears[2].clicks, 1);
    }
}

TEST (StylableImageButtonComponent, AStateFromAnotherThreadIsShownOnTheMessageThread)
{
    ShownButton shown;
    // A thread of our own, joined: the toolkit's self-deleting launched thread races its own start.
    std::thread other ([&]
                       { shown.button.setControlValue ({}, ControlValue (ControlValue::logicTag, true)); });
    // Joining proves that the call has returned, and no messages run between here and the next
    // line, so the state must still be unchanged there. The wait after it then lets the posted
    // change be applied.
    other.join();
    EXPECT_FALSE (shown.button.getToggleState());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return shown.button.getToggleState(); }));
}

TEST (StylableImageButtonComponent, ItsToggleStateParameterSetsTheStateWithoutAClick)
{
    // A click here would reach the action manager as a command, flipping a bound logic control on each load.
    StylableImageButtonComponent button;
    ButtonEar ear;
    // The ear is attached before initialise, unlike in ShownButton, so that a click sent while the
    // parameters are read would be counted.
    button.addListener (static_cast<juce::Button::Listener*> (&ear));
    button.initialise ({}, {}, nullptr, nullptr, &*widgetElement ("button", {{"toggleState", "true"}}));
    // A click could also have been posted rather than sent at once, so the queue gets time to
    // deliver it before the count is read.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (ear.clicks, 0);
    // The ear is declared after the button and is destroyed first, so it is taken off the list
    // while it still exists.
    button.removeListener (static_cast<juce::Button::Listener*> (&ear));
}

TEST (StylableImageButtonComponent, ItsValuesWaitForTheArgumentsTheirTextsName)
{
    ShownButton shown (Params{{"controlValue", "{{slot}}"}, {"stringControlValue", "{{mode}}"}});
    EXPECT_TRUE (shown.button.hasTemplateKeys());
    juce::StringArray keys;
    shown.button.getTemplateKeys (keys);
    // The comparison depends on order: the keys come as mode, slot although the parameter naming
    // slot was given first.
    EXPECT_EQ (keys, juce::StringArray ("mode", "slot"));
    EXPECT_TRUE (shown.button.getControlValue().isString()) << "no value until the slot is known";

    juce::StringPairArray arguments;
    arguments.set ("slot", "2");
    arguments.set ("mode", "Loop");
    EXPECT_TRUE (shown.button.setTemplateArguments (arguments));
    // With both texts complete the integer goes before the string, which had stood in while the
    // slot was open.
    ASSERT_TRUE (shown.button.getControlValue().isInteger());
    EXPECT_EQ (shown.button.getControlValue().getInteger(), 2);
    shown.button.setControlValue ({}, ControlValue (ControlValue::integerTag, 2));
    EXPECT_TRUE (shown.button.getToggleState());

    // Later arguments still apply: the last state is shown against the new value.
    arguments.set ("slot", "3");
    EXPECT_TRUE (shown.button.setTemplateArguments (arguments));
    EXPECT_EQ (shown.button.getControlValue().getInteger(), 3);
    EXPECT_FALSE (shown.button.getToggleState());
    EXPECT_FALSE (shown.button.setTemplateArguments (arguments)) << "nothing changed";
    EXPECT_EQ (shown.ear.clicks, 0);

    ShownButton real (Params{{"realControlValue", "{{gain}}"}});
    // An open text counts as no value at all, so the button falls back to its toggle state.
    // Completed with 0.5 it becomes a normal, whereas a fixed "1.5" in the same parameter gives a
    // real.
    EXPECT_TRUE (real.button.getControlValue().isLogic());
    arguments.set ("gain", "0.5");
    real.button.setTemplateArguments (arguments);
    EXPECT_TRUE (real.button.getControlValue().isNormal()) << "completed into the shared value";
}

TEST (StylableImageButtonComponent, ItsStateReachesItsListenersLastFirstUntilOneDeletesIt)
{
    using Ear = skin_testing::OrderedButtonEar;

    for (const bool deleting : {false, true})
    {
        SCOPED_TRACE (deleting ? "the middle one deletes it" : "plain");
        auto button = std::make_unique<StylableImageButtonComponent>();
        button->initialise ({}, "Play", nullptr, nullptr, nullptr);
        std::vector<int> heard;
        Ear ears[3];
        for (int i = 0; i < 3; ++i)
        {
            ears[i].heard = &heard;
            ears[i].id = i + 1;
            ears[i].hearsStates = true;
            button->addListener (&ears[i]);
        }
        if (deleting)
            ears[1].deletes = &button;

        button->setState (juce::Button::buttonDown);
        // The last listener added hears first, giving 3, 2, 1. When the second deletes the button
        // the round has to stop there, without touching the destroyed button or calling listener
        // 1.
        const auto expected = deleting ? std::vector<int> ({3, 2}) : std::vector<int> ({3, 2, 1});
        EXPECT_EQ (heard, expected) << "at once";
        EXPECT_EQ (button == nullptr, deleting);
    }

    // An empty text shows the text the button began with.
    StylableImageButtonComponent named;
    named.initialise ({}, "Play", nullptr, nullptr, nullptr);
    named.setText ("Stop");
    EXPECT_EQ (named.getText(), "Stop");
    named.setText ({});
    EXPECT_EQ (named.getText(), "Play");
}

TEST (StylableImageButtonComponent, StatesFromAnotherThreadApplyInTheirOrder)
{
    ShownButton shown;
    std::thread other (
        [&]
        {
            // The message thread is held in the join meanwhile, so all 200 values are posted
            // before the first is applied.
            for (int i = 1; i <= 200; ++i)
                shown.button.setControlValue ({}, ControlValue (ControlValue::integerTag, i));
        });
    other.join();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return shown.button.getText() == "200"; }));
    // The wait ends as soon as "200" shows. Running the queue a little longer would reveal an
    // older value that was applied after it.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (shown.button.getText(), "200") << "the last one posted is the last one applied";
}

} // namespace image_button_test
