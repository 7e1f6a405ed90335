#pragma once

#include "foundation/lube/BuiltinType.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** A type that keeps a small wrapper C (lube::Id, lube::Index) as the inline payload P. Its values are
    comparable and serializable as a prefix mark followed by the number, and nothing else. Any thread, as
    for lube::Type. */
template <typename C, typename P> class BuiltinConvertibleType : public BuiltinType<P>
{
public:
    using Base = BuiltinType<P>;

    bool isComparable (const ValueData&) const override { return true; }
    bool canCompare (const ValueData& a, const ValueData& b) const override
    {
        return Base::carries (a) && Base::carries (b);
    }
    /** By the payload's number, -1, 0 or 1. */
    int32_t compare (const ValueData& a, const ValueData& b) const override
    {
        const P x = Base::read (a), y = Base::read (b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }

    bool isSerializable (const ValueData&) const override { return true; }

protected:
    BuiltinConvertibleType() = default;

    /** The mark token, then an Integer token whose text the subclass reads. The mark is consumed before
        the integer is looked at. */
    static bool parseMarked (TokenStream& tokens, int32_t markToken, juce::String& integerText)
    {
        if (tokens.lookAhead (1) != markToken)
            return false;

        juce::String mark;
        tokens.nextToken (mark);

        if (tokens.lookAhead (1) != ValueScanner::Integer)
            return false;

        tokens.nextToken (integerText);
        return true;
    }
};

} // namespace lube
