#include "audio/SincInterpolator.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    constexpr int kSincKernelEnd = SincInterpolator::kZeroCrossings * SincInterpolator::kStepsPerZero;
    /** The kernel's entries and, after them, zeros as far as the fixed-length walk above ratio 1 reads
        (one step of at most kStepsPerZero entries past the last tap). */
    constexpr int kSincPaddedSize = kSincKernelEnd + SincInterpolator::kStepsPerZero + 8;

    // The modified Bessel function of the first kind, order 0, by its power series; at the arguments the
    // window uses (0 to 8) the terms fall below double precision long before 60 of them.
    double sincKernelBesselI0 (double x) noexcept
    {
        const double halfX = x / 2.0;
        double term = 1.0;
        double sum = 1.0;
        for (int k = 1; k < 60; ++k)
        {
            term *= halfX / (double)k;
            sum += term * term;
        }
        return sum;
    }

    struct SincKernelTables
    {
        float table[kSincPaddedSize];
        float difference[kSincPaddedSize];

        SincKernelTables() noexcept
        {
            const double i0Beta = sincKernelBesselI0 (SincInterpolator::kBeta);
            double values[kSincPaddedSize];
            for (int i = 0; i < kSincPaddedSize; ++i)
            {
                if (i >= kSincKernelEnd)
                {
                    values[i] = 0.0;
                    continue;
                }
                const double x = (double)i / SincInterpolator::kStepsPerZero;
                const double sinc = i == 0 ? 1.0 : std::sin (M_PI * x) / (M_PI * x);
                const double t = (double)i / kSincKernelEnd;
                values[i] =
                    sinc * sincKernelBesselI0 (SincInterpolator::kBeta * std::sqrt (1.0 - t * t)) / i0Beta;
            }
            for (int i = 0; i < kSincPaddedSize; ++i)
            {
                table[i] = (float)values[i];
                const double next = i + 1 < kSincPaddedSize ? values[i + 1] : 0.0;
                difference[i] = (float)(next - values[i]);
            }
        }
    };

    // Built once at start-up, before the audio thread can ask for it.
    const SincKernelTables sincKernelTables;
} // namespace

SincInterpolator::SincInterpolator (int channels) noexcept : numChannels (std::clamp (channels, 1, 2)) {}

void SincInterpolator::reset() noexcept
{
    lastOutput[0] = 0.0f;
    lastOutput[1] = 0.0f;
}

float SincInterpolator::tableEntry (int i) noexcept
{
    return sincKernelTables.table[i];
}

float SincInterpolator::differenceEntry (int i) noexcept
{
    return sincKernelTables.difference[i];
}

float SincInterpolator::kernelAt (double tablePosition) noexcept
{
    const auto index = (int)tablePosition;
    const auto fraction = (float)(tablePosition - index);
    return sincKernelTables.table[index] + fraction * sincKernelTables.difference[index];
}

namespace
{
    /** kernelAt, inlined into the loops below. */
    inline float sincKernelWeight (const SincKernelTables& tables, double tablePosition) noexcept
    {
        const auto index = (int)tablePosition;
        const auto fraction = (float)(tablePosition - index);
        return tables.table[index] + fraction * tables.difference[index];
    }

    /** floor (x) as an int, without the library call that std::floor is on this build's target. */
    inline int sincFloor (double x) noexcept
    {
        const auto i = (int)x;
        return x < (double)i ? i - 1 : i;
    }

    /** Most taps on one side: five per unit of ratio, so ratios up to 100 (a scratch reaches 20 times the
        media's rate over the output's). */
    constexpr int kMaxWideTaps = 512;

    /** The weights of the taps on one side of a frame at ratio > 1, from table position p on: the
        position of tap k + 1 is the whole part of tap k's plus the step. With whole the step's whole part,
        the whole part of tap k + 1 is that of tap k plus whole (tap positions are never negative, and
        adding a whole number to the step does not carry its fraction over), so every position is known
        without waiting for the one before: (whole part of p) + (k - 1) × whole + step, the very sum the
        tap-by-tap walk makes. Returns the number of taps. */
    inline int sincWideWeights (const SincKernelTables& tables, double p, double step, int whole,
                                float* weights) noexcept
    {
        constexpr auto kEnd = (double)kSincKernelEnd;

        if (p >= kEnd)
            return 0;

        weights[0] = sincKernelWeight (tables, p);
        const auto first = (int)p;
        int taps = 1;

        for (; taps < kMaxWideTaps; ++taps)
        {
            const double q = (double)(first + (taps - 1) * whole) + step;

            if (q >= kEnd)
                break;

            weights[taps] = sincKernelWeight (tables, q);
        }

        return taps;
    }

