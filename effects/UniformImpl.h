#pragma once

#include "effects/NoiseGeneratorIppImpl.h"

namespace brx
{

/** Uniform noise in [low, high). */
class UniformImpl : public NoiseGeneratorIppImpl
{
public:
    /** A uniform implementation starting from `startSeed`, not yet initialised. */
    explicit UniformImpl (uint32_t startSeed) noexcept : NoiseGeneratorIppImpl (0, startSeed) {}

    void initialise (const NoiseGeneratorDesc& descriptor) override;
    void getDescriptor (NoiseGeneratorDesc& descriptor) const override;
    bool matches (const NoiseGeneratorDesc* descriptor) const noexcept override;
    void generate (float* dst, int32_t n) noexcept override;

private:
    float low = 0.0f;
    float high = 0.0f;
};

} // namespace brx
