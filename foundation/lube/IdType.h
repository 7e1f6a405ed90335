#pragma once

#include "foundation/lube/BuiltinConvertibleType.h"
#include "foundation/lube/Id.h"

namespace lube
{

/** The type of a lube::Id, kept as a uint64 payload; its text form is "@" and the number. */
class IdType : public BuiltinConvertibleType<Id, uint64_t>
{
public:
    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const IdType& getInstance();

    /** "@" followed by the number in decimal. */
    juce::String toString (const ValueData& data) const override;
    /** At then Integer, the integer read as an unsigned decimal up to its first non-digit (so "-3" reads
        as 0). "@" followed by anything else fails with the "@" consumed. */
    bool parse (ValueData& data, TokenStream& tokens) const override;

protected:
    IdType() = default;
};

} // namespace lube
