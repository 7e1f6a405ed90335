#pragma once

#include "effects/Curve.h"
#include "effects/MultiTweak.h"

namespace fx
{

/** Common part of the small curves: one or two two-value shape tweaks with a fixed descriptor table,
    each incoming value limited per source by the concrete curve. An unknown index answers the invalid
    tweak and descriptor, and setting it is ignored without notification. Caller's thread. */
class ShapeCurve : public Curve
{
public:
    int getNumTweaks() const override { return numShapes; }
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    /** Stores both incoming values (a one-value tweak gives its value to both sources), each limited,
        then notifies. Caller's thread. */
    void setTweak (int index, const Tweak& value) override;

    /** Shape value `index` of a source. Caller's thread. */
    double shape (int index, int source) const noexcept { return values[index].getValue (source); }

protected:
    /** Two shapes described by `descriptors`, with their initial values. */
    ShapeCurve (const TweakInfo* descriptors, int shapeCount, double first, double second = 0.0) noexcept;

    /** The value stored for an incoming value of shape `index` and a source. */
    virtual double limit (int index, int source, double value) const noexcept = 0;

    /** The two-value descriptor of a shape (isTime 0, access 3, two stored values). */
    static TweakInfo describe (const char* name, int32_t kind, double defaultValue);

private:
    const TweakInfo* infos;
    int numShapes;
    MultiTweak<2u> values[2];
};

} // namespace fx
