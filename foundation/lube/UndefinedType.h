#pragma once

#include "foundation/lube/EmptyType.h"

namespace lube
{

/** The type of a value that holds nothing ("void"): its data is always void, and it prints and
    pretty-prints "?" and cannot be parsed. */
class UndefinedType : public EmptyType
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const UndefinedType& getInstance();

    /** The target becomes void. */
    void copyData (const ValueData& source, ValueData& target) const override;
    /** The data becomes void. */
    void releaseData (ValueData& data) const override;

    bool isPrettyPrintable (const ValueData& data) const override;
    juce::String prettyPrint (const ValueData& data) const override;
    bool isSerializable (const ValueData& data) const override;
    juce::String toString (const ValueData& data) const override;
    /** Always false, nothing consumed. */
    bool parse (ValueData& data, TokenStream& tokens) const override;

protected:
    UndefinedType() = default;
};

} // namespace lube
