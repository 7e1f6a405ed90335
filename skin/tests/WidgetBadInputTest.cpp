// Every kind of control value, the malformed ones included, at every plain widget and debug twin; and
// colour texts that are no colours at the colour setters.

#include "skin/style/LayoutColor.h"
#include "skin/tests/support/WidgetSkins.h"
#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/StylableGenericComponent.h"
#include "skin/widgets/StylablePadXY.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace widget_bad_input_test
{

using control::ControlValue;

/** What a widget shows: its text and its control value, as text. */
juce::String shownBy (maquillage::ComponentAdditionalBehaviour& widget)
{
    // An empty address asks for the widget's value as such. The kind is tested before the value is
    // read, and a kind not handled below stays "-". A button reading "Play" that is on gives
    // "Play|on".
    const auto value = widget.getControlValue ({});
    juce::String valueText ("-");
    if (value.isString())
        valueText = value.getString() != nullptr ? *value.getString() : juce::String ("<none>");
    else if (value.isLogic())
        valueText = value.getLogic() ? "on" : "off";
    else if (value.isNormal())
        valueText = juce::String (value.getNormal(), 3);
    return widget.getText() + "|" + valueText;
}

/** A built-in widget of the type, made by the registry and put in a known state. */
struct MadeWidget
{
    // Leaves widget null when the type can't be made or has no behaviour, so a caller must check
    // it before use.
    explicit MadeWidget (const juce::String& tag)
    {
        juce::String type (tag);
        // The units bracket what a block displays, so that an empty value still shows as "<>" and
        // can be told from no text.
        const auto element = skin_testing::widgetElement (tag, {{"preunit", "<"}, {"unit", ">"}});
        node = factory.createComponent (type, "w", {}, {}, nullptr, nullptr, element.get());
        widget = node != nullptr ? node->getBehaviour() : nullptr;
        if (widget == nullptr)
            return;

        node->getComponent()->setBounds (0, 0, 60, 20);
        // The starting states differ from the results expected later: 0.25 is neither end of a
        // slider's range, so a jump to 0 or 1 would show. Slider and editor are set without
        // notifying anyone.
        if (auto* slider = dynamic_cast<juce::Slider*> (node->getComponent()))
            slider->setValue (0.25, juce::dontSendNotification);
        else if (auto* editor = dynamic_cast<juce::TextEditor*> (node->getComponent()))
            editor->setText ("120", false);
        else
            widget->setText (tag == "block" ? "before" : "Play");
    }

    // Declared before the node so that it is destroyed after it.
    maquillage::LayoutComponentFactory factory;
    std::unique_ptr<maquillage::LayoutComponent> node;
    // Not owned: it belongs to the node and is valid only as long as that lives.
    maquillage::ComponentAdditionalBehaviour* widget = nullptr;
};

TEST (WidgetBadInput, EveryKindOfValueGivesTheDocumentedTextOrNoChange)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto infinity = std::numeric_limits<double>::infinity();

    // The expected shows of the block, the debug button, the debug editor and the debug sliders; null:
    // unchanged. The empty, shadow and debug block widgets never change.
    struct Case
    {
        const char* name;
        ControlValue value;
        // Null stands for "as before", which is not the same as an empty text: "|" expects an
        // empty text and an empty string value.
        const char *block, *button, *edit, *slider;
    };
    // The Normal 2.0 is held at 1, so the block shows "<1.00>" and the sliders go from 0.25 to
    // 1.000. The Real 1e20 keeps its size, so the block prints it in full, yet the sliders again
    // stop at 1.000. A NaN leaves the block alone as a Normal but empties it as a Polar. A string
    // value without a string clears the button's text, while "Kick" replaces it; both leave the
    // button off.
    const std::vector<Case> cases{
        {"no value", ControlValue(), "<>|<>", nullptr, nullptr, nullptr},
        {"trigger", ControlValue (ControlValue::triggerTag), "<>|<>", nullptr, nullptr, nullptr},
        {"logic", ControlValue (ControlValue::logicTag, true), nullptr, "Play|on", nullptr, nullptr},
        {"lowest integer", ControlValue (ControlValue::integerTag, std::numeric_limits<int32_t>::min()),
         "<-2147483648>|<-2147483648>", nullptr, nullptr, nullptr},
        {"normal NaN", ControlValue (ControlValue::normalTag, nan), nullptr, nullptr, nullptr, nullptr},
        {"normal above its range", ControlValue (ControlValue::normalTag, 2.0), "<1.00>|<1.00>", nullptr,
         nullptr, "|1.000"},
        {"polar NaN", ControlValue (ControlValue::polarTag, nan), "<>|<>", nullptr, nullptr, nullptr},
        {"real infinity", ControlValue (ControlValue::realTag, infinity), nullptr, nullptr, nullptr, nullptr},
        {"huge real", ControlValue (ControlValue::realTag, 1e20),
         "<100000000000000000000.00>|"
         "<100000000000000000000.00>",
         nullptr, nullptr, "|1.000"},
        {"scratch", ControlValue (ControlValue::scratchTag), "<>|<>", nullptr, nullptr, nullptr},
        {"string without a string", ControlValue (ControlValue::stringTag), "<>|<>", "|off", "|", nullptr},
        {"string", ControlValue (ControlValue::stringTag, "Kick"), "<Kick>|<Kick>", "Kick|off", "|Kick",
         nullptr},
        {"modifier", ControlValue (ControlValue::modifierTag, -1), "<>|<>", nullptr, nullptr, nullptr},
    };

    for (const auto* tag : {"empty", "shadow", "debug-block", "block", "debug-button", "debug-edit",
                            "debug-slider-vertical", "debug-slider-horizontal", "debug-slider-rotary"})
    {
        const juce::String type (tag);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (tag) + ": " + c.name);
            // A new widget for each case, so that no value carries over into the next one.
            MadeWidget made (type);
            ASSERT_NE (made.widget, nullptr);
            // Read before the value is set, as this is the expected result wherever the table
            // holds null.
            const auto before = shownBy (*made.widget);

            // Stays null for the empty, shadow and debug block widgets, which have no column in
            // the table.
            const char* expected = nullptr;
            if (type == "block")
                expected = c.block;
            else if (type == "debug-button")
                expected = c.button;
            else if (type == "debug-edit")
                expected = c.edit;
            else if (type.startsWith ("debug-slider"))
                expected = c.slider;

            // The same value is set twice because the second call starts from the state the first
            // one left; a unit added again or a toggled button would show only then.
            made.widget->setControlValue ({}, c.value);
            EXPECT_EQ (shownBy (*made.widget), expected != nullptr ? juce::String (expected) : before);
            made.widget->setControlValue ({}, c.value); // twice: the same again
            EXPECT_EQ (shownBy (*made.widget), expected != nullptr ? juce::String (expected) : before);
        }
    }
}