    /** The same walk one tap after the other, for a step whose fraction lies so close to 1 that adding a
        whole number could round it up to the next one. */
    inline int sincWideWeightsInTurn (const SincKernelTables& tables, double p, double step,
                                      float* weights) noexcept
    {
        constexpr auto kEnd = (double)kSincKernelEnd;
        int taps = 0;

        for (; p < kEnd && taps < kMaxWideTaps; p = (double)(int)p + step)
            weights[taps++] = sincKernelWeight (tables, p);

        return taps;
    }

    /** The frames of processWide for a step whose fraction lies clear of 1 and whose whole part is at least
        1. The walk's taps are known in advance: tap k >= 1 of a side starting at table position p reads
        table entry first + k × whole (first the whole part of p) with the step's own fraction, and the
        side's last tap is the last k with first + k × whole before the kernel's end (the walk's own
        comparison: a whole number plus the step stays below the end exactly when the whole number plus
        the step's whole part does). Every side then runs the same number of taps, the most a side can
        have at this ratio, so that the loops' lengths do not change from frame to frame: a tap past the
        side's last weighs the zeros after the kernel and reads the last tap's frame again, adding 0. The
        sums run in the walk's order (one side from the centre outwards, then the other), so the output is
        the walk's. */
    template <int Channels>
    void sincWideFrames (const SincKernelTables& tables, const float* history, double x, double ratio,
                         float* output, int frames, float* lastOutput) noexcept
    {
        constexpr int kLastEntry = kSincKernelEnd - 1;
        const double scale = 1.0 / ratio;
        const double step = SincInterpolator::kStepsPerZero * scale;
        const auto whole = (int)step;
        const auto stepFraction = (float)(step - whole);
        const int taps = std::min (1 + kLastEntry / whole, kMaxWideTaps);
        const auto gain = (float)scale;
        const float* table = tables.table;
        const float* difference = tables.difference;

        for (int f = 0; f < frames; ++f, x += ratio)
        {
            const auto i = sincFloor (x);
            const double fraction = x - i;
            const double sides[2] = {SincInterpolator::kStepsPerZero * fraction * scale,
                                     SincInterpolator::kStepsPerZero * (scale - fraction * scale)};
            // Left: frame i, i - 1, ...; right: frame i + 1, i + 2, ...
            const float* origins[2] = {history + i * Channels, history + (i + 1) * Channels};
            const int directions[2] = {-Channels, Channels};
            float sums[Channels] = {};

            for (int side = 0; side < 2; ++side)
            {
                const auto first = (int)sides[side];
                // The side's last tap: the most a side has, or (from a later start) one fewer.
                const int last = first + (taps - 1) * whole <= kLastEntry ? taps - 1 : taps - 2;
                const float* origin = origins[side];
                const int direction = directions[side];
                const float atCentre = sincKernelWeight (tables, sides[side]);

                for (int c = 0; c < Channels; ++c)
                    sums[c] += origin[c] * atCentre;

                for (int k = 1; k < taps; ++k)
                {
                    const int entry = first + k * whole;
                    const float weight = table[entry] + stepFraction * difference[entry];
                    const float* frame = origin + direction * std::min (k, last);
                    for (int c = 0; c < Channels; ++c)
                        sums[c] += frame[c] * weight;
                }
            }

            for (int c = 0; c < Channels; ++c)
            {
                const float out = sums[c] * gain;
                output[f * Channels + c] = out;
                lastOutput[c] = out;
            }
        }
    }
} // namespace

void SincInterpolator::process (const float* history, double position, float* output, int frames) noexcept
{
    if (frames <= 0)
        return;
    if (ratio <= 0.0)
    {
        for (int f = 0; f < frames; ++f)
            for (int c = 0; c < numChannels; ++c)
                output[f * numChannels + c] = lastOutput[c];
        return;
    }
    if (ratio <= 1.0)
        processNarrow (history, position, output, frames);
    else
        processWide (history, position, output, frames);
}

// The sums run over the taps in the same order as ever (one side from the centre outwards, then the
// other), so the output is the same to the last bit; the gain is in the weights, computed once per frame
// for both channels without a chain of dependent steps, with the kernel and the floor inline.

