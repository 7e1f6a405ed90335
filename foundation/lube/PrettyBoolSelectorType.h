#pragma once

#include "foundation/lube/BoolType.h"

namespace lube
{

class PrettyBoolSelectorEditor;

/** A boolean that reads "Yes" or "No" in the interface language and is edited with a two-item combo box.
    Not registered. */
class PrettyBoolSelectorType : public BoolType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const PrettyBoolSelectorType& getInstance();

    /** Editable with the "No"/"Yes" combo-box editor, recognised by its class. Message thread. */
    bool isEditable (const ValueData& data) const override;
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    /** "Yes" or "No", translated. */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

protected:
    PrettyBoolSelectorType() = default;
};

} // namespace lube
