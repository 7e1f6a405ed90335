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

juce::String KeyboardEvent::getDescription (bool localised) const
{
    const auto description = keyPress.getTextDescription();

    if (!localised || description.indexOfChar ('+') <= 0)
        return description;

    juce::String result;
    auto rest = description;

    for (int plus = rest.indexOfChar ('+'); plus >= 0; plus = rest.indexOfChar ('+'))
    {
        result << juce::translate (rest.substring (0, plus).trim()) << " + ";
        rest = rest.substring (plus + 1);
    }

    return result + rest.trimStart();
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
