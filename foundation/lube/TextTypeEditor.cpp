/*
 * Sets up the multi-line editor for TextType and stores its text through Value::setText.
 */
#include "foundation/lube/TextTypeEditor.h"

namespace lube
{

TextType::Editor::Editor()
{
    setMultiLine (true, true);
}

bool TextType::Editor::acceptsValue (const Value* value) const
{
    // Compares type instances, so a value of a type derived from TextType is refused.
    return value->getType() == &TextType::getInstance();
}

bool TextType::Editor::commitText (const juce::String& text, Value* value)
{
    return commitChangedText (text, *value, &Value::setText);
}

} // namespace lube
