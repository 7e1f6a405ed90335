/*
 * Holds up to two shape values, each with one number per source, and checks indexes against the
 * shape count before touching them.
 */
#include "effects/ShapeCurve.h"

#include "effects/InvalidTweak.h"

namespace fx
{

// Keeps the descriptor pointer without copying, so the table must outlive the curve. Initial
// values are stored without passing through limit.
ShapeCurve::ShapeCurve (const TweakInfo* descriptors, int shapeCount, double first, double second) noexcept
    : infos (descriptors), numShapes (shapeCount)
{
    values[0].setAll (first);
    values[1].setAll (second);
}

TweakInfo ShapeCurve::describe (const char* name, int32_t kind, double defaultValue)
{
    return {name, kind, 0, 3, defaultValue, 2};
}

const TweakInfo& ShapeCurve::getTweakInfo (int index) const
{
    return index >= 0 && index < numShapes ? infos[index] : TweakInfo::invalid();
}

const Tweak& ShapeCurve::getTweak (int index) const
{
    if (index < 0 || index >= numShapes)
        return InvalidTweak::get();
    return values[index];
}

void ShapeCurve::setTweak (int index, const Tweak& value)
{
    if (index < 0 || index >= numShapes)
        return;
    for (int s = 0; s < 2; ++s)
        values[index].setValue (limit (index, s, *value.valuePtr (s)), s);
    // Notifies once, after both sources are stored, so listeners don't see a half-updated pair.
    notifyTweakableChanged();
}

} // namespace fx
