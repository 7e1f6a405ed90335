/*
 * Replaces the caller's list with six descriptions; each resonance precedes its cutoff here, the
 * reverse of BiFilterFx's tweak order, so the indices are not interchangeable.
 */
#include "effects/BiFilterParametersWrapper.h"

namespace fx
{

BiFilterParametersWrapper::BiFilterParametersWrapper (audio::BiFilterUnit* unitToDescribe) noexcept
    : unit (unitToDescribe)
{
}

void BiFilterParametersWrapper::describeParameters (std::vector<ParameterDescription>& out) const
{
    out = {{"Wet/Dry", 0, 0.5},         {"Current filter", 0, 0.5},    {"Low filter Reso", 0, 10.0},
           {"Low filter freq", 0, 0.1}, {"High filter Reso", 0, 10.0}, {"High filter freq", 0, 0.1}};
}

} // namespace fx
