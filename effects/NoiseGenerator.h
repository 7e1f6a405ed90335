#pragma once

#include "effects/NoiseGeneratorDesc.h"

#include <cstdint>

namespace brx
{

/** Fills float buffers with pseudo-random samples of a chosen distribution. Created and destroyed only
   through brx::NoiseGeneratorFactory. No lock: configured on its owner's thread, generating on the audio
   thread, never both at once. */
class NoiseGenerator
{
public:
    /** Writes n samples, continuing the sequence; nothing without an implementation. Audio thread: no locks
       or allocation. */
    virtual void generate (float* dst, int32_t n) noexcept = 0;

    /** 0 uniform, 1 Gaussian, −1 without an implementation. Any thread. */
    virtual int32_t getKind() const noexcept = 0;

    /** Writes the kind and parameters into a descriptor of the implementation's class; otherwise leaves it
        alone. Owner's thread. */
    virtual void getDescriptor (NoiseGeneratorDesc& descriptor) const = 0;

    /** Configures the generator from a descriptor. Owner's thread; allocates. */
    virtual void setDescriptor (const NoiseGeneratorDesc& descriptor) = 0;

    /** Drops the implementation. Owner's thread. */
    virtual void release() noexcept = 0;

protected:
    NoiseGenerator() = default;
    virtual ~NoiseGenerator() = default;
    NoiseGenerator (const NoiseGenerator&) = delete;
    NoiseGenerator& operator= (const NoiseGenerator&) = delete;

    friend class NoiseGeneratorFactory;
};

} // namespace brx
