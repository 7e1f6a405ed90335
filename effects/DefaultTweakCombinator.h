#pragma once

#include "effects/CountedContributions.h"

namespace fx
{

/** The product of the present contributions (1.0 and no set when none). Caller's thread. */
class DefaultTweakCombinator final : public CombinableTweak::Combinator
{
public:
    bool combine (const CombinableTweak& sources, double* out) const override
    {
        out[0] = 1.0;
        return visitContributions (sources, [out] (int, double v) { return (out[0] *= v), true; }) > 0;
    }
};

} // namespace fx
