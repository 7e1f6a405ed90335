#pragma once

#include "effects/CombinableTweak.h"

namespace fx
{

/** The tweakables' default combinator: takes contribution 0 when present, else leaves out[0] alone, and
    always asks for the target to be set. Caller's thread. */
class FakeTweakCombinator final : public CombinableTweak::Combinator
{
public:
    bool combine (const CombinableTweak& sources, double* out) const override
    {
        if (sources.hasContribution (0))
            out[0] = *sources.valuePtr (0);
        return true;
    }
};

} // namespace fx
