/*
 * Chains the shaping stages behind the origin; their order here is separate from the list's order,
 * which numbers the tweaks.
 */
#include "effects/ModulatorCurve.h"

namespace fx
{

ModulatorCurve<2u>::ModulatorCurve()
    : asymmetric (log), list ({&inverse, &output, &input, &log, &asymmetric, &origin})
{
    origin.addStage (&input);
    origin.addStage (&inverse);
    origin.addStage (&asymmetric);
    origin.addStage (&output);
    list.addListener (this);
}

ModulatorCurve<2u>::~ModulatorCurve()
{
    list.removeListener (this);
}

} // namespace fx
