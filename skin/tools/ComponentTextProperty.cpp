/*
 * Backs a text row with a stored string and tells listeners when that string changes.
 */
#include "skin/tools/ComponentTextProperty.h"

namespace maquillage
{

ComponentTextProperty::ComponentTextProperty (const juce::String& name, int maximumCharacters)
    : juce::TextPropertyComponent (name, maximumCharacters, false)
{
}

ComponentTextProperty::~ComponentTextProperty() = default;

void ComponentTextProperty::setText (const juce::String& newText)
{
    if (newText == text)
        return;

    // Stored before the base class shows it, so getText() already answers with the new text during
    // that call.
    text = newText;
    juce::TextPropertyComponent::setText (newText);
    sendChangeMessage();
}

juce::String ComponentTextProperty::getText() const
{
    return text;
}

} // namespace maquillage
