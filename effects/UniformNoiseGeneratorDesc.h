#pragma once

#include "effects/NoiseGeneratorDesc.h"

namespace brx
{

/** Uniform noise in [low, high). */
class UniformNoiseGeneratorDesc : public NoiseGeneratorDesc
{
public:
    /** A uniform descriptor (kind 0) over [low, high). */
    UniformNoiseGeneratorDesc (float lowBound = 0.0f, float highBound = 1.0f)
        : low (lowBound), high (highBound)
    {
        kind = 0;
    }

    float low;
    float high;
};

} // namespace brx
