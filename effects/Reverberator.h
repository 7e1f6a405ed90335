#pragma once

#include "effects/FilterSet.h"
#include "effects/IIRBandCutDesc.h"
#include "effects/Ramp.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace audio
{

/** A reverberator of eight damped feedback combs and four series all-passes per side, with a high-pass
    and a low-pass on its input, comb lengths scaled by a room size with 100 ms glides, and a freeze
    reached through a glide. Controls are set from any thread: plain values are relaxed atomics, and
    what reconfigures the lines or filters (room size, cutoffs, freeze target) waits as a pending value
    for the next block. Prepared off the audio thread (allocates); processing allocates nothing. */
class Reverberator
{
public:
    /** At 44100 Hz with the defaults (duration 0.75, damping 0.25, room 0.5, dry and wet 0.5, width 1).
        Main thread; allocates. */
    Reverberator();

    /** Frees the lines and filters. */
    ~Reverberator();

    Reverberator (const Reverberator&) = delete;
    Reverberator& operator= (const Reverberator&) = delete;

    /** Re-tunes everything for a rate; the comb lines are sized for the largest room. Allocates. */
    void prepare (double rate);

    void setDry (float value) noexcept { dry.store (value, std::memory_order_relaxed); }
    void setWet (float value) noexcept;
    void setWidth (float value) noexcept;
    void setRoom (float value) noexcept;
    void setDamp (float value) noexcept;
    /** Glides freeze to the value from the next block. Any thread. */
    void setFreeze (float value) noexcept;
    /** Leaves freeze at once: input gain back, glide at 0 (from the next block). Any thread. */
    void unfreeze() noexcept;
    /** Scales the comb lengths from the next block (gliding over 100 ms). Any thread. */
    void setRoomSize (float value) noexcept;
    /** Moves the input low-pass from the next block (0 gives 10 Hz, 1 just under half the rate). */
    void setLowPassCutoff (double value) noexcept;
    /** Moves the input high-pass from the next block. */
    void setHighPassCutoff (double value) noexcept;

    /** Reverberates n stereo frames in place. Audio thread. */
    void processStereo (float* left, float* right, int n) noexcept;

    /** Reverberates n mono frames in place (no glides, no input filters). Audio thread. */
    void processMono (float* samples, int n) noexcept;

    /** Makes the mono scratch hold at least `frames` frames. Allocates. */
    void allocateMono (int frames);

    /** The frames the mono scratch holds. */
    int getMonoCapacity() const noexcept { return monoCapacity; }

    /** The delay comb k of a side runs at, in samples. Audio thread. */
    int32_t getCombDelay (int k, bool right) const noexcept;

    /** The glide of comb pair k. Audio thread. */
    const xfx::Ramp& getLengthGlide (int k) const noexcept { return lengthGlides[k]; }

    /** Whether the combs run frozen (input gain 0, feedback 1, damping 0). Audio thread. */
    bool isFrozen() const noexcept { return freeze >= 0.5f && inputGain == 0.0f; }

    /** The frequencies of the input high-pass and low-pass. Audio thread. */
    double getHighPassFrequency() const noexcept { return highPassDesc.frequency; }
    double getLowPassFrequency() const noexcept { return lowPassDesc.frequency; }

private:
    struct Comb
    {
        float* buffer = nullptr;
        int32_t capacity = 0;
        int32_t writeIndex = 0;
        int32_t readIndex = 0;
        float feedback = 0.0f;
        float filterStore = 0.0f;
        float damp1 = 0.0f;
        float damp2 = 1.0f;

        void grow (int32_t samples);
        void setDelay (int32_t d) noexcept;
        float step (float input) noexcept;
    };

    struct Allpass
    {
        std::unique_ptr<float[]> buffer;
        int32_t size = 0;
        int32_t index = 0;

        void resize (int32_t samples);
        float step (float input) noexcept;
    };

    std::atomic<float> room{0.75f};
    std::atomic<float> damp{0.25f};
    float freeze = 0.0f;
    float size = 0.5f;
    std::atomic<bool> dirty{true};
    std::atomic<float> dry{0.5f};
    std::atomic<float> wet{0.5f};
    std::atomic<float> wet1{0.5f};
    std::atomic<float> wet2{0.0f};
    std::atomic<float> width{1.0f};
    float inputGain = 0.015f;
    float sizeFactor = 1.0f;
    int32_t sampleRate = 44100;
    float* mono = nullptr;
    int32_t monoCapacity = 0;
    brx::IIRBandCutDesc highPassDesc;
    brx::IIRBandCutDesc lowPassDesc;
    std::unique_ptr<FilterSet> highPassFilter;
    std::unique_ptr<FilterSet> lowPassFilter;
    xfx::Ramp lengthGlides[8];
    xfx::Ramp freezeGlide;
    Comb combsLeft[8];
    Comb combsRight[8];
    Allpass allpassLeft[4];
    Allpass allpassRight[4];

    std::atomic<float> pendingFreeze{0.0f};
    std::atomic<bool> freezeChanged{false};
    std::atomic<bool> unfreezeRequested{false};
    std::atomic<float> pendingSize{0.5f};
    std::atomic<bool> sizeChanged{false};
    std::atomic<double> highPassCutoff{0.0};
    std::atomic<double> lowPassCutoff{1.0};
    std::atomic<bool> cutoffsChanged{false};

    void updateWet() noexcept;
    void updateCoefficients() noexcept;
    void startLengthGlides() noexcept;
    void designInputFilters() noexcept;
    void takePending (int n) noexcept;
};

} // namespace audio
