#include "audio/SincInterpolator.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    constexpr int kSincKernelEnd = SincInterpolator::kZeroCrossings * SincInterpolator::kStepsPerZero;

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
        float table[SincInterpolator::kTableSize];
        float difference[SincInterpolator::kTableSize];

        SincKernelTables() noexcept
        {
            const double i0Beta = sincKernelBesselI0 (SincInterpolator::kBeta);
            double values[SincInterpolator::kTableSize];
            for (int i = 0; i < SincInterpolator::kTableSize; ++i)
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
            for (int i = 0; i < SincInterpolator::kTableSize; ++i)
            {
                table[i] = (float)values[i];
                const double next = i + 1 < SincInterpolator::kTableSize ? values[i + 1] : 0.0;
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

void SincInterpolator::processNarrow (const float* history, double x, float* output, int frames) noexcept
{
    constexpr int kTaps = SincInterpolator::kZeroCrossings;
    constexpr double kSteps = SincInterpolator::kStepsPerZero;
    float leftWeights[kTaps];
    float rightWeights[kTaps];

    for (int f = 0; f < frames; ++f, x += ratio)
    {
        const auto i = (int)std::floor (x);
        const double fraction = x - i;
        for (int k = 0; k < kTaps; ++k)
        {
            leftWeights[k] = kernelAt (kSteps * fraction + kSteps * k);
            rightWeights[k] = kernelAt (kSteps * (1.0 - fraction) + kSteps * k);
        }
        for (int c = 0; c < numChannels; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < kTaps; ++k)
            {
                sum += history[(i - k) * numChannels + c] * leftWeights[k];
                sum += history[(i + 1 + k) * numChannels + c] * rightWeights[k];
            }
            output[f * numChannels + c] = sum;
            lastOutput[c] = sum;
        }
    }
}

void SincInterpolator::processWide (const float* history, double x, float* output, int frames) noexcept
{
    const double scale = 1.0 / ratio;
    const double step = SincInterpolator::kStepsPerZero * scale;
    constexpr auto kEnd = (double)kSincKernelEnd;

    for (int f = 0; f < frames; ++f, x += ratio)
    {
        const auto i = (int)std::floor (x);
        const double fraction = x - i;
        float sums[2] = {0.0f, 0.0f};

        // After each tap the next position is the whole part of this one plus the step.
        double p = SincInterpolator::kStepsPerZero * fraction * scale;
        for (int k = 0; p < kEnd; ++k, p = std::floor (p) + step)
        {
            const float w = kernelAt (p);
            for (int c = 0; c < numChannels; ++c)
                sums[c] += history[(i - k) * numChannels + c] * w;
        }
        p = SincInterpolator::kStepsPerZero * (scale - fraction * scale);
        for (int k = 0; p < kEnd; ++k, p = std::floor (p) + step)
        {
            const float w = kernelAt (p);
            for (int c = 0; c < numChannels; ++c)
                sums[c] += history[(i + 1 + k) * numChannels + c] * w;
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
