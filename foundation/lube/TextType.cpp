/*
 * Implements the text type whose normalisation changes nothing, and pairs it with its own editor
 * class.
 */
#include "foundation/lube/TextType.h"

#include "foundation/lube/TextTypeEditor.h"

#include <typeinfo>

namespace lube
{

const TextType& TextType::getInstance()
{
    static const auto* const instance = new TextType();
    return *instance;
}

juce::String TextType::normalise (const juce::String& text) const
{
    return text;
}

juce::String TextType::normaliseInPlace (const juce::String& text) const
{
    return text;
}

ValueEditor* TextType::createEditor (const ValueData&) const
{
    return new Editor();
}

// The exact class is required: an editor derived from Editor is refused, as is null.
bool TextType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    return editor != nullptr && typeid (*editor) == typeid (Editor);
}

} // namespace lube
