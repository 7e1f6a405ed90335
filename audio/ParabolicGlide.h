#pragma once

#include "audio/DiscretePolynom.h"

namespace brio
{

/** The sampled speed curve of a glide. It starts as the constant 1, sampled once over one step from 0 to 1
    (the two values 1, 1); its owner rebuilds it for every glide. */
class ParabolicGlide : public DiscretePolynom
{
public:
    /** The constant 1, sampled. Any thread: allocates. */
    ParabolicGlide();
};

} // namespace brio
