#pragma once

#include "effects/CountedContributions.h"

namespace fx
{

/** The logical OR of the present contributions: 1.0 when one of them is exactly 1.0, else 0.0; sets the
    target whenever any is present. Caller's thread. */
class BoolTweakCombinator final : public CombinableTweak::Combinator
{
public:
    bool combine (const CombinableTweak& sources, double* out) const override
    {
        out[0] = 0.0;
        const int n = visitContributions (sources,
                                          [&sources, out] (int i, double)
                                          {
                                              if (!sources.isOn (i))
                                                  return true;
                                              out[0] = 1.0;
                                              return false;
                                          });
        return n > 0;
    }
};

} // namespace fx
