#pragma once

#include "effects/EQFilterBank.h"

#include <atomic>
#include <memory>

namespace brio
{

/** The channel EQ's filters ("Equalizer"): each channel through one IIR filter per band, in series (in place,
    low band first) or in parallel (each band filtered from a copy and mixed back with its gain, ramped over a
    block when the gain or a kill switch changes). */
class EqualizerAudioProcessor : public EQFilterBank
{
public:
    /** numChannels × numBands unloaded filters reading `preset`; every band's mix gain 1/3. Message thread.
     */
    EqualizerAudioProcessor (int numChannels, int numBands, EQAudioProcessorPreset* preset);

    /** Loads the descriptor into the band's filter of every channel, then sets its mix gain. Where the EQ
        applies its bands; allocates only when the band's order changes. */
    void setBand (const brx::IIRFilterDesc& descriptor, int band, float gain);

    /** Sets the band's mix gain (ramped over the next block); a band outside 0..numBands − 1 is ignored. */
    void setBandGain (int band, float gain) noexcept;

    /** The band's mix gain; 0 outside the bands. Any thread. */
    float getBandGain (int band) const noexcept;

    /** Loads the descriptor into the band's filters only. */
    void configureBand (const brx::IIRFilterDesc& descriptor, int band);

    /** Replaces every filter by a new unloaded one (the old ones bypassed, then destroyed). Caller's thread
        while not processing; allocates. */
    void rebuildFilters();

    /** Filters the block. Audio thread: no locks or allocation; at most the prepared block size. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** True when processing a block of silence would give silence and change nothing (in parallel, no band
        gain ramp or kill fade waits either). Audio thread. */
    bool isSilentAtRest() const noexcept;

private:
    void processSeries (juce::AudioBuffer<float>& buffer, int channels, int n) noexcept;
    void processParallel (EQAudioProcessorPreset& preset, juce::AudioBuffer<float>& buffer, int channels,
                          int n) noexcept;
    void mixBand (int band, bool killed, bool killChanged, juce::AudioBuffer<float>& buffer, int channel,
                  int n) noexcept;

    std::unique_ptr<std::atomic<float>[]> bandGain;
    std::unique_ptr<float[]> previousBandGain;
    std::unique_ptr<bool[]> bandGainChanged;
};

} // namespace brio
