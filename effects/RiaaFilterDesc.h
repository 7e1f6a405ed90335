#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A descriptor of type 8 (RIAA equalisation); reads `curve` (1 playback, otherwise recording). Adds no
   fields: the parameters are the base record's. */
class RiaaFilterDesc : public IIRFilterDesc
{
};

} // namespace brx
