#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A descriptor of type 4 (band-pass, 0 dB at the centre); reads `frequency` and `q`. Adds no fields: the
 * parameters are the base record's. */
class IIRBandPassDesc : public IIRFilterDesc
{
};

} // namespace brx
