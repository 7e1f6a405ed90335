#pragma once

#include "foundation/lube/BuiltinType.h"
#include "foundation/lube/DecimalNumberFormatter.h"
#include "foundation/lube/Range.h"
#include "foundation/lube/TextSearchMatching.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/ValueScanner.h"

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace lube
{

/** A number type over the payload kind T: comparable, numeric over the kind's natural range (both ends
    included), pretty-printed through its number formatter (whole numbers, or three decimals for float
    and double), searchable by that display text and serializable in decimal. Any thread, as for
    lube::Type. */
template <typename T> class NumericType : public BuiltinType<T>
{
public:
    using Base = BuiltinType<T>;
    static constexpr bool isReal = std::is_floating_point_v<T>;

    bool isComparable (const ValueData&) const override { return true; }
    bool canCompare (const ValueData& a, const ValueData& b) const override
    {
        return Base::carries (a) && Base::carries (b);
    }

    /** By value, -1, 0 or 1. float: a not-a-number sorts first and two are equal; double: any comparison
        with a not-a-number answers 0. */
    int32_t compare (const ValueData& a, const ValueData& b) const override
    {
        const T x = Base::read (a), y = Base::read (b);

        if constexpr (std::is_same_v<T, float>)
        {
            if (std::isnan (x) || std::isnan (y))
                return std::isnan (x) ? (std::isnan (y) ? 0 : -1) : 1;
        }

        return x < y ? -1 : (y < x ? 1 : 0);
    }

    bool isNumeric (const ValueData&) const override { return true; }

    /** The kind's natural range, both ends included (the 64-bit kinds' ends as doubles). */
    void getRange (const ValueData&, Range<double>& range) const override
    {
        range = Range<double> (static_cast<double> (std::numeric_limits<T>::lowest()), false,
                               static_cast<double> (std::numeric_limits<T>::max()), false);
    }

    double getNumber (const ValueData& data) const override
    {
        return static_cast<double> (Base::read (data));
    }

    /** Integers: truncated toward zero, then cut to the kind's width; float: rounded to single precision.
        No range check; always true. */
    bool setNumber (ValueData& data, double number) const override
    {
        if constexpr (isReal)
        {
            Base::write (data, static_cast<T> (number));
        }
        else
        {
            // Through the 64-bit pattern, so that no conversion leaves the range the language defines.
            constexpr double twoTo63 = 9223372036854775808.0, twoTo64 = 18446744073709551616.0;
            double wrapped = std::isfinite (number) ? std::fmod (std::trunc (number), twoTo64) : 0.0;
            if (wrapped < -twoTo63)
                wrapped += twoTo64;
            const auto bits = wrapped >= twoTo63 ? static_cast<uint64_t> (wrapped)
                                                 : static_cast<uint64_t> (static_cast<int64_t> (wrapped));
            Base::write (data, static_cast<T> (bits));
        }
        return true;
    }

    core::ScopedPtr<NumberFormatter> createNumberFormatter (const ValueData&) const override
    {
        return core::ScopedPtr<NumberFormatter> (new DecimalNumberFormatter (isReal ? 3 : 0, {}, false));
    }

    bool isPrettyPrintable (const ValueData&) const override { return true; }

    /** The formatter's text of the number (for integers, their whole decimal text), or the empty text when
        the number lies outside the natural range (a not-a-number always does). */
    juce::String prettyPrint (const ValueData& data) const override
    {
        Range<double> range (Range<double>::getUnitRange());
        this->getRange (data, range);
        const double number = this->getNumber (data);

        if (!range.contains (number))
            return {};

        // Exact for the 64-bit kinds too, where the formatter's double would round; for every integer a
        // double holds exactly the two texts agree.
        if constexpr (!isReal)
            return toString (data);
        else
            return this->createNumberFormatter (data)->format (number);
    }

    bool isSearchable (const ValueData&) const override { return true; }
    /** The search applied to the display text. */
    bool matches (const ValueData& data, const TextSearch& search) const override
    {
        return searchMatchesText (search, this->prettyPrint (data));
    }

    bool isSerializable (const ValueData&) const override { return true; }

    /** Decimal; float and double in the general form with six significant digits ("1e+21"). */
    juce::String toString (const ValueData& data) const override
    {
        const T v = Base::read (data);

        if constexpr (sizeof (T) < sizeof (int) && !isReal)
            return juce::String (static_cast<int> (v));
        else
            return juce::String (v);
    }

    /** Integers: an Integer token read as a signed 64-bit decimal and cut to the width. float: a Real
        token. double: a Real, or an Integer read as a signed 64-bit decimal. Else false, nothing
        consumed. */
    bool parse (ValueData& data, TokenStream& tokens) const override
    {
        const auto next = tokens.lookAhead (1);
        juce::String text;

        if constexpr (std::is_same_v<T, float>)
        {
            if (next != ValueScanner::Real)
                return false;
            tokens.nextToken (text);
            Base::write (data, text.getFloatValue());
        }
        else if constexpr (std::is_same_v<T, double>)
        {
            if (next != ValueScanner::Real && next != ValueScanner::Integer)
                return false;
            tokens.nextToken (text);
            Base::write (data, next == ValueScanner::Real ? text.getDoubleValue()
                                                          : static_cast<double> (text.getLargeIntValue()));
        }
        else
        {
            if (next != ValueScanner::Integer)
                return false;
            tokens.nextToken (text);
            Base::write (data, static_cast<T> (text.getLargeIntValue()));
        }
        return true;
    }

protected:
    NumericType() = default;
};

/** A number type over one of the eight integer kinds. */
template <typename T> class IntegralType : public NumericType<T>
{
protected:
    IntegralType() = default;
};

} // namespace lube
