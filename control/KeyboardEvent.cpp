#include "control/KeyboardEvent.h"

#include <cstdint>

namespace control
{

int KeyboardEvent::getKey() const
{
    const auto flags = static_cast<uint32_t> (keyPress.getModifiers().getRawFlags());
    // A letter key is one key whatever its case: the framework reports a pressed letter in lower case on
    // some systems while the text form reads back in upper case, and compares key codes below 256 without
    // regard to case. The key therefore uses the upper-case code.
    auto code = keyPress.getKeyCode();
    if (code > 0 && code < 256)
        code = (int)juce::CharacterFunctions::toUpperCase ((juce::juce_wchar)code);
    return static_cast<int> ((flags << 24) + static_cast<uint32_t> (code));
}

juce::KeyPress KeyboardEvent::normalised (const juce::KeyPress& pressed)
{
    const auto modifiers = pressed.getModifiers();
    const auto code = pressed.getKeyCode();
    if (!modifiers.isCtrlDown() || code < 0 || code > 0x7f)
        return pressed;

    int key = 0;
    if (code == 0x7f)
        key = '8';
    else if (code == 0)
        key = '2';
    else if (code >= 0x1c && code <= 0x1f)
        key = '4' + (code - 0x1c);
    else if (code <= 26 && code != juce::KeyPress::backspaceKey && code != juce::KeyPress::tabKey &&
             code != juce::KeyPress::returnKey)
        key = 'a' + (code - 1);

    return key != 0 ? juce::KeyPress (key, modifiers, 0) : pressed;
}

juce::String KeyboardEvent::getDescription (bool localised) const
{
    const auto description = keyPress.getTextDescription();
    if (!localised)
        return description;

    // Each modifier name is followed by " + "; whatever follows the last one is the key, the plus key too.
    const juce::String separator (" + ");
    juce::String result;
    auto rest = description;

    for (int at = rest.indexOf (separator); at > 0; at = rest.indexOf (separator))
    {
        result << juce::translate (rest.substring (0, at)) << separator;
        rest = rest.substring (at + separator.length());
    }

    return result + rest;
}

std::unique_ptr<juce::XmlElement> KeyboardEvent::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("keyboard");
    element->setAttribute ("keys", keyPress.getTextDescription());
    return element;
}

bool KeyboardEvent::loadXml (const juce::XmlElement* element)
{
    if (element == nullptr || !element->hasTagName ("keyboard"))
        return false;

    const auto keys = element->getStringAttribute ("keys");

    if (keys.isEmpty())
        return false;

    keyPress = juce::KeyPress::createFromDescription (keys);
    return keyPress.getKeyCode() != 0;
}

} // namespace control
