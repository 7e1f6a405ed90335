#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A descriptor of type 5 (peaking); reads `frequency`, `q` and `gain`. Adds no fields: the parameters are
 * the base record's. */
class IIRPeakingDesc : public IIRFilterDesc
{
};

} // namespace brx
