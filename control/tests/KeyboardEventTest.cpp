/*
 * Checks how KeyboardEvent turns a key press into an integer key, a text and a keyboard XML
 * element. The thread through the tests is the round trip: the unlocalised text, parsed again,
 * must give the same key, or a stored mapping would no longer match the key that was pressed.
 * Presses that arrive as control characters pass through normalised() before an event is built
 * from them.
 */
#include "control/KeyboardEvent.h"

#include <gtest/gtest.h>

#include <memory>

using control::KeyboardEvent;

namespace
{
// The text character is 0, and JUCE then compares modifiers and key code without it.
const juce::KeyPress shiftY ('Y', juce::ModifierKeys::shiftModifier, 0);
} // namespace

TEST (KeyboardEvent, TheKeyHoldsTheModifierFlagsAboveTheKeyCode)
{
    // 16777216 is 2 to the power of 24, so the flags sit above the low 24 bits. Shift is 1 and 'Y'
    // is 89, which gives 16777305.
    EXPECT_EQ (KeyboardEvent (shiftY).getKey(), juce::ModifierKeys::shiftModifier * 16777216 + 'Y');
    EXPECT_NE (KeyboardEvent (shiftY).getKey(), KeyboardEvent (juce::KeyPress ('Y')).getKey());
    EXPECT_EQ (KeyboardEvent().getKey(), 0);

    // clone() returns a raw pointer that the caller owns, so it goes straight into a unique_ptr.
    const std::unique_ptr<control::Event> copy (KeyboardEvent (shiftY).clone());
    EXPECT_EQ (copy->getKey(), KeyboardEvent (shiftY).getKey());
}

TEST (KeyboardEvent, ALetterPressedInLowerCaseIsTheKeyOfItsTextForm)
{
    // A learnt key is written as its text form and read back from it.
    const KeyboardEvent pressed (juce::KeyPress ('b', juce::ModifierKeys::ctrlModifier, 'b'));
    const auto written = pressed.getDescription (false);
    // Parsing the text gives the upper-case letter, so a press of 'b' must have the same key as
    // 'B'.
    EXPECT_EQ (pressed.getKey(), KeyboardEvent (juce::KeyPress::createFromDescription (written)).getKey());
    // The folding of letters must not merge other characters that share a physical key on some
    // keyboards.
    EXPECT_NE (KeyboardEvent (juce::KeyPress ('1')).getKey(), KeyboardEvent (juce::KeyPress ('!')).getKey());
}

