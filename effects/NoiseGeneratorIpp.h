#pragma once

#include "effects/NoiseGenerator.h"
#include "effects/NoiseGeneratorIppImpl.h"

#include <cstdint>
#include <memory>

namespace brx
{

/** The noise generator: holds one implementation (uniform or Gaussian) chosen by its descriptor. */
class NoiseGeneratorIpp : public NoiseGenerator
{
public:
    /** The clock new implementations take their seed from: the calendar time in whole seconds. */
    using SecondsClock = uint32_t (*)();

    /** The calendar time in whole seconds. Any thread. */
    static uint32_t currentSeconds();

    /** A generator without implementation, seeding from `clock`. */
    explicit NoiseGeneratorIpp (SecondsClock clock = currentSeconds) noexcept : seconds (clock) {}
    ~NoiseGeneratorIpp() override = default;

    void generate (float* dst, int32_t n) noexcept override;
    int32_t getKind() const noexcept override;
    void getDescriptor (NoiseGeneratorDesc& descriptor) const override;

    /** Keeps a matching implementation (and its sequence); otherwise releases it and, for kind 0 or 1,
       creates and initialises a new one seeded from the clock. A descriptor whose class does not match its
       kind is ignored. Owner's thread; allocates. */
    void setDescriptor (const NoiseGeneratorDesc& descriptor) override;

    void release() noexcept override;

private:
    SecondsClock seconds;
    std::unique_ptr<NoiseGeneratorIppImpl> implementation;
};

} // namespace brx
