#pragma once

#include "effects/BusUnit.h"
#include "effects/FilterSet.h"
#include "effects/IIRResoFilterDesc.h"

#include "dsp/AlignedAudioBuffer.h"

#include <atomic>
#include <memory>

namespace audio
{

/** A resonant low-pass and a resonant high-pass per channel, of which at most one is heard (mode 0
    neither, 1 low-pass, 2 high-pass); a change of mode blends from the old to the new signal over one
    block, and a cutoff change goes half-way in its first block. Setters store from any thread; the
    next block takes them. */
class BiFilterUnit final : public BusUnit
{
public:
    /** Both filters at 50 Hz, Q 3.1623, mode 0. Main thread; allocates. */
    explicit BiFilterUnit (int32_t channels);

    void setMode (int newMode) noexcept;
    int getMode() const noexcept { return mode.load (std::memory_order_relaxed); }
    void setLowPassCutoff (double hz) noexcept { lowPass.setCutoff (hz); }
    double getLowPassCutoff() const noexcept { return lowPass.cutoff.load (std::memory_order_relaxed); }
    void setHighPassCutoff (double hz) noexcept { highPass.setCutoff (hz); }
    double getHighPassCutoff() const noexcept { return highPass.cutoff.load (std::memory_order_relaxed); }
    void setLowPassResonance (double value) noexcept { lowPass.setResonance (value); }
    double getLowPassResonance() const noexcept { return lowPass.resonance.load (std::memory_order_relaxed); }
    void setHighPassResonance (double value) noexcept { highPass.setResonance (value); }
    double getHighPassResonance() const noexcept
    {
        return highPass.resonance.load (std::memory_order_relaxed);
    }
    void setLevel (double value) noexcept { level.store (value, std::memory_order_relaxed); }
    double getLevel() const noexcept { return level.load (std::memory_order_relaxed); }

    void prepare (const ProcessSetup& setup) override;
    /** Filters, blends and combines, in pieces of the prepared block size; before prepare the block
        passes. Audio thread: no locks, allocation or I/O. */
    int process (juce::AudioBuffer<float>& block) override;
    void release() override;

    /** The frequency the low-pass (0) or high-pass (1) was last designed at. Audio thread. */
    double getDesignedFrequency (int group) const noexcept;

private:
    struct Group
    {
        brx::IIRResoFilterDesc desc;
        std::unique_ptr<FilterSet> filters;
        int32_t fade = 0;
        std::atomic<double> cutoff{50.0};
        std::atomic<double> previousCutoff{50.0};
        std::atomic<double> resonance{3.16230010986328125};
        std::atomic<bool> dirty{true};

        void setCutoff (double hz) noexcept;
        void setResonance (double value) noexcept;
    };

    Group lowPass;
    Group highPass;
    brx::AlignedAudioBuffer lowPassScratch;
    brx::AlignedAudioBuffer highPassScratch;
    double sampleRate = 0.0;
    std::atomic<int32_t> mode{0};
    std::atomic<bool> modeChanged{true};
    std::atomic<double> level{1.0};

    void design (Group& group) noexcept;
    void processPiece (juce::AudioBuffer<float>& block) noexcept;
};

} // namespace audio
