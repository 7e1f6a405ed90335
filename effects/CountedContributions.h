#pragma once

#include "effects/CombinableTweak.h"

namespace fx
{

/** Visits the present contributions in index order, reading the source count again after each, as
    every combinator does. The visitor answers false to stop. Caller's thread. */
template <typename Visitor> int visitContributions (const CombinableTweak& sources, Visitor&& visit)
{
    int counted = 0;
    for (int i = 0; i < static_cast<int> (sources.getValueCount()); ++i)
    {
        if (!sources.hasContribution (i))
            continue;
        ++counted;
        if (!visit (i, *sources.valuePtr (i)))
            break;
    }
    return counted;
}

/** The mean of the present contributions after `square` (true: of their squares); 0.0 and false when
    none is present. Caller's thread. */
inline bool meanOfContributions (const CombinableTweak& sources, double& mean, bool square = false)
{
    double sum = 0.0;
    const int n = visitContributions (sources,
                                      [&sum, square] (int, double v)
                                      {
                                          sum += square ? v * v : v;
                                          return true;
                                      });
    mean = n > 0 ? sum / n : 0.0;
    return n > 0;
}

} // namespace fx
