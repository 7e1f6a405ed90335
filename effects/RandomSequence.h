#pragma once

#include <cstdint>

namespace brx
{

/** The random-number state behind the noise implementations: a 64-bit permuted congruential generator giving
    32-bit values, seeded once. The same seed gives the same sequence. No allocation; one thread at a time. */
class RandomSequence
{
public:
    /** A sequence started from `seed`. */
    explicit RandomSequence (uint32_t seed) noexcept;

    /** The next 32 random bits. */
    uint32_t next() noexcept;

    /** The next value in [0, 1), in steps of 2^-32. */
    double nextUnit() noexcept { return static_cast<double> (next()) * (1.0 / 4294967296.0); }

private:
    uint64_t state = 0;
};

} // namespace brx
