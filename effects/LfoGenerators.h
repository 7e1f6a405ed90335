#pragma once

#include "effects/LfoRandomSource.h"

#include <cmath>

namespace xfx
{

// The five waveforms of the LFOs, each a value in 0..1 at a cycle position p in 0..1.

/** (sin(2πp − π/2) + 1) / 2: 0 at p = 0, 1 at p = 0.5. */
template <typename T> struct SineLfoGenerator
{
    T generate (T p) noexcept { return (std::sin (T (2) * T (M_PI) * p - T (M_PI) / T (2)) + T (1)) / T (2); }
};

/** 2p up to the half cycle, then back down. */
template <typename T> struct TriangleLfoGenerator
{
    T generate (T p) noexcept { return p < T (0.5) ? T (2) * p : T (2) - T (2) * p; }
};

/** p. */
template <typename T> struct SawtoothLfoGenerator
{
    T generate (T p) noexcept { return p; }
};

/** 0 for the first half cycle, then 1. */
template <typename T> struct SquareLfoGenerator
{
    T generate (T p) noexcept { return p < T (0.5) ? T (0) : T (1); }
};

/** One value of 0, 0.001 … 0.999 per cycle, drawn at the first position in [0.5, 0.6) and held. */
template <typename T> struct RandomLfoGenerator
{
    bool latched = false;
    T held = T (0);
    LfoRandomSource source;

    T generate (T p) noexcept
    {
        if (static_cast<int> (std::floor (T (10) * p)) == 5)
        {
            if (!latched)
            {
                held = static_cast<T> (source.next() % 1000) / T (1000);
                latched = true;
            }
        }
        else
        {
            latched = false;
        }
        return held;
    }
};

} // namespace xfx
