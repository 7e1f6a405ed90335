#include "effects/W1LimiterCore.h"

#include <algorithm>
#include <cmath>

namespace fx
{

namespace
{
    // The limiter is the master's last stage: what leaves it is finite and within full scale, so a
    // non-finite product (std::clamp passes NaN through) becomes silence.
    double safeOutput (double value) noexcept
    {
        return std::isfinite (value) ? std::clamp (value, -1.0, 1.0) : 0.0;
    }

    // One step of the input or output gain towards its target. The rest test takes the very same step.
    float smoothed (float current, double target) noexcept
    {
        return static_cast<float> (current + (target - current) * 0.001);
    }

    // One step of the gain towards the peak's target: down at once, up by the release.
    double released (double gain, double target, double release) noexcept
    {
        return gain >= target ? target : target + (gain - target) * release;
    }

    bool isPositiveZero (double value) noexcept
    {
        return value == 0.0 && !std::signbit (value);
    }
} // namespace

void W1LimiterCore::setParameters (double threshold, double ceiling, double releaseSeconds,
                                   double sampleRate) noexcept
{
    inputGainTarget.store (1.0 / threshold, std::memory_order_relaxed);
    outputGainTarget.store (ceiling / (kUnitySum * threshold), std::memory_order_relaxed);
    releaseCoefficient.store (std::pow (0.1, 1.0 / (releaseSeconds * sampleRate)), std::memory_order_relaxed);
}

void W1LimiterCore::reset() noexcept
{
    gainRing1.fill (0.0);
    gainRing2.fill (0.0);
    delayLeft.fill (0.0);
    delayRight.fill (0.0);
    sum1 = sum2 = 0.0;
    position = 0;
    partial1 = partial2 = 0.0;
    peakHold.fill (1.0);
    gain = 1.0;
    inputGain = static_cast<float> (inputGainTarget.load (std::memory_order_relaxed));
    outputGain = static_cast<float> (outputGainTarget.load (std::memory_order_relaxed));
    settledFrames = 0;
    cycleDeepestKnown = false;
}

float W1LimiterCore::process (float* left, float* right, int frames, int stride) noexcept
{
    settledFrames = 0;
    cycleDeepestKnown = false; // the next rest's cycle is measured afresh
    return limit (left, right, frames, stride);
}

float W1LimiterCore::processSilence (float* left, float* right, int frames, int stride) noexcept
{
    if (!holdsStillOnSilence())
        return process (left, right, frames, stride);
    const bool settled = settledFrames >= kSettleFrames;
    const float deepest = limit (left, right, frames, stride);
    // A settled block of a whole cycle or more has met every position: its deepest gain is the cycle's.
    if (settled && frames >= kLookAhead)
    {
        cycleDeepest = deepest;
        cycleDeepestKnown = true;
    }
    settledFrames = std::min (settledFrames + std::max (frames, 0), kSettleFrames);
    return deepest;
}

bool W1LimiterCore::restOnSilence (int frames, float& deepest) noexcept
{
    if (frames < kLookAhead || settledFrames < kSettleFrames || !cycleDeepestKnown || !holdsStillOnSilence())
        return false;
    // Silence at rest repeats the state every cycle: the frames past the whole cycles move it as they would
    // at the block's end.
    std::array<float, kLookAhead> zeros{};
    const float past = limit (zeros.data(), zeros.data(), frames % kLookAhead, 1);
    deepest = std::min (cycleDeepest, past);
    return true;
}

bool W1LimiterCore::holdsStillOnSilence() const noexcept
{
    const double inputTarget = inputGainTarget.load (std::memory_order_relaxed);
    const double outputTarget = outputGainTarget.load (std::memory_order_relaxed);
    const double release = releaseCoefficient.load (std::memory_order_relaxed);
    if (smoothed (inputGain, inputTarget) != inputGain || smoothed (outputGain, outputTarget) != outputGain)
        return false;
    // Silence holds every peak at 1, so the gain's target is 1.
    if (released (gain, 1.0, release) != gain)
        return false;
    const auto one = [] (double value) { return value == 1.0; };
    return std::all_of (peakHold.begin(), peakHold.end(), one) &&
           std::all_of (delayLeft.begin(), delayLeft.end(), isPositiveZero) &&
           std::all_of (delayRight.begin(), delayRight.end(), isPositiveZero);
}

float W1LimiterCore::limit (float* left, float* right, int frames, int stride) noexcept
{
    if (frames < 1)
        return 1.0f;

    const double inputTarget = inputGainTarget.load (std::memory_order_relaxed);
    const double outputTarget = outputGainTarget.load (std::memory_order_relaxed);
    const double release = releaseCoefficient.load (std::memory_order_relaxed);
    const bool mono = left == right;
    double blockMinimum = 1.0;

    for (int f = 0; f < frames; ++f)
    {
        float& l = left[static_cast<std::ptrdiff_t> (f) * stride];
        float& r = right[static_cast<std::ptrdiff_t> (f) * stride];
        const float inL = l;
        const float inR = r;

        inputGain = smoothed (inputGain, inputTarget);
        outputGain = smoothed (outputGain, outputTarget);

        // A non-finite input must not reach the gain: it counts as full scale in the detector.
        const double raised = static_cast<double> (inputGain) * std::max (std::fabs (inL), std::fabs (inR));
        const double level = std::isfinite (raised) ? std::max (1.0, raised) : 1.0;

        // Running maxima in rings of 2, 4, 8, 16 and 32 (stored one after the other from element 1):
        // together with element 0 they hold the largest level of the last 64 frames.
        const int p = position;
        double m = std::max (peakHold[0], level);
        peakHold[0] = level;
        for (int length = 2, base = 1; length <= 32; base += length, length *= 2)
        {
            double& slot = peakHold[static_cast<size_t> (base + p % length)];
            const double old = slot;
            slot = m;
            m = std::max (old, m);
        }

        const double target = 1.0 / m;
        gain = released (gain, target, release);

        if (p == 0)
            partial1 = partial2 = 0.0;
        const double g = sum2;

        const auto at = [] (int index) { return static_cast<size_t> (index % kLookAhead); };
        sum1 = sum1 - gainRing1[at (p + 26)] + gain;
        partial1 += gain;
        gainRing1[static_cast<size_t> (p)] = gain;
        if (p == 37)
            sum1 = partial1;

        sum2 = sum2 - gainRing2[at (p + 37)] + sum1;
        partial2 += sum1;
        gainRing2[static_cast<size_t> (p)] = sum1;
        if (p == 26)
            sum2 = partial2;

        const double scale = static_cast<double> (outputGain) * g;
        const double outL = safeOutput (delayLeft[static_cast<size_t> (p)] * scale);
        const double outR = safeOutput (delayRight[static_cast<size_t> (p)] * scale);
        delayLeft[static_cast<size_t> (p)] = inL;
        delayRight[static_cast<size_t> (p)] = inR;
        l = static_cast<float> (outL);
        if (!mono)
            r = static_cast<float> (outR);

        position = (p + 1) % kLookAhead;
        blockMinimum = std::min (blockMinimum, sum2 / kUnitySum);
    }
    return static_cast<float> (blockMinimum);
}

} // namespace fx
