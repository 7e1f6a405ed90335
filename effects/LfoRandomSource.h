#pragma once

#include <cstdint>

namespace xfx
{

/** A small pseudo-random sequence for the random LFO, of its own so that the audio thread never takes
    the C library generator's lock. Draws 31-bit values like rand(). One owner thread. */
class LfoRandomSource
{
public:
    /** Restarts the sequence from a seed. */
    void seed (uint32_t value) noexcept { state = value; }

    /** The next value in 0..2^31 − 1. */
    int32_t next() noexcept
    {
        state = state * 1103515245u + 12345u;
        return static_cast<int32_t> ((state >> 1) & 0x7fffffffu);
    }

    /** Seeds with the current time in whole seconds. */
    void seedWithTime() noexcept;

private:
    uint32_t state = 1;
};

} // namespace xfx
