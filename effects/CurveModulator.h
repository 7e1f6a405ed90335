#pragma once

#include "effects/Curve.h"
#include "effects/Tweakable.h"

namespace fx
{

/** Drives one tweak of a target from a two-source amount through a modulation curve. Caller's
    thread. */
class CurveModulator : public Tweakable, public TweakableListener
{
public:
    /** The curve that shapes the amount. Caller's thread. */
    virtual Curve* getCurve() const = 0;
};

} // namespace fx
