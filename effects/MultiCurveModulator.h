#pragma once

#include "effects/CurveModulator.h"
#include "effects/ModulatorCurve.h"
#include "effects/MultiCombinableTweak.h"
#include "effects/MultiTweak.h"

#include "foundation/core/Ref.h"

namespace fx
{

template <unsigned N> class MultiCurveModulator;

/** A curve modulator over two sources. Tweaks: 0 "Amount" (two values), 1 "Active" (two flags), 2 to 9
    the curve's. Setting the amount shapes each active source through the curve, merges the results with
    the target's combinator and sets the target's tweak when the combinator says so; a curve change
    re-applies the amount. Reference-counted; caller's thread. */
template <> class MultiCurveModulator<2u> final : public CurveModulator
{
public:
    /** The contributions of the two sources to the driven tweak and how they are merged. */
    class Modulation : public core::RefCounted
    {
    public:
        core::Ref<CombinableTweak::Combinator> combinator;
        MultiCombinableTweak<2u> contributions;
    };

    /** Drives tweak `targetIndex` of `target` through `curve`, holding both. Owner's thread. */
    MultiCurveModulator (Tweakable* target, int targetIndex, ModulatorCurve<2u>* curve);

    /** Stops listening to the curve and releases the record, the curve and the target. Last holder's
        thread. */
    ~MultiCurveModulator() override;

    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    void setTweak (int index, const Tweak& value) override;

    Curve* getCurve() const override { return curve.get(); }

    /** Applies the current amount again. Caller's thread. */
    void reapply();

    void tweakableChanged (const Tweakable*) override { reapply(); }

    /** The driven tweakable. Any thread. */
    Tweakable* getTarget() const noexcept { return target.get(); }

    /** The modulation record. Any thread. */
    const Modulation& getModulation() const noexcept { return *modulation; }

private:
    core::Ref<Tweakable> target;
    int32_t targetIndex;
    core::Ref<ModulatorCurve<2u>> curve;
    MultiTweak<2u> amount;
    MultiTweak<2u> active;
    core::Ref<Modulation> modulation;

    void applyAmount (const Tweak& value);
};

} // namespace fx
