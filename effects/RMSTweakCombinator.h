#pragma once

#include "effects/CountedContributions.h"

#include <cmath>

namespace fx
{

/** The root mean square of the present contributions (0.0 and no set when none). Caller's thread. */
class RMSTweakCombinator final : public CombinableTweak::Combinator
{
public:
    bool combine (const CombinableTweak& sources, double* out) const override
    {
        const bool any = meanOfContributions (sources, out[0], true);
        out[0] = std::sqrt (out[0]);
        return any;
    }
};

} // namespace fx
