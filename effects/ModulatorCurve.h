#pragma once

#include "effects/AsymmetricCurve.h"
#include "effects/CurveOrigin.h"
#include "effects/InputScalingCurve.h"
#include "effects/InverseCurve.h"
#include "effects/LogCurve.h"
#include "effects/OutputScalingCurve.h"
#include "effects/StaticTweaks.h"

namespace fx
{

template <unsigned N> class ModulatorCurve;

/** The whole modulation curve: origin fold, input window, inversion, asymmetric log bend and output
    window, with their eight shape tweaks as one list ("Invert", "Min", "Max", "Begin", "End",
    "Curvature", "Asymmetry", "CurveOrigin"). Reference-counted; caller's thread. */
template <> class ModulatorCurve<2u> final : public Curve, public TweakableListener
{
public:
    /** The identity curve. Owner's thread. */
    ModulatorCurve();

    /** Stops listening to its list. Last holder's thread. */
    ~ModulatorCurve() override;

    int getNumTweaks() const override { return list.getNumTweaks(); }
    const TweakInfo& getTweakInfo (int index) const override { return list.getTweakInfo (index); }
    const Tweak& getTweak (int index) const override { return list.getTweak (index); }
    void setTweak (int index, const Tweak& value) override { list.setTweak (index, value); }

    double apply (int source, double x) const override { return origin.apply (source, x); }

    /** Notifies the listeners. Caller's thread. */
    void changed() { notifyTweakableChanged(); }

    void tweakableChanged (const Tweakable*) override { notifyTweakableChanged(); }

private:
    InputScalingCurve<2u> input;
    InverseCurve<2u> inverse;
    LogCurve<2u> log;
    AsymmetricCurve<2u> asymmetric;
    CurveOrigin<2u> origin;
    OutputScalingCurve<2u> output;
    StaticTweaks<6u> list;
};

} // namespace fx