void SincInterpolator::processNarrow (const float* history, double x, float* output, int frames) noexcept
{
    constexpr int kTaps = SincInterpolator::kZeroCrossings;
    constexpr double kSteps = SincInterpolator::kStepsPerZero;
    const auto& tables = sincKernelTables;
    float leftWeights[kTaps];
    float rightWeights[kTaps];

    for (int f = 0; f < frames; ++f, x += ratio)
    {
        const auto i = sincFloor (x);
        const double fraction = x - i;
        // The taps of a side lie a whole kStepsPerZero entries apart: one entry and one fraction per side.
        const double sides[2] = {kSteps * fraction, kSteps * (1.0 - fraction)};
        float* weights[2] = {leftWeights, rightWeights};
        for (int side = 0; side < 2; ++side)
        {
            const auto first = (int)sides[side];
            const auto entryFraction = (float)(sides[side] - first);
            for (int k = 0; k < kTaps; ++k)
            {
                const int entry = first + SincInterpolator::kStepsPerZero * k;
                weights[side][k] = tables.table[entry] + entryFraction * tables.difference[entry];
            }
        }

        if (numChannels == 2)
        {
            float left = 0.0f, right = 0.0f;
            const float* centre = history + i * 2;
            for (int k = 0; k < kTaps; ++k)
            {
                left += centre[-2 * k] * leftWeights[k];
                left += centre[2 * (1 + k)] * rightWeights[k];
                right += centre[-2 * k + 1] * leftWeights[k];
                right += centre[2 * (1 + k) + 1] * rightWeights[k];
            }
            output[2 * f] = left;
            output[2 * f + 1] = right;
            lastOutput[0] = left;
            lastOutput[1] = right;
            continue;
        }

        float sum = 0.0f;
        for (int k = 0; k < kTaps; ++k)
        {
            sum += history[i - k] * leftWeights[k];
            sum += history[i + 1 + k] * rightWeights[k];
        }
        output[f] = sum;
        lastOutput[0] = sum;
    }
}

void SincInterpolator::processWide (const float* history, double x, float* output, int frames) noexcept
{
    const double scale = 1.0 / ratio;
    const double step = SincInterpolator::kStepsPerZero * scale;
    const auto& tables = sincKernelTables;
    const auto whole = (int)step;
    const bool inTurn = step - whole > 1.0 - 1e-9;

    if (!inTurn && whole >= 1)
    {
        if (numChannels == 2)
            sincWideFrames<2> (tables, history, x, ratio, output, frames, lastOutput);
        else
            sincWideFrames<1> (tables, history, x, ratio, output, frames, lastOutput);
        return;
    }

    float leftWeights[kMaxWideTaps];
    float rightWeights[kMaxWideTaps];
    const auto weigh = [&] (double p, float* weights)
    {
        return inTurn ? sincWideWeightsInTurn (tables, p, step, weights)
                      : sincWideWeights (tables, p, step, whole, weights);
    };

    for (int f = 0; f < frames; ++f, x += ratio)
    {
        const auto i = sincFloor (x);
        const double fraction = x - i;
        const int leftTaps = weigh (SincInterpolator::kStepsPerZero * fraction * scale, leftWeights);
        const int rightTaps =
            weigh (SincInterpolator::kStepsPerZero * (scale - fraction * scale), rightWeights);
        float sums[2] = {0.0f, 0.0f};

        if (numChannels == 2)
        {
            const float* centre = history + i * 2;
            for (int k = 0; k < leftTaps; ++k)
            {
                sums[0] += centre[-2 * k] * leftWeights[k];
                sums[1] += centre[-2 * k + 1] * leftWeights[k];
            }
            const float* after = centre + 2;
            for (int k = 0; k < rightTaps; ++k)
            {
                sums[0] += after[2 * k] * rightWeights[k];
                sums[1] += after[2 * k + 1] * rightWeights[k];
            }
        }
        else
        {
            for (int k = 0; k < leftTaps; ++k)
                sums[0] += history[i - k] * leftWeights[k];
            for (int k = 0; k < rightTaps; ++k)
                sums[0] += history[i + 1 + k] * rightWeights[k];
        }

        for (int c = 0; c < numChannels; ++c)
        {
            const float out = sums[c] * (float)scale;
            output[f * numChannels + c] = out;
            lastOutput[c] = out;
        }
    }
}

} // namespace brio
