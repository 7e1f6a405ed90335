/*
 * Sets up the one-line field for these texts and passes edits on to the value's matching setter.
 */
#include "foundation/lube/LimitedInsensitiveStringTypeEditor.h"

namespace lube
{

LimitedInsensitiveStringType::Editor::Editor()
{
    setMultiLine (false);
    setInputRestrictions (256);
}

bool LimitedInsensitiveStringType::Editor::acceptsValue (const Value* value) const
{
    // Compares addresses, which works because the type has one shared instance; value must not be
    // null.
    return value->getType() == &LimitedInsensitiveStringType::getInstance();
}

juce::String LimitedInsensitiveStringType::Editor::textOf (const Value* value) const
{
    return value->getString();
}

bool LimitedInsensitiveStringType::Editor::isTextValid (const juce::String&) const
{
    // No text is rejected, since the length is already limited while typing.
    return true;
}

bool LimitedInsensitiveStringType::Editor::commitText (const juce::String& text, Value* value)
{
    return commitChangedText (text, *value, &Value::setLimitedInsensitiveString);
}

} // namespace lube
