/*
 * Sets up the wrapping field for these texts and passes edits on to the value's matching setter.
 */
#include "foundation/lube/LimitedTextTypeEditor.h"

namespace lube
{

LimitedTextType::Editor::Editor()
{
    // The second argument turns on word wrap.
    setMultiLine (true, true);
    setInputRestrictions (256);
}

bool LimitedTextType::Editor::acceptsValue (const Value* value) const
{
    return value->getType() == &LimitedTextType::getInstance();
}

bool LimitedTextType::Editor::commitText (const juce::String& text, Value* value)
{
    return commitChangedText (text, *value, &Value::setLimitedText);
}

} // namespace lube
