#pragma once

#include "effects/NoiseGeneratorIppImpl.h"

namespace brx
{

/** Gaussian noise with a mean and a standard deviation (Box–Muller on the random state). */
class GaussianImpl : public NoiseGeneratorIppImpl
{
public:
    /** A Gaussian implementation starting from `startSeed`, not yet initialised. */
    explicit GaussianImpl (uint32_t startSeed) noexcept : NoiseGeneratorIppImpl (1, startSeed) {}

    void initialise (const NoiseGeneratorDesc& descriptor) override;
    void getDescriptor (NoiseGeneratorDesc& descriptor) const override;
    bool matches (const NoiseGeneratorDesc* descriptor) const noexcept override;
    void generate (float* dst, int32_t n) noexcept override;

private:
    float mean = 0.0f;
    float standardDeviation = 0.0f;
    double spare = 0.0;
    bool hasSpare = false;
};

} // namespace brx
