#pragma once

#include "effects/NoiseGeneratorDesc.h"
#include "effects/RandomSequence.h"

#include <cstdint>
#include <optional>

namespace brx
{

/** One distribution of a brx::NoiseGeneratorIpp: its kind, the seed it was created with (the calendar time in
    whole seconds, so generators made within one second produce the same sequence) and its random state. Owned
    by its generator; the same threading as the generator's. */
class NoiseGeneratorIppImpl
{
public:
    virtual ~NoiseGeneratorIppImpl() = default;
    NoiseGeneratorIppImpl (const NoiseGeneratorIppImpl&) = delete;
    NoiseGeneratorIppImpl& operator= (const NoiseGeneratorIppImpl&) = delete;

    /** Takes the parameters from a descriptor of its own class and starts the random state. Owner's thread.
     */
    virtual void initialise (const NoiseGeneratorDesc& descriptor) = 0;

    /** Drops the random state; generate then writes nothing. Owner's thread. */
    virtual void freeState() noexcept { random.reset(); }

    /** Writes kind and parameters into a descriptor of its own class; other classes are left alone. */
    virtual void getDescriptor (NoiseGeneratorDesc& descriptor) const = 0;

    /** True for a descriptor of its own class with both parameters equal to its own. */
    virtual bool matches (const NoiseGeneratorDesc* descriptor) const noexcept = 0;

    /** Writes n samples, continuing the sequence. Audio thread: no locks or allocation. */
    virtual void generate (float* dst, int32_t n) noexcept = 0;

    /** 0 uniform, 1 Gaussian. */
    int32_t getKind() const noexcept { return kind; }

    /** The seed the sequence starts from. */
    uint32_t getSeed() const noexcept { return seed; }

protected:
    NoiseGeneratorIppImpl (int32_t implementationKind, uint32_t startSeed) noexcept
        : kind (implementationKind), seed (startSeed)
    {
    }

    int32_t kind;
    uint32_t seed;
    std::optional<RandomSequence> random; ///< started by initialise
};

} // namespace brx
