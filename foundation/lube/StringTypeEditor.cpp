/*
 * Lets String values and their white-space-insensitive sibling share one single-line field,
 * recognising types by instance address and committing through the setter that fits the value's
 * type.
 */
#include "foundation/lube/StringTypeEditor.h"

#include "foundation/lube/WhitespaceInsensitiveStringType.h"

namespace lube
{

StringType::Editor::Editor()
{
    setMultiLine (false);
}

// The value must not be null. Other types derived from StringType are refused, since their
// instances have other addresses.
bool StringType::Editor::acceptsValue (const Value* value) const
{
    return value->getType() == &StringType::getInstance() ||
           value->getType() == &WhitespaceInsensitiveStringType::getInstance();
}

juce::String StringType::Editor::textOf (const Value* value) const
{
    return value->getString();
}

bool StringType::Editor::isTextValid (const juce::String&) const
{
    return true;
}

bool StringType::Editor::commitText (const juce::String& text, Value* value)
{
    // The sibling type this editor also takes keeps its type.
    const bool sibling = value->getType() == &WhitespaceInsensitiveStringType::getInstance();
    return commitChangedText (text, *value,
                              sibling ? &Value::setWhitespaceInsensitiveString : &Value::setString);
}

} // namespace lube
