#pragma once

#include "effects/NoiseGeneratorDesc.h"

namespace brx
{

/** Gaussian noise with a mean and a standard deviation. */
class GaussianNoiseGeneratorDesc : public NoiseGeneratorDesc
{
public:
    /** A Gaussian descriptor (kind 1). */
    GaussianNoiseGeneratorDesc (float meanValue = 0.0f, float deviation = 1.0f)
        : mean (meanValue), standardDeviation (deviation)
    {
        kind = 1;
    }

    float mean;
    float standardDeviation;
};

} // namespace brx
