#pragma once

#include "effects/LfoGenerators.h"

#include <cmath>

namespace xfx
{

/** Base of the LFOs, so that owners can keep a set of different ones. */
class LfoBase
{
public:
    virtual ~LfoBase() = default;
};

/** A low-frequency oscillator on an owner-kept clock in milliseconds: a waveform generator, the phase at
    a start time, and a frequency. All operations take the owner's `now`; one thread (the owner's audio
    thread). */
template <typename T, typename Generator> class Lfo : public LfoBase
{
public:
    Generator generator;
    T startTime = T (0);
    T phase = T (0);
    T phaseOffset = T (0);
    T frequency = T (0);

    /** The cycle position at `now`, 0..1. */
    T position (T now) const noexcept { return positionAt (frequency, now); }

    /** The waveform at `now`, 0..1. */
    float value (T now) noexcept { return static_cast<float> (generator.generate (position (now))); }

    /** Changes the frequency, keeping the waveform continuous: the phase reached since the start time
        (counted at the new frequency) becomes the phase at `now`. */
    void setFrequency (T hz, T now) noexcept
    {
        frequency = hz;
        if (hz != T (0) && now != startTime)
            phase = positionAt (hz, now);
        startTime = now;
    }

    /** Restarts the cycle at `now`. */
    void reset (T now) noexcept
    {
        startTime = now;
        phase = T (0);
        phaseOffset = T (0);
    }

private:
    T positionAt (T hz, T now) const noexcept
    {
        if (hz == T (0) || now == startTime)
            return phase;
        const T period = T (1000) / hz;
        const T p = std::fmod ((phase + phaseOffset) * period + std::abs (now - startTime), period) / period;
        return p > T (1) ? T (1) : (p < T (0) ? T (0) : p);
    }
};

} // namespace xfx
