/*
 * Checks two ways of choosing a colour: a picker built around a colour selector, and one that
 * takes the colour of a picture's pixel. Both hold their value as hexadecimal text and report
 * changes to text listeners, the selector's through the message loop and the picture's during the
 * call itself. The last test follows such a text further, through the action manager to a script
 * call and a control action.
 */
#include "skin/widgets/StylableColorPickerComponents.h"

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tests/support/ActionRig.h"
#include "skin/tests/support/WidgetSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace colour_picker_test
{

using control::ControlValue;
using maquillage::StylableColorPickerComponent;
using maquillage::StylableImageColorPickerComponent;

/** Keeps the texts of the editors it hears. */
struct TextEar : juce::TextEditor::Listener
{
    void textEditorTextChanged (juce::TextEditor& editor) override { texts.add (editor.getText()); }
    juce::StringArray texts;
};

/** The sliders and the other parts of a selector. */
std::pair<int, int> slidersAndOthers (juce::Component& selector)
{
    // A hidden child counts as neither kind, so a slider that exists but is not shown does not
    // raise the number.
    int sliders = 0, others = 0;
    for (auto* child : selector.getChildren())
        (dynamic_cast<juce::Slider*> (child) != nullptr ? sliders : others) += child->isVisible() ? 1 : 0;
    return {sliders, others};
}

} // namespace colour_picker_test

using namespace colour_picker_test;

TEST (StylableColorPickerComponent, ItsParametersNameTheSectionsShown)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::String>> params;
        int sliders;
        bool colourSpace;
    };
    // The presence of a name selects a section and its value is not looked at, so "false" still
    // shows the colour space. If no name is known, nothing is selected and all sections appear,
    // with the alpha slider as the fourth.
    const Case cases[] = {
        {"sliders alone (no alpha slider)", {{"showSliders", "true"}}, 3, false},
        {"the colour space, whatever its value", {{"showColourspace", "false"}}, 0, true},
        {"no known name: all", {{"showEverything", "true"}}, 4, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StylableColorPickerComponent picker;
        // The temporary element lives until the end of this call, so the picker must take what it
        // needs from it during initialise.
        picker.initialise ({}, "ff102030", nullptr, nullptr,
                           &*skin_testing::widgetElement ("colorpicker", c.params));
        picker.setSize (300, 300);
        ASSERT_NE (picker.getSelector(), nullptr);
        const auto [sliders, others] = slidersAndOthers (*picker.getSelector());
        EXPECT_EQ (sliders, c.sliders);
        EXPECT_EQ (others > 0, c.colourSpace);
    }
}

TEST (StylableColorPickerComponent, AStateShowsItsColourAndTheListenersHearItOnce)
{
    StylableColorPickerComponent picker;
    picker.initialise ({}, "ff000000", nullptr, nullptr,
                       &*skin_testing::widgetElement ("colorpicker", {{"showSliders", "true"}}));
    TextEar ear;
    picker.addTextListener (&ear);
    // The first colour may itself post a notification. Letting it arrive and then clearing the
    // list makes the counts below start from zero.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    ear.texts.clear();

    // Without the alpha section the colour stays opaque.
    picker.setControlValue ({}, ControlValue (ControlValue::stringTag, "8000ff00"));
    EXPECT_EQ (picker.getSelector()->getCurrentColour(), juce::Colour (0xff00ff00));
    EXPECT_TRUE (ear.texts.isEmpty()) << "once the selector says so";
    EXPECT_TRUE (testing_support::waitUntil ([&] { return ear.texts.size() == 1; }));
    EXPECT_EQ (ear.texts[0], "ff00ff00");

    // This text equals the colour already shown, so nothing changes and no second text may come.
    // The short wait gives a wrong one time to arrive.
    picker.setControlValue ({}, ControlValue (ControlValue::stringTag, "ff00ff00"));
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (ear.texts.size(), 1) << "the same colour again";
    EXPECT_EQ (*picker.getControlValue().getString(), "ff00ff00");
    picker.setControlValue ({}, ControlValue (ControlValue::integerTag, 3));
    EXPECT_EQ (picker.getSelector()->getCurrentColour(), juce::Colour (0xff00ff00))
        << "other kinds do nothing";

    // The text is the plain hexadecimal number without leading zeros, so an alpha of 0 vanishes
    // from it: 0x000000ff gives "ff". The picture tests below rely on this for "0" and "ff00".
    EXPECT_EQ (maquillage::colourText (juce::Colour (0xffff0000)), "ffff0000");
    EXPECT_EQ (maquillage::colourText (juce::Colour (0x000000ff)), "ff");
    EXPECT_EQ (maquillage::colourText (juce::Colour()), "0");
}

