/*
 * Creates, forwards to and drops the uniform or Gaussian implementation behind one generator.
 * setDescriptor decides which implementation exists; before it has created one, and again after
 * release, generate writes nothing, getDescriptor leaves its argument alone and getKind answers
 * -1.
 */
#include "effects/NoiseGeneratorIpp.h"

#include "effects/GaussianImpl.h"
#include "effects/GaussianNoiseGeneratorDesc.h"
#include "effects/UniformImpl.h"
#include "effects/UniformNoiseGeneratorDesc.h"

#include <ctime>

namespace brx
{
namespace
{

    // Runs before setDescriptor changes anything, so a mismatched descriptor leaves the current
    // implementation and its sequence in place. Kinds other than 0 and 1 pass, which lets an unset
    // descriptor go on to drop the implementation.
    bool classMatchesKind (const NoiseGeneratorDesc& d)
    {
        switch (d.kind)
        {
        case 0:
            return dynamic_cast<const UniformNoiseGeneratorDesc*> (&d) != nullptr;
        case 1:
            return dynamic_cast<const GaussianNoiseGeneratorDesc*> (&d) != nullptr;
        default:
            return true;
        }
    }

} // namespace

uint32_t NoiseGeneratorIpp::currentSeconds()
{
    return static_cast<uint32_t> (std::time (nullptr));
}

void NoiseGeneratorIpp::generate (float* dst, int32_t n) noexcept
{
    if (implementation != nullptr)
        implementation->generate (dst, n);
}

int32_t NoiseGeneratorIpp::getKind() const noexcept
{
    return implementation != nullptr ? implementation->getKind() : -1;
}

void NoiseGeneratorIpp::getDescriptor (NoiseGeneratorDesc& descriptor) const
{
    if (implementation != nullptr)
        implementation->getDescriptor (descriptor);
}

void NoiseGeneratorIpp::setDescriptor (const NoiseGeneratorDesc& descriptor)
{
    if (!classMatchesKind (descriptor))
        return;

    if (implementation != nullptr)
    {
        // Equal parameters keep the sequence running instead of restarting it from a new seed.
        if (implementation->matches (&descriptor))
            return;
        release();
    }

    if (descriptor.kind == 0)
        implementation = std::make_unique<UniformImpl> (seconds());
    else if (descriptor.kind == 1)
        implementation = std::make_unique<GaussianImpl> (seconds());
    else
        return;

    // Needed before the first generate, since the constructor leaves the random state empty.
    implementation->initialise (descriptor);
}

void NoiseGeneratorIpp::release() noexcept
{
    if (implementation != nullptr)
    {
        implementation->freeState();
        implementation.reset();
    }
}

} // namespace brx
