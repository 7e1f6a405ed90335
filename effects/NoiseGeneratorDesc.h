#pragma once

#include <cstdint>

namespace brx
{

/** What a noise generator is to produce: `kind` 0 uniform (a brx::UniformNoiseGeneratorDesc), 1 Gaussian (a
    brx::GaussianNoiseGeneratorDesc), −1 unset. A descriptor whose class does not match its kind is ignored.
 */
class NoiseGeneratorDesc
{
public:
    NoiseGeneratorDesc() = default;
    virtual ~NoiseGeneratorDesc() = default;
    NoiseGeneratorDesc (const NoiseGeneratorDesc&) = default;
    NoiseGeneratorDesc& operator= (const NoiseGeneratorDesc&) = default;

    int32_t kind = -1;
};

} // namespace brx