TEST (KeyboardEvent, LocalisedDescriptionsTranslateTheModifierNamesOnly)
{
    // JUCE keeps these mappings globally and takes ownership of the object, so the null at the end
    // of the test is needed to stop the translations from affecting later tests. The entry for "Y"
    // is a trap: key names must stay untranslated.
    juce::LocalisedStrings::setCurrentMappings (
        new juce::LocalisedStrings ("language: Test\n\"shift\" = \"maj\"\n\"Y\" = \"why\"\n", false));

    EXPECT_EQ (KeyboardEvent (shiftY).getDescription (false), "shift + Y");
    EXPECT_EQ (KeyboardEvent (shiftY).getDescription (true), "maj + Y");
    EXPECT_EQ (KeyboardEvent (shiftY).getShortDescription (true), "maj + Y");
    EXPECT_EQ (KeyboardEvent (juce::KeyPress ('Y')).getDescription (true), "Y");
    EXPECT_EQ (KeyboardEvent().getDescription (true), "");

    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (KeyboardEvent, ThePlusKeyIsDescribedAsItselfAndReadsBackAsTheSameKey)
{
    const KeyboardEvent plus (juce::KeyPress ('+', juce::ModifierKeys::ctrlModifier, '+'));
    for (const bool localised : {false, true})
    {
        SCOPED_TRACE (localised ? "localised" : "as written");
        const auto text = plus.getDescription (localised);
        // The plus sign is both separator and key here, so the parser must take the last one as
        // the key.
        EXPECT_EQ (text, "ctrl + +");
        EXPECT_EQ (KeyboardEvent (juce::KeyPress::createFromDescription (text)).getKey(), plus.getKey());
    }
}

TEST (KeyboardEvent, ControlCharactersOfTheToolkitBecomeTheKeysTheyComeFrom)
{
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    // Each row pairs a press as it comes in with the text expected after normalised(). Letters
    // count from 1, so 0x01 becomes A and 0x1a, which is 26, becomes Z. Other modifiers are kept,
    // as the row with shift shows.
    const struct
    {
        juce::KeyPress pressed;
        const char* written;
    } cases[] = {
        {juce::KeyPress (0x7f, ctrl, 0), "ctrl + 8"},
        {juce::KeyPress (0x7f, ctrl | juce::ModifierKeys::shiftModifier, 0), "ctrl + shift + 8"},
        {juce::KeyPress (0x00, ctrl, 0), "ctrl + 2"},
        {juce::KeyPress (0x1c, ctrl, 0), "ctrl + 4"},
        {juce::KeyPress (0x1f, ctrl, 0), "ctrl + 7"},
        {juce::KeyPress (0x01, ctrl, 0), "ctrl + A"},
        {juce::KeyPress (0x1a, ctrl, 0), "ctrl + Z"},
        // The keys of their own, and anything without ctrl, stay as they are.
        {juce::KeyPress (juce::KeyPress::tabKey, ctrl, 0), "ctrl + tab"},
        {juce::KeyPress (juce::KeyPress::returnKey, ctrl, 0), "ctrl + return"},
        {juce::KeyPress (juce::KeyPress::escapeKey, ctrl, 0), "ctrl + escape"},
        {juce::KeyPress (juce::KeyPress::backspaceKey, ctrl, 0), "ctrl + backspace"},
        {juce::KeyPress ('8', ctrl, 0), "ctrl + 8"},
        {juce::KeyPress (0x01, 0, 0), "#1"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written);
        const KeyboardEvent event (KeyboardEvent::normalised (c.pressed));
        EXPECT_EQ (event.getDescription (false), c.written);
        EXPECT_EQ (event.getKey(),
                   KeyboardEvent (juce::KeyPress::createFromDescription (c.written)).getKey());
    }
}

TEST (KeyboardEvent, ReadsBackTheKeyboardElementItWritesAndRefusesOthersUnchanged)
{
    const auto written = KeyboardEvent (shiftY).createXml();
    ASSERT_TRUE (written->hasTagName ("keyboard"));
    EXPECT_EQ (written->getStringAttribute ("keys"), "shift + Y");

    KeyboardEvent read;
    EXPECT_TRUE (read.loadXml (written.get()));
    EXPECT_EQ (read.getKeyPress(), shiftY);

    // The same event is loaded again and again, so each load has to replace the key from the one
    // before.
    for (const char* text : {"spacebar", "1", ",", "shift + Y"})
    {
        SCOPED_TRACE (text);
        juce::XmlElement element ("keyboard");
        element.setAttribute ("keys", text);
        ASSERT_TRUE (read.loadXml (&element));
        EXPECT_EQ (read.createXml()->getStringAttribute ("keys"), text);
    }

    // The command key of the built-in documents is the platform's main modifier.
    juce::XmlElement command ("keyboard");
    command.setAttribute ("keys", "command + ,");
    ASSERT_TRUE (read.loadXml (&command));
    // JUCE defines commandModifier as ctrl on Windows and Linux and as the command key on macOS,
    // so the constant keeps the check valid on all of them.
    EXPECT_EQ (read.getKeyPress(), juce::KeyPress (',', juce::ModifierKeys::commandModifier, 0));

    juce::XmlElement otherName ("midi");
    otherName.setAttribute ("keys", "1");
    juce::XmlElement emptyKeys ("keyboard");
    emptyKeys.setAttribute ("keys", "");
    const juce::XmlElement noKeys ("keyboard");
    // A null element, a wrong tag name, an empty attribute and a missing one must all be refused.
    const juce::XmlElement* const bads[]{nullptr, &otherName, &emptyKeys, &noKeys};
    for (const auto* bad : bads)
    {
        // Starts with a key already set, so a failed load that changed it would show.
        KeyboardEvent event (shiftY);
        EXPECT_FALSE (event.loadXml (bad));
        EXPECT_EQ (event.getKeyPress(), shiftY);
    }
}
