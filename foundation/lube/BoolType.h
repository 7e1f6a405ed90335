#pragma once

#include "foundation/lube/BuiltinType.h"

namespace lube
{

/** The plain boolean type: comparable (false first), enumerable over two choices, a logic value, and
    written "true" or "false" both as text form and as display text. */
class BoolType : public BuiltinType<bool>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const BoolType& getInstance();

    bool isComparable (const ValueData& data) const override;
    bool canCompare (const ValueData& a, const ValueData& b) const override;
    int32_t compare (const ValueData& a, const ValueData& b) const override;

    /** Two choices: 0 for false, 1 for true; any index but 0 stores true. */
    bool isEnumerable (const ValueData& data) const override;
    Index getNumChoices (const ValueData& data) const override;
    Index getChoiceIndex (const ValueData& data) const override;
    void setChoiceIndex (ValueData& data, Index index) const override;

    bool isLogic (const ValueData& data) const override;
    bool getLogic (const ValueData& data) const override;
    void setLogic (ValueData& data, bool state) const override;

    /** The display text is the text form. */
    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;

    /** "true" or "false"; parse reads a True or False token, else fails consuming nothing. */
    bool isSerializable (const ValueData& data) const override;
    juce::String toString (const ValueData& data) const override;
    bool parse (ValueData& data, TokenStream& tokens) const override;

protected:
    BoolType() = default;
};

} // namespace lube
