#pragma once

#include "foundation/lube/BuiltinConvertibleType.h"
#include "foundation/lube/Index.h"

namespace lube
{

/** The type of a lube::Index, kept as an int64 payload; its text form is "#" and the number. */
class IndexType : public BuiltinConvertibleType<Index, int64_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const IndexType& getInstance();

    /** "#" followed by the number in decimal. */
    juce::String toString (const ValueData& data) const override;
    /** Hash then Integer, the integer read as a signed 64-bit decimal. "#" followed by anything else
        fails with the "#" consumed. */
    bool parse (ValueData& data, TokenStream& tokens) const override;

protected:
    IndexType() = default;
};

} // namespace lube
