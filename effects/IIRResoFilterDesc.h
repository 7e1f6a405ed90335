#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A resonant filter descriptor: type 2 (resonant low-pass) or 3 (resonant high-pass), order 2, reading
    `frequency` and `q`. Adds no fields: the parameters are the base record's. */
class IIRResoFilterDesc : public IIRFilterDesc
{
};

} // namespace brx
