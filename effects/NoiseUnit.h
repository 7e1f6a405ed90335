#pragma once

#include "effects/BusUnit.h"
#include "effects/ChannelsBuffer.h"
#include "effects/FilterSet.h"
#include "effects/IIRBandPassDesc.h"
#include "effects/NoiseGenerator.h"

#include <atomic>
#include <memory>

namespace audio
{

/** Scales the input by a dry gain and adds band-passed uniform noise to every channel, each channel with
    its own generator and filter. Setters store from any thread; the filters follow at the next block. */
class NoiseUnit final : public BusUnit
{
public:
    /** Dry 0, band-pass at 50 Hz with Q 0.5, noise gain and level 1. Main thread; allocates. */
    explicit NoiseUnit (int32_t channels);

    /** Destroys generators and filters through the back end's facets. */
    ~NoiseUnit() override;

    void setDryGain (double value) noexcept { dryGain.store (value, std::memory_order_relaxed); }
    double getDryGain() const noexcept { return dryGain.load (std::memory_order_relaxed); }
    void setLevel (double value) noexcept { level.store (value, std::memory_order_relaxed); }
    double getLevel() const noexcept { return level.load (std::memory_order_relaxed); }
    void setFrequency (double hz) noexcept;
    double getFrequency() const noexcept { return frequency.load (std::memory_order_relaxed); }
    void setQ (double value) noexcept;
    double getQ() const noexcept { return q.load (std::memory_order_relaxed); }
    void setNoiseGain (double value) noexcept;
    double getNoiseGain() const noexcept { return noiseGain.load (std::memory_order_relaxed); }

    void prepare (const ProcessSetup& setup) override;
    /** dry × x + noise gain × level × band-pass (noise), in pieces of the prepared block size; before
        prepare the block passes. Audio thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override;

    /** Whether a band-pass recomputation waits for the next block. Any thread. */
    bool isDirty() const noexcept { return dirty.load (std::memory_order_relaxed); }

private:
    std::unique_ptr<brx::NoiseGenerator*[]> generators;
    brx::IIRBandPassDesc desc;
    std::unique_ptr<FilterSet> bands;
    ChannelsBuffer<float> noise;
    double sampleRate = 44100.0;
    std::atomic<double> dryGain{0.0};
    std::atomic<double> frequency{50.0};
    std::atomic<double> q{0.5};
    std::atomic<double> noiseGain{1.0};
    std::atomic<double> level{1.0};
    std::atomic<bool> dirty{true};

    void store (std::atomic<double>& field, double value) noexcept;
    void processPiece (juce::AudioBuffer<float>& block) noexcept;
};

} // namespace audio