TEST (StylableImageColorPickerComponent, APressPicksTheUnkeyedPixelUnderThePointer)
{
    skin_testing::ColourImageSkinSource source;
    source.addImage ("pic.png", 40, 20, juce::Colours::red);
    maquillage::LayoutComponentStyle style;
    style.setProperty ("background-image", "pic.png");
    StylableImageColorPickerComponent picker;
    picker.initialise (style, {}, &source, nullptr, nullptr);
    // The picker has the size of the picture, 40 by 20, so a position in the widget is the same
    // position in the picture.
    picker.setBounds (0, 0, 40, 20);
    EXPECT_FALSE (picker.interceptsMouseClicks())
        << "the style's forceHandleMouseEvents lets it take the mouse";
    TextEar ear;
    picker.addTextListener (&ear);

    // The red is the key: keyed, it is not red, but the pick reads the picture as it is.
    picker.invokeMethod ("setKeyColourWithoutNotifying", "ffff0000");
    EXPECT_TRUE (ear.texts.isEmpty());
    // Unlike the call before, this one is heard, and at once: the list is compared without waiting
    // for messages.
    picker.invokeMethod ("setKeyColour", "ff000000");
    EXPECT_EQ (ear.texts, juce::StringArray ("ff000000"));
    // The position has fractions and still yields the pure red of a single pixel. The pick both
    // becomes the value and reaches the listener.
    picker.mouseDown (skin_testing::mouseEventAt (picker, {10.4f, 9.6f}));
    EXPECT_EQ (*picker.getControlValue().getString(), "ffff0000");
    EXPECT_EQ (ear.texts, juce::StringArray ("ff000000", "ffff0000"));

    // Beyond the edges there is nothing: transparent black.
    picker.mouseDrag (skin_testing::mouseEventAt (picker, {60.0f, 10.0f}));
    EXPECT_EQ (*picker.getControlValue().getString(), "0");
    EXPECT_EQ (ear.texts.size(), 3);

    // Thresholds: a text that is no number is 0; unknown names do nothing; other kinds go to the block.
    picker.invokeMethod ("setKeyParam0", "0.25");
    EXPECT_FLOAT_EQ (picker.getKeyThreshold (0), 0.25f);
    // The text replaces the 0.25 set before with 0; it does not leave the old threshold in place.
    picker.invokeMethod ("setKeyParam0", "soft");
    EXPECT_FLOAT_EQ (picker.getKeyThreshold (0), 0.0f);
    picker.invokeMethod ("setKeyParam1", "0.75");
    EXPECT_FLOAT_EQ (picker.getKeyThreshold (1), 0.75f);
    picker.invokeMethod ("setKeyParam2", "1");
    picker.invokeMethod ("pick", "ff00ff00");
    // The "0" is still the one from the drag, so neither of the two unknown names has touched the
    // value.
    EXPECT_EQ (*picker.getControlValue().getString(), "0");
    // An integer shows up as text here, while the picker with the selector ignores it.
    picker.setControlValue ({}, ControlValue (ControlValue::integerTag, 5));
    EXPECT_EQ (picker.getText(), "5");
    picker.setControlValue ({}, ControlValue (ControlValue::stringTag, "#00ff00"));
    EXPECT_EQ (*picker.getControlValue().getString(), "ff00") << "six digits: alpha 0";
}

TEST (StylableColorPickerComponent, ThroughItsHiddenEditorTheActionManagerRunsTheScriptAndSendsTheText)
{
    skin_testing::ActionRig rig;
    auto node = rig.node (std::make_unique<StylableColorPickerComponent>(),
                          "<colorpicker onValueChanged='picked' onValueChangedControlAddressOut='string'/>");
    // The node keeps ownership of the component, so the picker is a plain reference that is valid
    // as long as the node is.
    auto& picker = *dynamic_cast<StylableColorPickerComponent*> (node->getComponent());
    // Discards whatever was recorded while the node was built, so the comparisons below see only
    // the effects of the new colour.
    rig.scripts();
    rig.controls.take();

    picker.setControlValue ({}, ControlValue (ControlValue::stringTag, "ff336699"));
    juce::StringArray sent;
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            // Each take hands over what has arrived since the last one, so the results are
            // gathered across the polls instead of being compared directly.
            sent.addArray (rig.controls.take());
            return !sent.isEmpty();
        }));
    using Types = control::ControlAction::Types;
    EXPECT_EQ (sent, juce::StringArray (skin_testing::KindControls::expected (
                         "string", Types::setString, ControlValue (ControlValue::stringTag, "ff336699"))));
    // The script name comes from the element's onValueChanged, and the new text is passed to it as
    // a quoted argument.
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:textEditorTextChanged|picked('ff336699');"));
}
