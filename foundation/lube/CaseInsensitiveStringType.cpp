/*
 * Compares texts without regard to case, so "Kick" and "kick" are equal, and supplies the editor
 * that goes with the type.
 */
#include "foundation/lube/CaseInsensitiveStringType.h"

#include "foundation/lube/CaseInsensitiveStringTypeEditor.h"

#include <typeinfo>

namespace lube
{

const CaseInsensitiveStringType& CaseInsensitiveStringType::getInstance()
{
    static const auto* const instance = new CaseInsensitiveStringType();
    return *instance;
}

int CaseInsensitiveStringType::compareTexts (const juce::String& a, const juce::String& b) const
{
    return a.compareIgnoreCase (b);
}

ValueEditor* CaseInsensitiveStringType::createEditor (const ValueData&) const
{
    return new Editor();
}

bool CaseInsensitiveStringType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // Null is ruled out before typeid dereferences the pointer; the exact match also refuses
    // classes derived from Editor, which a dynamic_cast would accept.
    return editor != nullptr && typeid (*editor) == typeid (Editor);
}

} // namespace lube
