#pragma once

#include "effects/BusUnit.h"

#include <atomic>
#include <memory>

namespace audio
{

/** Six first-order all-pass stages per channel whose shared coefficient a sine LFO sweeps between two
    frequencies, with feedback from the last stage and a dry/wet mix. Single precision, per sample;
    changes set from any thread apply at the start of the next 32-frame chunk. */
class PhaserUnit final : public BusUnit
{
public:
    /** Feedback 0.5, mix 0.5, 80 to 12000 Hz at 0.5 Hz, disabled. Main thread. */
    explicit PhaserUnit (int32_t channels);

    void setFeedback (double value) noexcept;
    double getFeedback() const noexcept { return feedback.load (std::memory_order_relaxed); }
    void setMix (double value) noexcept;
    double getMix() const noexcept { return mix.load (std::memory_order_relaxed); }
    void setMinFrequency (double hz) noexcept;
    double getMinFrequency() const noexcept { return minFrequency.load (std::memory_order_relaxed); }
    void setMaxFrequency (double hz) noexcept;
    double getMaxFrequency() const noexcept { return maxFrequency.load (std::memory_order_relaxed); }
    void setRate (double hz) noexcept;
    double getRate() const noexcept { return rate.load (std::memory_order_relaxed); }

    /** Starts processing at the next block (LFO from phase 0). Any thread. */
    void enable() noexcept { enabled.store (true, std::memory_order_relaxed); }
    /** Passes audio through from the next block. Any thread. */
    void disable() noexcept { enabled.store (false, std::memory_order_relaxed); }

    void prepare (const ProcessSetup& setup) override;
    /** Sweeps the all-passes over the block in 32-frame chunks. Audio thread: no locks, allocation or
        I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override {}

    /** One channel's state: sweep limits (normalised to half the rate), feedback, mix, LFO. */
    struct Channel
    {
        float minNorm = 80.0f / 22050.0f;
        float maxNorm = 12000.0f / 22050.0f;
        float range = 12000.0f / 22050.0f - 80.0f / 22050.0f;
        float feedback = 0.5f;
        float mix = 0.5f;
        float lastOutput = 0.0f;
        float lfoIncrement = 0.5f * 6.2831855f / 44100.0f;
        float lfoPhase = 0.0f;
        float coefficient[6] = {};
        float state[6] = {};
    };

    /** Channel c's state. Audio thread. */
    const Channel& getChannel (int c) const noexcept { return channels[static_cast<size_t> (c)]; }

private:
    double sampleRate = 0.0;
    std::atomic<double> feedback{0.5};
    std::atomic<double> mix{0.5};
    std::atomic<double> minFrequency{80.0};
    std::atomic<double> maxFrequency{12000.0};
    std::atomic<double> rate{0.5};
    std::unique_ptr<Channel[]> channels;
    std::atomic<bool> mixChanged{true};
    std::atomic<bool> feedbackChanged{true};
    std::atomic<bool> rangeChanged{true};
    std::atomic<bool> rateChanged{true};
    int32_t running = 0;
    std::atomic<bool> enabled{false};

    static void store (std::atomic<double>& field, std::atomic<bool>& flag, double value) noexcept;
    void applyChanges() noexcept;
    void markAllChanged() noexcept;
};

} // namespace audio