TEST (WidgetBadInput, TheImageSlidersKnobsAndPadIgnoreValuesThatAreNoNumbers)
{
    const control::ControlAddress x (control::ControlAddress::modifierTag, 1),
        y (control::ControlAddress::modifierTag, 2);
    // Both addresses go into one attribute, joined by a semicolon, so that one pad answers to x
    // and y.
    const auto pair = x.toString() + ";" + y.toString();
    const auto padElement =
        juce::parseXML ("<pad controlAddressIn=\"" + pair + "\" onValueChangedControlAddressOut=\"" + pair +
                        "\"><pad-pin id=\"puck\"/></pad>");

    /** A widget's value, the control value it reports and, for the pad, the puck's place. */
    const auto stateOf = [&] (maquillage::LayoutComponent& node)
    {
        // The state is compared as text, so a NaN that got in shows up as a difference too;
        // compared as numbers, a NaN would not even equal itself.
        juce::String state;
        for (const auto& address : {x, y})
            state << node.getBehaviour()->getControlValue (address).getNormal() << " ";
        if (auto* slider = dynamic_cast<juce::Slider*> (node.getComponent()))
            state << slider->getValue();
        // The puck's place is read as well, since it could move although the reported values stay
        // the same.
        if (auto* pad = dynamic_cast<maquillage::StylablePadXY*> (node.getComponent()))
            state << pad->getPuck().getPosition().toString();
        return state;
    };

    // A Normal value is clamped when made, but keeps a NaN; the others' numbers reach getNormal as they are.
    const ControlValue values[] = {
        ControlValue (ControlValue::normalTag, std::numeric_limits<double>::quiet_NaN()),
        ControlValue (ControlValue::realTag, std::numeric_limits<double>::infinity()),
        ControlValue (ControlValue::realTag, -std::numeric_limits<double>::infinity())};

    for (const auto* tag : {"slider-horizontal", "slider-rotary", "slider-rotary-drawable", "pad"})
        for (const auto& value : values)
        {
            SCOPED_TRACE (juce::String (tag) + ": " + juce::String (value.getNormal()));
            maquillage::LayoutComponentFactory factory;
            juce::String type (tag);
            // The pad's element is copied, as the one parsed above serves every round.
            const auto element = type == "pad" ? std::make_unique<juce::XmlElement> (*padElement)
                                               : skin_testing::widgetElement (tag, {});
            auto node = factory.createComponent (type, "w", {}, {}, nullptr, nullptr, element.get());
            ASSERT_NE (node, nullptr);
            // The size is set before the values, so that the puck's position is worked out within
            // a real area.
            node->getComponent()->setBounds (0, 0, 200, 100);
            // 0.25 lies away from both ends, so an infinity clamped to 0 or 1 would be seen as a
            // change.
            node->getBehaviour()->setControlValue (x, ControlValue (ControlValue::normalTag, 0.25));
            node->getBehaviour()->setControlValue (y, ControlValue (ControlValue::normalTag, 0.25));
            const auto before = stateOf (*node);

            // Both addresses get the value before the state is read again, so neither axis of the
            // pad may take it.
            for (const auto& address : {x, y})
                node->getBehaviour()->setControlValue (address, value);

            EXPECT_EQ (stateOf (*node), before);
        }
}

