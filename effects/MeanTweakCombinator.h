#pragma once

#include "effects/CountedContributions.h"

namespace fx
{

/** The mean of the present contributions (0.0 and no set when none). Caller's thread. */
class MeanTweakCombinator final : public CombinableTweak::Combinator
{
public:
    bool combine (const CombinableTweak& sources, double* out) const override
    {
        return meanOfContributions (sources, out[0]);
    }
};

} // namespace fx
