#pragma once

#include "effects/Tweakable.h"

namespace fx
{

/** A transfer function on 0..1 shaped by its tweaks, with one set of shape values per modulation source
    (0 and 1). Caller's thread. */
class Curve : public Tweakable
{
public:
    /** The curve's value at x for source `source` (0 or 1). Caller's thread. */
    virtual double apply (int source, double x) const = 0;
};

} // namespace fx
