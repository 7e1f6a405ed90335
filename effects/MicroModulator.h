#pragma once

#include "effects/CurveModulator.h"
#include "effects/Tweakable.h"

namespace fx
{

/** One curve modulator per tweak of a target, with all their settings as one tweakable. Caller's
    thread. */
class MicroModulator : public Tweakable, public TweakableListener
{
public:
    /** The driven tweakable. Any thread. */
    virtual Tweakable* getTarget() const = 0;

    /** The curve modulator of target tweak `index`, or null. Any thread. */
    virtual CurveModulator* getCurveModulator (int index) const = 0;

    /** Notifies the listeners. Caller's thread. */
    virtual void changed() { notifyTweakableChanged(); }

    void tweakableChanged (const Tweakable*) override { notifyTweakableChanged(); }
};

} // namespace fx
