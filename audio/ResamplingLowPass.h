#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

namespace brio
{

/** The second-order low-pass of linear-interpolation resampling (as juce::ResamplingAudioSource's): below
    the lower of the two rates' Nyquist frequencies. Audio thread: no locks or allocation. */
struct ResamplingLowPass
{
    /** One channel's history: the last two inputs and outputs. */
    struct State
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    /** The coefficients for input frames per output frame. */
    void compute (double frequencyRatio) noexcept
    {
        const double proportionalRate = frequencyRatio > 1.0 ? 0.5 / frequencyRatio : 0.5 * frequencyRatio;
        const double n =
            1.0 / std::tan (juce::MathConstants<double>::pi * std::max (0.001, proportionalRate));
        const double nSquared = n * n;
        const double c1 = 1.0 / (1.0 + juce::MathConstants<double>::sqrt2 * n + nSquared);
        coefficients[0] = c1;
        coefficients[1] = c1 * 2.0;
        coefficients[2] = c1;
        coefficients[3] = 1.0;
        coefficients[4] = c1 * 2.0 * (1.0 - nSquared);
        coefficients[5] = c1 * (1.0 - juce::MathConstants<double>::sqrt2 * n + nSquared);
    }

    /** Filters the samples in place. */
    void apply (float* samples, int count, State& state) const noexcept
    {
        while (--count >= 0)
        {
            *samples = step (*samples, state);
            ++samples;
        }
    }

    /** Filters two channels in place, each exactly as apply would: the two recurrences run side by side,
        so each one's latency hides the other's. */
    void applyPair (float* first, float* second, int count, State& firstState,
                    State& secondState) const noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            const float a = step (first[i], firstState);
            const float b = step (second[i], secondState);
            first[i] = a;
            second[i] = b;
        }
    }

    double coefficients[6]{};

private:
    float step (float sample, State& state) const noexcept
    {
        const double in = sample;
        double out = coefficients[0] * in + coefficients[1] * state.x1 + coefficients[2] * state.x2 -
                     coefficients[4] * state.y1 - coefficients[5] * state.y2;
        // Denormals die here rather than in the filter's history.
        if (!(out < -1.0e-8 || out > 1.0e-8))
            out = 0.0;
        state.x2 = state.x1;
        state.x1 = in;
        state.y2 = state.y1;
        state.y1 = out;
        return (float)out;
    }
};

} // namespace brio
