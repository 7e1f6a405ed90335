/*
 * Fills buffers with uniform noise: initialise takes the bounds from a uniform descriptor and
 * restarts the random source from the seed, and generate scales its draws into those bounds.
 */
#include "effects/UniformImpl.h"

#include "effects/UniformNoiseGeneratorDesc.h"

#include <cmath>

namespace brx
{

void UniformImpl::initialise (const NoiseGeneratorDesc& descriptor)
{
    const auto* own = dynamic_cast<const UniformNoiseGeneratorDesc*> (&descriptor);
    // A descriptor of another type changes nothing, so the earlier bounds and random source stay.
    if (own == nullptr)
        return;

    low = own->low;
    high = own->high;
    random.emplace (seed);
}

void UniformImpl::getDescriptor (NoiseGeneratorDesc& descriptor) const
{
    if (auto* own = dynamic_cast<UniformNoiseGeneratorDesc*> (&descriptor))
    {
        own->kind = kind;
        own->low = low;
        own->high = high;
    }
}

bool UniformImpl::matches (const NoiseGeneratorDesc* descriptor) const noexcept
{
    const auto* own = dynamic_cast<const UniformNoiseGeneratorDesc*> (descriptor);
    return own != nullptr && own->low == low && own->high == high;
}

void UniformImpl::generate (float* dst, int32_t n) noexcept
{
    // Until initialise has accepted a descriptor, dst is left as it was.
    if (!random)
        return;

    // Subtracting in double keeps the span finite for bounds whose float difference would
    // overflow. Equal bounds give low for every sample.
    const double span = double (high) - double (low);
    // Rounding to float may land on `high`: the largest float below it keeps the interval half-open.
    const float top = high > low ? std::nextafter (high, low) : low;

    for (int32_t i = 0; i < n; ++i)
    {
        const auto v = static_cast<float> (double (low) + span * random->nextUnit());
        dst[i] = v < top ? v : top;
    }
}

} // namespace brx
