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
    /** Frames of silence with every gain held still after which the state repeats every kLookAhead
        frames: by then each ring, moving sum and partial sum has been filled again from the held gain. */
    static constexpr int kSettleFrames = 4 * kLookAhead;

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
    int settledFrames = 0;     // frames of silence processed with every gain held still, up to a cap
    float cycleDeepest = 1.0f; // the deepest gain of a whole cycle once settled
    bool cycleDeepestKnown = false;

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

    /** As process, for a block the caller knows to be exact silence (+0.0 in every sample): counts the
        frames towards the rest while the gains hold still (see holdsStillOnSilence). Audio thread: no
        locks, allocation or I/O. */
    float processSilence (float* left, float* right, int frames, int stride) noexcept;

    /** Takes `frames` frames of exact silence without their work when the core is at rest: settled
        (kSettleFrames of held-still silence), so that whole cycles of kLookAhead frames leave the state
        as it was and write +0.0, only the frames past them are run, on zeros of its own. True, with the
        block's deepest gain as process would answer it, when taken (the caller's samples stay +0.0, as
        process would write them); false, with nothing done, when the block must be processed. Audio
        thread: no locks, allocation or I/O. */
    bool restOnSilence (int frames, float& deepest) noexcept;

    /** Whether a block of silence would leave every gain where it is and write +0.0: every peak hold at
        1, both delay lines at +0.0, and the gain and the input and output gains at values that their own
        steps leave as they are. Then only the position and the sums bound to it move. Audio thread. */
    bool holdsStillOnSilence() const noexcept;

private:
    float limit (float* left, float* right, int frames, int stride) noexcept;
};

} // namespace fx
