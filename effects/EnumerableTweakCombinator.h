#pragma once

#include "effects/CountedContributions.h"

#include <cstdint>

namespace fx
{

/** The mean of the present contributions scaled by the number of values the tweak enumerates (0.0 and
    no set when none). Caller's thread. */
class EnumerableTweakCombinator final : public CombinableTweak::Combinator
{
public:
    /** Scales by `values`. Any thread. */
    explicit EnumerableTweakCombinator (int32_t values) noexcept : valueCount (values) {}

    bool combine (const CombinableTweak& sources, double* out) const override
    {
        const bool any = meanOfContributions (sources, out[0]);
        out[0] *= valueCount;
        return any;
    }

    /** The scale. Any thread. */
    int32_t getValueCount() const noexcept { return valueCount; }

private:
    int32_t valueCount;
};

} // namespace fx
