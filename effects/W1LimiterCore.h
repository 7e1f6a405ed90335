#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace fx
{

/** A stereo brick-wall limiter with 64 frames of look-ahead: raises the input by 1 / threshold, finds
    the peak of the next 64 frames, releases the gain exponentially and smooths it with two moving sums
    so that it has reached its value when the delayed peak arrives, then scales to the ceiling. The
    targets are set from any thread (relaxed atomics); reset and process run on the audio thread or
    while it is stopped, with a fixed amount of work per frame. */
struct W1LimiterCore
{
    /** Frames of look-ahead (and of every ring). */
    static constexpr int kLookAhead = 64;
    /** The moving sums' value at unity: 38 gains summed 27 times. */
    static constexpr double kUnitySum = 1026.0;

    std::array<double, kLookAhead> peakHold{};
    std::array<double, kLookAhead> gainRing1{};
    std::array<double, kLookAhead> gainRing2{};
    std::array<double, kLookAhead> delayLeft{};
    std::array<double, kLookAhead> delayRight{};
    double sum1 = 0.0;
    double sum2 = 0.0;
    double gain = 1.0;
    std::atomic<double> releaseCoefficient{0.9997389700047585};
    std::atomic<double> inputGainTarget{1.0};
    std::atomic<double> outputGainTarget{1.0 / kUnitySum};
    double partial1 = 0.0;
    double partial2 = 0.0;
    int32_t position = 0;
    float inputGain = 1.0f;
    float outputGain = static_cast<float> (1.0 / kUnitySum);

    /** A core at its initial values: empty rings, the peak hold and the gain at 1. Any thread. */
    W1LimiterCore() noexcept { peakHold.fill (1.0); }

    /** Sets the targets from a threshold and ceiling (linear gains, above 0) and the release time in
        seconds at the given rate. Any thread. */
    void setParameters (double threshold, double ceiling, double releaseSeconds, double sampleRate) noexcept;

    /** Empties the rings and delay lines and jumps the smoothed gains to their targets. Audio thread or
        stopped. */
    void reset() noexcept;

    /** Limits `frames` frames in place (samples `stride` apart) and answers the block's deepest gain
        (1.0 when nothing was limited, or for no frames). The same pointer for both channels limits
        mono. Audio thread: no locks, allocation or I/O. */
    float process (float* left, float* right, int frames, int stride) noexcept;
};

} // namespace fx
