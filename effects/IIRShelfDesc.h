#pragma once

#include "effects/IIRFilterDesc.h"

namespace brx
{

/** A descriptor of type 6 and 7 (low and high shelf); read `frequency`, `q` and `gain`. Adds no fields: the
 * parameters are the base record's. */
class IIRShelfDesc : public IIRFilterDesc
{
};

} // namespace brx
