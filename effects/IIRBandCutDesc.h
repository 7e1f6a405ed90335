#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A descriptor of type 0 to 3 (Butterworth low- and high-pass, resonant low- and high-pass); reads
 * `frequency` (and `q` for 2 and 3). Adds no fields: the parameters are the base record's. */
class IIRBandCutDesc : public IIRFilterDesc
{
};

} // namespace brx
