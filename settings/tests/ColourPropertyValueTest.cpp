/*
 * Checks the text form of a colour value and the traffic between such a value and its editor
 * component. A colour set on the value reaches the selector, and a colour picked in the selector
 * goes back into the value. An editor made for opaque colours also writes a corrected colour back,
 * which must settle after one correction. Writes can arrive through the message queue, so the
 * tests wait for an expected result and drain messages to catch an unexpected one.
 */
#include "settings/ColourPropertyEditorComponent.h"
#include "settings/ColourPropertyValue.h"
#include "settings/OpaqueColourPropertyEditor.h"
#include "settings/PropertyValue.h"
#include "settings/TransparentColourPropertyEditor.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using settings::ColourPropertyValue;
using settings::PropertyValue;

// Gives transparent black when the value holds no custom payload or one of another type, so a
// result of 0x00000000 does not prove that a colour was stored.
juce::Colour colourOf (const PropertyValue& value)
{
    const auto* payload = dynamic_cast<const ColourPropertyValue*> (value.getCustom());
    return payload != nullptr ? payload->colour : juce::Colour();
}

juce::Colour parsed (const juce::String& text)
{
    ColourPropertyValue value;
    value.fromString (text);
    return value.colour;
}
} // namespace

TEST (ColourPropertyValue, TextFormIsTheArgbNumberInHexadecimal)
{
    struct Case
    {
        juce::Colour colour;
        const char* text;
    };
    // Leading zeros are not printed, so 0x0000ff00 becomes "ff00". Parsing fills the missing
    // digits with zero and gets the same number back.
    const Case cases[] = {{juce::Colour (0xff000000), "ff000000"},
                          {juce::Colour (0xffffffff), "ffffffff"},
                          {juce::Colour (0x00000000), "0"},
                          {juce::Colour (0x0000ff00), "ff00"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (ColourPropertyValue (c.colour).toString(), c.text);
        EXPECT_EQ (parsed (c.text), c.colour);
    }

    // Six digits leave the alpha at 0, so "#FF0000" is a fully transparent red. Characters that
    // are not hexadecimal digits are skipped, and a text without such digits gives 0. With nine
    // digits the low 32 bits remain: "123456789" loses its leading 1.
    EXPECT_EQ (parsed ("#FF0000"), juce::Colour (0x00ff0000));
    EXPECT_EQ (parsed ("0xff336699"), juce::Colour (0xff336699));
    EXPECT_EQ (parsed ("ghost: zz!"), juce::Colour (0x00000000));
    EXPECT_EQ (parsed ("123456789"), juce::Colour (0x23456789));
    EXPECT_EQ (parsed (""), juce::Colour (0x00000000));
    // The empty value is opaque black, whereas parsing an empty text gives transparent black.
    EXPECT_EQ (ColourPropertyValue().getEmptyValue().toString(), "ff000000");
    EXPECT_EQ (ColourPropertyValue().getTypeName(), "Colour");
}

TEST (ColourPropertyEditorComponent, AnOpaqueEditorReplacesATransparentColourOnceWithTheOpaqueOne)
{
    PropertyValue value (ColourPropertyValue (juce::Colour (0xff112233)));
    const settings::OpaqueColourPropertyEditor prototype;
    ASSERT_TRUE (prototype.canEdit (value));
    auto component = prototype.createComponent (value);
    ASSERT_NE (dynamic_cast<settings::ColourPropertyEditorComponent*> (component.get()), nullptr);
    // Messages left from creating the component are delivered before the counter joins, so they
    // cannot add to its total.
    testing_support::drainMessages();
    EXPECT_EQ (colourOf (value), juce::Colour (0xff112233));

    int changes = 0;
    struct Counter : settings::PropertyValueListener
    {
        // A local struct cannot use the enclosing function's local variables, so it gets the
        // address of the total.
        int* count;
        explicit Counter (int* c) : count (c) {}
        void propertyValueChangedAsync (const PropertyValue*, int) override { ++*count; }
    } counter (&changes);
    value.addListener (&counter);

    // The test's own write of 0x80445566 is the first change, and the editor's replacement
    // 0xff445566 is the second.
    value.setCustom (ColourPropertyValue (juce::Colour (0x80445566)));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return colourOf (value) == juce::Colour (0xff445566); }));
    // If the editor answered its own correction with another write, the count would pass 2 during
    // this time.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (changes, 2);
    value.removeListener (&counter);
}

TEST (ColourPropertyEditorComponent, ATransparentEditorKeepsTheAlphaItIsGiven)
{
    PropertyValue value (ColourPropertyValue (juce::Colour (0x80445566)));
    const settings::TransparentColourPropertyEditor prototype;
    auto component = prototype.createComponent (value);
    auto& editor = dynamic_cast<settings::ColourPropertyEditorComponent&> (*component);
    EXPECT_EQ (editor.getSelector().getColour(), juce::Colour (0x80445566));

    // An alpha of 0 is the extreme case: the colour part abcdef has to survive although nothing of
    // it would be visible.
    editor.getSelector().setColour (juce::Colour (0x00abcdef), false);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return colourOf (value) == juce::Colour (0x00abcdef); }));
}

TEST (ColourPropertyEditorComponent, AValueWithoutAColourShowsDisabledBlackAndIsNeverWritten)
{
    // The value holds a text and no colour payload, even though the text names a colour.
    PropertyValue value (juce::String ("red"));
    settings::ColourPropertyEditorComponent editor (value, true);
    // A write that the editor had queued would land here, before the check that "red" is still
    // stored.
    testing_support::drainMessages (std::chrono::milliseconds (20));

    EXPECT_FALSE (editor.isEnabled());
    EXPECT_EQ (editor.getSelector().getColour(), juce::Colours::black);
    EXPECT_EQ (value.getString(), "red");
}

TEST (ColourPropertyEditorComponent, AReadOnlyValueDisablesTheEditor)
{
    PropertyValue value (ColourPropertyValue (juce::Colour (0xff112233)));
    settings::ColourPropertyEditorComponent editor (value, true);
    EXPECT_TRUE (editor.isEnabled());
    // No messages are run before the next check, so the editor has to follow this change at once.
    value.setEditable (false);
    EXPECT_FALSE (editor.isEnabled());
}
