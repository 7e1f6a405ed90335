/*
 * A single-line text editor serving two types, CaseInsensitiveStringType and AtomicStringType: it
 * takes whatever text is typed and writes it through the setter that fits the value's current
 * type.
 */
#include "foundation/lube/CaseInsensitiveStringTypeEditor.h"

#include "foundation/lube/AtomicStringType.h"

namespace lube
{

CaseInsensitiveStringType::Editor::Editor()
{
    setMultiLine (false);
}

bool CaseInsensitiveStringType::Editor::acceptsValue (const Value* value) const
{
    // The value must not be null. Types are matched by the address of their shared instance, so a
    // type derived from either is refused.
    return value->getType() == &CaseInsensitiveStringType::getInstance() ||
           value->getType() == &AtomicStringType::getInstance();
}

juce::String CaseInsensitiveStringType::Editor::textOf (const Value* value) const
{
    return value->getString();
}

bool CaseInsensitiveStringType::Editor::isTextValid (const juce::String&) const
{
    return true;
}

bool CaseInsensitiveStringType::Editor::commitText (const juce::String& text, Value* value)
{
    // The sibling type this editor also takes keeps its type.
    const bool sibling = value->getType() == &AtomicStringType::getInstance();
    // The setter travels as a member pointer, so both types share one call.
    return commitChangedText (text, *value,
                              sibling ? &Value::setAtomicString : &Value::setCaseInsensitiveString);
}

} // namespace lube