TEST (WidgetBadInput, ColourTextsThatAreNoColoursGiveTheStyleModelsColour)
{
    // Among these are an empty text, calls that are never closed, numbers out of range, nested
    // calls without an argument and digits between spaces.
    const char* const texts[] = {"",
                                 "zz",
                                 "ff0000ff",
                                 "#12",
                                 "0x",
                                 "rgb(",
                                 "rgb(300, -5, x)",
                                 "darker(",
                                 "darker(ff00ff00, nan)",
                                 "brighter(brighter(brighter(",
                                 "  ff102030  "};

    for (const auto* text : texts)
    {
        SCOPED_TRACE (text);
        // The parser's own answer is the measure, so this test checks that the widget agrees with
        // it and not which colour a text gives.
        const auto expected = maquillage::parseColourExpression (text);

        maquillage::StylableGenericComponent block;
        block.initialise ({}, {}, nullptr, nullptr, nullptr);
        block.setBounds (0, 0, 40, 20);
        block.setBackgroundColour (text);
        // Only an opaque background decides the pixel alone; a translucent one would mix with what
        // lies behind it. The pixel at 20, 10 is the middle of the 40 by 20 block.
        if (expected.isOpaque())
        {
            EXPECT_TRUE (skin_testing::coloursAlike (skin_testing::pixelOfWidget (block, 20, 10), expected));
        }

        // Every other setter takes the text as well, changing only its own colour.
        block.setBackgroundColourActive (text);
        block.setBackgroundOverlayColour (text);
        block.setBackgroundOverlayColourActive (text);
        block.setBorderColour (text);
        block.setBorderColourOver (text);
        EXPECT_TRUE (block.getText().isEmpty());
        // The pixel is not compared: this paints the block once more with all the colours set,
        // which has to work for every text.
        skin_testing::pixelOfWidget (block, 20, 10);

        // The debug block takes the text through the behaviour interface, and painting it is again
        // the check.
        MadeWidget debugBlock ("debug-block");
        ASSERT_NE (debugBlock.widget, nullptr);
        debugBlock.widget->setBackgroundColour (text);
        skin_testing::pixelOfWidget (*debugBlock.node->getComponent(), 20, 10);
    }
}

} // namespace widget_bad_input_test
