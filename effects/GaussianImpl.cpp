/*
 * Turns pairs of uniform random numbers into normally distributed samples. A Gaussian descriptor
 * must be loaded first, because that starts the random state; until then generate leaves the
 * buffer untouched.
 */
#include "effects/GaussianImpl.h"

#include "effects/GaussianNoiseGeneratorDesc.h"

#include <cmath>

namespace brx
{

void GaussianImpl::initialise (const NoiseGeneratorDesc& descriptor)
{
    const auto* own = dynamic_cast<const GaussianNoiseGeneratorDesc*> (&descriptor);
    // A descriptor of another class changes nothing, not even the running random state.
    if (own == nullptr)
        return;

    mean = own->mean;
    standardDeviation = own->standardDeviation;
    random.emplace (seed);
    // A spare left from the old sequence would otherwise be the first sample of the new one.
    hasSpare = false;
}

void GaussianImpl::getDescriptor (NoiseGeneratorDesc& descriptor) const
{
    if (auto* own = dynamic_cast<GaussianNoiseGeneratorDesc*> (&descriptor))
    {
        own->kind = kind;
        own->mean = mean;
        own->standardDeviation = standardDeviation;
    }
}

bool GaussianImpl::matches (const NoiseGeneratorDesc* descriptor) const noexcept
{
    // The cast of a null pointer gives null, so a null descriptor never matches.
    const auto* own = dynamic_cast<const GaussianNoiseGeneratorDesc*> (descriptor);
    return own != nullptr && own->mean == mean && own->standardDeviation == standardDeviation;
}

void GaussianImpl::generate (float* dst, int32_t n) noexcept
{
    if (!random)
        return;

    constexpr double twoPi = 6.283185307179586;

    for (int32_t i = 0; i < n; ++i)
    {
        double z;

        if (hasSpare)
        {
            z = spare;
            hasSpare = false;
        }
        else
        {
            // 1 − u lies in (0, 1], so the logarithm stays finite.
            const double radius = std::sqrt (-2.0 * std::log (1.0 - random->nextUnit()));
            const double angle = twoPi * random->nextUnit();
            z = radius * std::cos (angle);
            // One pair of uniforms yields two samples. The sine half waits in a member, so it
            // carries over to the next call when n is odd.
            spare = radius * std::sin (angle);
            hasSpare = true;
        }

        dst[i] = static_cast<float> (double (mean) + double (standardDeviation) * z);
    }
}

} // namespace brx
