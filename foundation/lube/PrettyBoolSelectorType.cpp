/*
 * Supplies the "Yes"/"No" text and the combo-box editor for a Boolean type.
 */
#include "foundation/lube/PrettyBoolSelectorType.h"

#include "foundation/lube/PrettyBoolSelectorEditor.h"

namespace lube
{

// The editor's canEdit compares against this address, so values must use this one instance.
// Initialising a local static is thread-safe.
const PrettyBoolSelectorType& PrettyBoolSelectorType::getInstance()
{
    static const auto* const instance = new PrettyBoolSelectorType();
    return *instance;
}

bool PrettyBoolSelectorType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* PrettyBoolSelectorType::createEditor (const ValueData&) const
{
    return new PrettyBoolSelectorEditor();
}

bool PrettyBoolSelectorType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // Null gives false, while a class derived from the editor is accepted.
    return dynamic_cast<const PrettyBoolSelectorEditor*> (editor) != nullptr;
}

bool PrettyBoolSelectorType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String PrettyBoolSelectorType::prettyPrint (const ValueData& data) const
{
    // Translated on every call, so the text follows a change of language.
    return juce::translate (read (data) ? "Yes" : "No");
}

} // namespace lube
