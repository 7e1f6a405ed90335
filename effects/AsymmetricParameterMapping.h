#pragma once

#include "effects/ParameterMapping.h"

namespace brio
{

/** Maps the lower half of the knob linearly onto min..centre and the upper half onto centre..max, so the
    middle position always gives the centre. */
template <typename T> class AsymmetricParameterMapping : public ParameterMapping<T>
{
public:
    /** A mapping over min..max with `centre` at the middle position. */
    constexpr AsymmetricParameterMapping (T minimum = T (0), T maximum = T (2), T middle = T (1)) noexcept
        : min (minimum), max (maximum), centre (middle)
    {
    }

    T toValue (T x) const noexcept override
    {
        return x < T (0.5) ? min + T (2) * x * (centre - min)
                           : centre + T (2) * (x - T (0.5)) * (max - centre);
    }

    T toNormalised (const T& v) const noexcept override
    {
        return v < centre ? (v - min) / (centre - min) * T (0.5)
                          : (v - centre) / (max - centre) * T (0.5) + T (0.5);
    }

    T min;
    T max;
    T centre;
};

} // namespace brio
